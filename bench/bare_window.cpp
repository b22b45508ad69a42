// The peer the start-up figures are measured against: a bare Qt window of the same size and place
// with one line of text, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QPalette>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Vebra"));
  window.setWindowTitle(QStringLiteral("Bare"));
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(128, 128, 128));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  window.setFixedSize(917, 626);
  window.move(296, 139);
  window.show();
  return QApplication::exec();
}
