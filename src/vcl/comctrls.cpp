// The trackbar on QSlider, with the end-of-action notifications a slider user expects.
#include "vcl/comctrls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSlider>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <algorithm>

namespace vcl {

namespace {
// The application's style with the slider's thumb ThumbLength pixels across the track. It wraps
// an instance of its own of the application's style (a proxy deletes the style it wraps), not
// the platform's default style, which a proxy would otherwise take.
class ThumbStyle final : public QProxyStyle {
 public:
  explicit ThumbStyle(int thumbLength)
      : QProxyStyle(QStyleFactory::create(QApplication::style()->name())),
        thumbLength_(thumbLength) {}
  void SetThumbLength(int thumbLength) { thumbLength_ = thumbLength; }
  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_SliderControlThickness) return thumbLength_;
    if (metric == PM_SliderThickness) return thumbLength_ + 4;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

 private:
  int thumbLength_;
};
}  // namespace

class TrackBarSlider final : public QSlider {
 public:
  TrackBarSlider(TTrackBar* owner, int thumbLength)
      : QSlider(Qt::Horizontal), owner_(owner), style_(new ThumbStyle(thumbLength)) {
    style_->setParent(this);
    setStyle(style_);
    setTickPosition(QSlider::TicksBelow);
    setFocusPolicy(Qt::StrongFocus);
  }
  void SetThumbLength(int thumbLength) {
    style_->SetThumbLength(thumbLength);
    updateGeometry();
    update();
  }

 protected:
  // The track and thumb come from the style; the tick marks are drawn just below the thumb, one
  // per Frequency values, so that a dense range shows as a band right under the track.
  void paintEvent(QPaintEvent*) override {
    QPainter canvas(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &canvas, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (hasFocus()) DrawFocusMark(canvas, handle);

    const int interval = tickInterval();
    if (tickPosition() == QSlider::NoTicks || interval <= 0) return;
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const int handleLength = handle.width();
    const int span = groove.width() - handleLength;
    const int top = handle.bottom() + 3;
    const QColor color = palette().color(QPalette::WindowText);
    const auto tickX = [&](int value) {
      return groove.left() + handleLength / 2 +
             QStyle::sliderPositionFromValue(minimum(), maximum(), value, span);
    };
    const int first = tickX(minimum());
    const int last = tickX(maximum() - (maximum() - minimum()) % interval);
    if (static_cast<long long>(span) * interval <= maximum() - minimum()) {
      // At least one tick in every pixel column: the marks run together into one band.
      canvas.fillRect(QRect(first, top, last - first + 1, 3), color);
    } else {
      for (int value = minimum(); value <= maximum(); value += interval) {
        canvas.fillRect(QRect(tickX(value), top, 1, 3), color);
      }
    }
    // The first and last marks are a pixel longer.
    canvas.fillRect(QRect(first, top + 3, 1, 1), color);
    canvas.fillRect(QRect(last, top + 3, 1, 1), color);
  }
  // A two-pixel ring in the text colour just inside the thumb's edge, which shows at either end
  // of the track too: the style's own mark is too faint on a grey window (1.4:1).
  void DrawFocusMark(QPainter& canvas, const QRect& handle) const {
    const QColor color = palette().color(QPalette::WindowText);
    const QRect ring = handle.adjusted(1, 1, -1, -1);
    canvas.fillRect(QRect(ring.left(), ring.top(), ring.width(), 2), color);
    canvas.fillRect(QRect(ring.left(), ring.bottom() - 1, ring.width(), 2), color);
    canvas.fillRect(QRect(ring.left(), ring.top(), 2, ring.height()), color);
    canvas.fillRect(QRect(ring.right() - 1, ring.top(), 2, ring.height()), color);
  }
  void keyReleaseEvent(QKeyEvent* event) override {
    QSlider::keyReleaseEvent(event);
    if (!event->isAutoRepeat()) owner_->Changed();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QSlider::mouseReleaseEvent(event);
    owner_->Changed();
  }

 private:
  TTrackBar* owner_;
  ThumbStyle* style_;  // owned as a Qt child: one per slider for its whole life
};

TTrackBar::TTrackBar(TComponent* owner)
    : TWinControl(owner, new TrackBarSlider(this, kDefaultThumbLength)),
      slider_(static_cast<TrackBarSlider*>(Widget())) {
  Apply();
  QObject::connect(slider_, &QSlider::valueChanged, slider_, [this](int value) {
    if (applying_ || value == position_) return;
    position_ = value;
    Changed();
  });
}

void TTrackBar::Apply() {
  applying_ = true;
  slider_->setRange(min_, max_);
  slider_->setValue(position_);
  slider_->setSingleStep(lineSize_);
  slider_->setPageStep(pageSize_);
  slider_->setTickInterval(frequency_);
  applying_ = false;
}

void TTrackBar::SetMin(int value) {
  if (min_ == value) return;
  min_ = value;
  max_ = std::max(max_, min_);
  SetPosition(position_);
  Apply();
}

void TTrackBar::SetMax(int value) {
  if (max_ == value) return;
  max_ = value;
  min_ = std::min(min_, max_);
  SetPosition(position_);
  Apply();
}

void TTrackBar::SetPosition(int value) {
  value = std::clamp(value, min_, max_);
  if (position_ == value) return;
  position_ = value;
  Apply();
  Changed();
}

void TTrackBar::SetLineSize(int value) {
  if (lineSize_ == value) return;
  lineSize_ = value;
  Apply();
}

void TTrackBar::SetPageSize(int value) {
  if (pageSize_ == value) return;
  pageSize_ = value;
  Apply();
}

void TTrackBar::SetFrequency(int value) {
  if (frequency_ == value) return;
  frequency_ = value;
  Apply();
}

void TTrackBar::SetThumbLength(int value) {
  if (thumbLength_ == value) return;
  thumbLength_ = value;
  slider_->SetThumbLength(thumbLength_);
}

void TTrackBar::Changed() {
  if (onChange_) onChange_(this);
}

}  // namespace vcl
