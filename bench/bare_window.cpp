// The peer the figures are measured against: a bare Qt window of the same size and place with one
// line of text, and nothing else. Space starts its tick: every 100 ms it recolours its text and
// redraws that line at once, the least a program that animates at that pace can do.
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {
class BareWindow final : public QWidget {
 public:
  BareWindow() {
    setFocusPolicy(Qt::StrongFocus);
    tick_.setTimerType(Qt::PreciseTimer);
    connect(&tick_, &QTimer::timeout, this, [this] {
      yellow_ = !yellow_;
      repaint(QRect(0, 0, 60, 20));
    });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    painter.setPen(yellow_ ? QColor(255, 255, 0) : QColor(0, 0, 0));
    painter.drawText(4, 16, QStringLiteral("Vebra"));
  }
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Space && !tick_.isActive()) tick_.start(100);
  }

 private:
  QTimer tick_;
  bool yellow_ = false;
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
  return QApplication::exec();
}
