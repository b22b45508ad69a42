// The timer on a precise QTimer.
#include "vcl/timer.h"

#include <QTimer>

namespace vcl {

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(new QTimer) {
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, timer_.get(), [this] {
    if (onTimer_) onTimer_(this);
  });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Update(false);
}

void TTimer::SetInterval(int milliseconds) {
  if (interval_ == milliseconds) return;
  interval_ = milliseconds;
  Update(true);
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  Update(false);  // a new handler takes the next tick of the countdown running now
}

bool TTimer::Active() const { return timer_->isActive(); }

int TTimer::RemainingTime() const { return timer_->remainingTime(); }

void TTimer::Update(bool restart) {
  const bool ticking = enabled_ && interval_ > 0 && onTimer_;
  if (!ticking)
    timer_->stop();
  else if (restart || !timer_->isActive())
    timer_->start(interval_);
}

}  // namespace vcl
