// TTimer: a periodic tick on the GUI thread, kept to the millisecond.
#pragma once

#include <memory>

#include "vcl/controls.h"

class QTimer;

namespace vcl {

// Ticks every Interval milliseconds while Enabled, Interval is above 0 and OnTimer is set. The
// first tick comes one full interval after the timer starts; a new interval restarts the
// countdown; disabling stops ticks at once; writing a value already held changes nothing.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  void SetOnTimer(TNotifyEvent handler);
  // Whether a countdown is running now, and the milliseconds left of it (-1 when none).
  bool Active() const;
  int RemainingTime() const;

 private:
  // Starts or stops the countdown to match the properties; a running one is restarted only
  // when `restart` asks for it.
  void Update(bool restart);

  std::unique_ptr<QTimer> timer_;
  bool enabled_ = true;
  int interval_ = 1000;
  TNotifyEvent onTimer_;
};

}  // namespace vcl
