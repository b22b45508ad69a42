// A form's frame on the screen: its client size kept in the normal state whatever the window
// manager does, and its first position fitted to the screen's available area.
#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

#include "vcl/forms.h"
#include "window_system.h"

namespace vcl {

// Watches the form's window for what the window manager does to it: the frame becoming known
// after the window is first shown, and changes of size and state.
class FormWindowWatcher final : public QObject {
 public:
  FormWindowWatcher(TForm* form, QObject* parent) : QObject(parent), form_(form) {
    normalSize_.setSingleShot(true);
    // The window manager may report the new size before the new state: the check waits for
    // both to arrive.
    normalSize_.setInterval(kSettle);
    // A request the window manager may ignore (as during a drag) is checked again later.
    QObject::connect(&normalSize_, &QTimer::timeout, this, [this] {
      if (form_->KeepNormalSize()) normalSize_.start(kRecheck);
    });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
        if (form_->fitPending_) form_->FitToScreen();
        break;
      case QEvent::Resize:
      case QEvent::WindowStateChange:
        if (form_->borderStyle_ == TBorderStyle::Single) normalSize_.start(kSettle);
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static constexpr int kSettle = 100, kRecheck = 300;  // milliseconds
  TForm* form_;
  QTimer normalSize_;
};

void TForm::WatchWindow() { Widget()->installEventFilter(new FormWindowWatcher(this, Widget())); }

void TForm::SetClientSize(int width, int height) {
  SetBounds(Left(), Top(), width, height);
  ApplySize();
}

void TForm::SetScreenPosition(int left, int top) {
  screenLeft_ = left;
  screenTop_ = top;
  positioned_ = true;
}

void TForm::SetBorderStyle(TBorderStyle style) {
  if (borderStyle_ == style) return;
  borderStyle_ = style;
  ApplySize();
}

void TForm::ApplySize() {
  // Equal minimum and maximum sizes would make X11 window managers refuse to maximise, and a
  // Wayland compositor end the connection when its maximised size is not taken. So the fixed
  // frame is kept by the window itself (KeepNormalSize); the minimum only spares a window
  // manager's drag the trouble of shrinking it.
  QWidget* w = Widget();
  w->setMinimumSize(borderStyle_ == TBorderStyle::Single ? QSize(Width(), Height()) : QSize(0, 0));
  w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  w->resize(Width(), Height());
}

bool TForm::KeepNormalSize() {
  QWidget* w = Widget();
  const Qt::WindowStates enlarged =
      Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
  if (borderStyle_ != TBorderStyle::Single || (w->windowState() & enlarged)) return false;
  const QSize designed(Width(), Height());
  // What the window system holds, where it can say: Qt believes the size it asked for, which the
  // window manager may have ignored. There the size alone is asked of the window system itself.
  // Qt's own resize would send the position too and, the first time, tell the window manager
  // to read it as the client's corner rather than the frame's; openbox, told so in the middle of
  // a drag, ends the drag with the window moved by the frame's size.
  const QSize native = (QSizeF(designed) * w->devicePixelRatioF()).toSize();
  if (const std::optional<QSize> actual = window_system::ActualSize(w)) {
    return *actual != native && window_system::RequestSize(w, native);
  }
  if (w->size() == designed) return false;
  w->resize(designed);
  return true;
}

void TForm::FitToScreen() {
  QWidget* w = Widget();
  const QScreen* screen = w->screen();
  if (!screen) return;
  const QRect frame = w->frameGeometry();
  // A frame is known once the window manager has put one round the window.
  if (frame != w->geometry()) fitPending_ = false;
  const QRect area = screen->availableGeometry();
  // At a fractional scale the frame's size in device-independent pixels is rounded, perhaps
  // down: the fit allows for one more.
  const qreal ratio = screen->devicePixelRatio();
  const int slack = ratio == std::floor(ratio) ? 0 : 1;
  auto fit = [slack](int start, int length, int areaStart, int areaLength) {
    if (length + slack >= areaLength) return areaStart;
    return std::clamp(start, areaStart, areaStart + areaLength - length - slack);
  };
  const QPoint place(fit(frame.x(), frame.width(), area.x(), area.width()),
                     fit(frame.y(), frame.height(), area.y(), area.height()));
  if (place == frame.topLeft()) return;
  w->move(place);
  CorrectSizeHints();  // Qt tells them again with every geometry it asks for
}

void TForm::CorrectSizeHints() {
  if (Widget()->sizeIncrement().isEmpty()) window_system::DropSizeIncrement(Widget());
}

void TForm::PlaceOnScreen() {
  if (!positioned_) return;
  QWidget* w = Widget();
  // The position is in screen pixels; Qt places windows in device-independent ones, which at a
  // scale of 2 cannot name an odd pixel.
  const QScreen* screen = w->screen();
  const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
  const QPoint scaled(qRound(screenLeft_ / ratio), qRound(screenTop_ / ratio));
  w->move(scaled);
  // Fitted now for the client area, and again once the window manager's frame is known.
  FitToScreen();
  fitPending_ = true;
  if (ratio != 1.0) {
    // Where the fit put it, in screen pixels: on an axis it did not move, the designed pixel.
    const QPoint fitted = w->pos();
    const QPoint exact(fitted.x() == scaled.x() ? screenLeft_ : qRound(fitted.x() * ratio),
                       fitted.y() == scaled.y() ? screenTop_ : qRound(fitted.y() * ratio));
    window_system::RequestFirstPosition(w, exact);
  }
}

}  // namespace vcl
