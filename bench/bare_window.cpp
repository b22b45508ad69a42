// The peer the figures are measured against: a bare Qt window of the same size and place with one
// line of text, and nothing else. With --tick it recolours its text and redraws that line at once
// every 100 ms, the least a program that animates at that pace can do.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstring>

namespace {
class BareWindow final : public QWidget {
 public:
  bool yellow = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    painter.setPen(yellow ? QColor(255, 255, 0) : QColor(0, 0, 0));
    painter.drawText(4, 16, QStringLiteral("Vebra"));
  }
};
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  window.setWindowTitle(QStringLiteral("Bare"));
  window.setAttribute(Qt::WA_OpaquePaintEvent);
  window.setFixedSize(917, 626);
  window.move(296, 139);
  window.show();
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, &window, [&] {
    window.yellow = !window.yellow;
    window.repaint(QRect(0, 0, 60, 20));
  });
  if (argc > 1 && std::strcmp(argv[1], "--tick") == 0) tick.start(100);
  return QApplication::exec();
}
