// The peer the figures are measured against: a bare Qt window of the same size and place with one
// line of text, and nothing else. With --tick it recolours its text and redraws it at once every
// 100 ms, the least a program that animates at that pace can do.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <cstring>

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
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  bool yellow = false;
  QObject::connect(&tick, &QTimer::timeout, &window, [&] {
    yellow = !yellow;
    QPalette p = window.palette();
    p.setColor(QPalette::WindowText, yellow ? QColor(255, 255, 0) : QColor(0, 0, 0));
    window.setPalette(p);
    window.repaint();
  });
  if (argc > 1 && std::strcmp(argv[1], "--tick") == 0) tick.start(100);
  return QApplication::exec();
}
