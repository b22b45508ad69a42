// What a listener is told of the lesson: the window's elements of it (each signal lit or dark,
// the counts, the run's state) and a spoken account of the changes, paced so that speech keeps up
// with the diagram. The narrator reads the lesson after each event that moves it on (the groups
// through GroupLit, the counts through CpuCount, the sequencer's flags), so the transfer model
// knows nothing of it. What it tells is reachable through plain values and one callback, for any
// presenter; the platform's accessibility bridge is one, through the elements.
#pragma once

#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

#include "lesson_elements.h"
#include "narration_policy.h"
#include "speech_timing.h"
#include "vcl/timer.h"

class TNarrator : public vcl::TComponent {
 public:
  using Clock = std::chrono::steady_clock;

  // Creates the lesson's elements in `form`. Runs once, after the controls exist and their hints
  // are set. Speech is paced for a listener at `timing`'s rate.
  TNarrator(TForm1& form, TSpeechTiming timing);

  // Reads the lesson again: brings the elements up to date and, while someone listens, announces
  // what changed as far as the listener can hear it in time. Called after every event that moves
  // the lesson on.
  void Update();
  // The slider moved: once it rests, the new pace is announced with its unit, unless the slider
  // has the keyboard focus, where the screen reader says its value itself.
  void PaceChanged();
  // The listener read the counts where a presenter shows them (a screen reader's reading point
  // came to the page's counts): until they change again, they are not news to announce.
  void CountsRead();
  // Back to the state of a window just created: what the lesson shows now is taken as known.
  void Reset();

  const TLessonState& Shown() const { return shown_; }
  // The listener's speech timing, set at creation from the listener's rate; tests set their own.
  void SetTiming(TSpeechTiming timing) { timing_ = timing; }

  static QString SignalName(TSignalGroup group) { return lesson_text::SignalName(group); }
  QString SignalDescription(TSignalGroup group) const { return elements_.SignalDescription(group); }
  QString SignalText(TSignalGroup group) const {
    return lesson_text::SignalText(group, shown_.lit[group]);
  }
  QString CountsText() const {
    return lesson_text::CountsText(shown_.cpuCount, shown_.objectCount);
  }
  static QString RunStateText(TRunState state) { return lesson_text::RunStateText(state); }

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

  // The clocks the pacing reads: the time, and the milliseconds left until the step timer's next
  // tick (negative while it does not tick). Tests set their own.
  void SetClock(std::function<Clock::time_point()> now,
                std::function<int()> untilNextStep = nullptr);
  // When news held back for a listener still hearing the last announcement is next tried, on
  // that clock; empty while nothing waits. The narrator's own timer tries it then; a test on a
  // clock of its own calls SpeakOwed at that time instead.
  std::optional<Clock::time_point> OwedDue() const { return owedDue_; }
  void SpeakOwed();

  // The window's accessible elements of the lesson.
  vcl::TAccessibleItem* SignalElement(TSignalGroup group) const { return elements_.Signal(group); }
  vcl::TAccessibleItem* CountsElement() const { return elements_.Counts(); }
  vcl::TAccessibleItem* RunStateElement() const { return elements_.RunState(); }

 private:
  TLessonState Read() const;
  // A key was pressed since the last event: the screen reader is saying its name, having cut
  // short what it said before and dropped what it had not begun to say. Where the key's action
  // told the narrator at once (Space on Start or Stop, N) before the last announcement could
  // begin, that one's news is owed again; a key noticed only at a later event is taken as heard
  // after it.
  void NoteKeyEcho();
  // Speaking, in its steps: what the listener is owed; holding it back while the listener still
  // hears the last announcement; the time there is; saying the chosen part; noting it as heard.
  void Speak();
  TNews Owed(Clock::time_point time) const;
  bool HoldWhileHeard(const TNews& news, Clock::time_point time);
  TSpeechBudget Budget(Clock::time_point time) const;
  void NoteHeard(const TTelling& told);
  // A signal that went dark is past news as a lighting, told or not: lit again, it is news again.
  // Its darkening is owed instead, for when nothing else is.
  void ForgetDarkened();
  void Announce(const QString& text, Clock::time_point time);
  void RetryAt(Clock::time_point when, Clock::time_point time);
  // Whether the run goes on by itself, step after step (not one step a key press).
  bool Timed() const;
  // How often the elements tell a screen reader of their changes: at once, unless the run is
  // too fast to be followed step by step.
  void PaceNotifications() const;
  // A Stop now ends the run at the end of this pass: how long until then.
  Clock::duration TimeToRunEnd() const;

  TForm1& form_;
  TLessonElements elements_;
  TSpeechTiming timing_;
  TLessonState shown_;
  // What the listener last heard of the signals, the counts, the run's state and the pace; where
  // the lesson differs, the listener is owed news.
  struct THeard {
    std::array<bool, sgAckA + 1> lit{};
    std::array<bool, sgAckA + 1> darkOwed{};
    int cpuCount = 0;
    TRunState run = rsIdle;
    bool paceOwed = false;
    int pace = 0;
  };
  THeard heard_;
  Clock::time_point paceChangedAt_{};
  // When the listener is expected to have heard the last announcement to its end.
  Clock::time_point busyUntil_{};
  unsigned keyPressesSeen_ = 0;
  // What the listener had heard before the last announcement, and when the screen reader begins
  // to say that one: a key pressed before then drops it unheard, and its news is owed again.
  std::optional<THeard> heardBeforeLast_;
  Clock::time_point lastHeardFrom_{};
  std::function<void(const QString&)> onAnnounce_;
  std::function<void()> onShown_;
  std::function<Clock::time_point()> now_;
  std::function<int()> untilNextStep_;
  // Speaks what was held back once the listener is free; it runs only while something is owed.
  vcl::TTimer* owedTimer_;
  std::optional<Clock::time_point> owedDue_;
};
