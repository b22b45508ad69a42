// What a listener is told of the lesson: each signal of the diagram, lit or dark, with what it
// does; the counts; the run's state; and a spoken account of the changes, paced so that speech
// keeps up with the diagram. The narrator reads the lesson after each event that moves it on (the
// groups through GroupLit, the counts through CpuCount, the sequencer's flags), so the transfer
// model knows nothing of it. What it tells is reachable through plain values and one callback, for
// any presenter; the platform's accessibility bridge is one, through elements of the window.
#pragma once

#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "transfer.h"
#include "vcl/accessible.h"
#include "vcl/timer.h"

// The run as a listener hears of it.
enum TRunState {
  rsIdle,         // no run since the program started
  rsStopPending,  // idle, and Stop was pressed: the next run stops after its first pass
  rsRunning,      // a run is in progress
  rsStopping,     // Stop was pressed: the run ends with the current pass
  rsStopped,      // the last run has ended
};

// The lesson as a listener knows it after the narrator's last update.
struct TLessonState {
  std::array<bool, sgAckA + 1> lit{};  // by TSignalGroup
  int cpuCount = 0;
  int objectCount = 0;
  TRunState run = rsIdle;
};

class TNarrator : public vcl::TComponent {
 public:
  using Clock = std::chrono::steady_clock;

  // Creates the signal elements, the counts and the run's status line among `form`'s accessible
  // items, owned by the form. Runs once, after the controls exist and their hints are set.
  explicit TNarrator(TForm1& form);

  // Reads the lesson again: brings the elements up to date and, while someone listens, announces
  // what changed as far as the listener can hear it in time (see Announce). Called after every
  // event that moves the lesson on.
  void Update();
  // The slider moved: once it rests, the new pace is announced with its unit.
  void PaceChanged();
  // Back to the state of a window just created: what the lesson shows now is taken as known.
  void Reset();

  const TLessonState& Shown() const { return shown_; }
  // The signal named as the diagram writes it ("STB(b)"), the same in every language.
  static QString SignalName(TSignalGroup group);
  // The signal named as announcements say it, without brackets ("STB b").
  static QString SpokenSignalName(TSignalGroup group);
  // What the signal does, and between which blocks it runs.
  QString SignalDescription(TSignalGroup group) const;
  // The signal and its state in words ("STB(b) off").
  QString SignalText(TSignalGroup group) const;
  QString CountsText() const;
  static QString RunStateText(TRunState state);
  // The last announcement made, empty before the first.
  QString LastAnnouncement() const { return lastAnnouncement_; }

  // Called with each announcement as it is made, for a presenter besides the window's elements.
  void SetOnAnnounce(std::function<void(const QString&)> handler) {
    onAnnounce_ = std::move(handler);
  }
  // Called each time the elements have been brought up to date (after every event that moves the
  // lesson on, and on Reset) and when the slider moved, for a presenter that shows what Shown()
  // holds, and the pace, elsewhere.
  void SetOnShown(std::function<void()> handler) { onShown_ = std::move(handler); }
  // Whether announcements are made: a screen reader or a presenter listens.
  bool Listening() const;
  // How long a listener takes to hear `text` spoken at a screen reader's usual rate, a little
  // more rather than less.
  static Clock::duration SpokenLength(const QString& text);
  // The clock the pacing reads; tests set their own.
  void SetClock(std::function<Clock::time_point()> now) { now_ = std::move(now); }
  // When news held back for a listener still hearing the last announcement is next tried, on
  // that clock; empty while nothing waits. The narrator's own timer tries it then; a test on a
  // clock of its own calls SpeakOwed at that time instead.
  std::optional<Clock::time_point> OwedDue() const { return owedDue_; }
  void SpeakOwed();

  // The window's accessible elements of the lesson.
  vcl::TAccessibleItem* SignalElement(TSignalGroup group) const { return signalItems_[group]; }
  vcl::TAccessibleItem* CountsElement() const { return countsItem_; }
  vcl::TAccessibleItem* RunStateElement() const { return runItem_; }

 private:
  TLessonState Read() const;
  // Speaks what the listener has not heard yet and can still be told truly, as far as it can be
  // heard in time; or, while the listener is still hearing the last announcement, waits for it.
  void Speak();
  void Announce(const QString& text);
  // The run's end is near: a Stop waits for the end of this pass, which comes within this long.
  Clock::duration TimeToRunEnd(Clock::time_point time) const;
  // Brings the elements up to `shown_`: all of them, or only what differs from `before`.
  void ShowElements(const TLessonState* before);

  TForm1& form_;
  TLessonState shown_;
  // What the listener last heard of the signals, the counts and the run's state; where the lesson
  // differs, the listener is owed news.
  std::array<bool, sgAckA + 1> spokenLit_{};
  int spokenCpuCount_ = 0;
  TRunState spokenRun_ = rsIdle;
  bool paceOwed_ = false;
  int spokenPace_ = 0;
  Clock::time_point paceChangedAt_{};
  // The sequencer's phase at the last update, and when the step timer last began its countdown,
  // and with which period.
  std::uint16_t shownPhase_ = 0;
  Clock::time_point countdownAt_{};
  int countdownPeriod_ = 0;
  // When the listener is expected to have heard the last announcement to its end.
  Clock::time_point busyUntil_{};
  QString lastAnnouncement_;
  std::function<void(const QString&)> onAnnounce_;
  std::function<void()> onShown_;
  std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
  // Speaks what was held back once the listener is free; it runs only while something is owed.
  vcl::TTimer* owedTimer_;
  std::optional<Clock::time_point> owedDue_;
  std::array<vcl::TAccessibleItem*, sgAckA + 1> signalItems_{};
  vcl::TAccessibleItem* countsItem_;
  vcl::TAccessibleItem* runItem_;
};
