// What the narrator says next: of the news a listener has not heard yet, as much as can be heard
// in the time there is, the news that matters most first, and of signals lit meanwhile the latest.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "lesson_elements.h"
#include "speech_timing.h"

// What the listener has not heard yet.
struct TNews {
  // Signals lit since the listener last heard of them, in the order they light.
  std::vector<TSignalGroup> lit;
  // Signals gone dark since they were told lit.
  std::vector<TSignalGroup> darkened;
  std::optional<TRunState> run;  // the run's new state
  bool counts = false;           // the counts changed
  std::optional<int> pace;       // the slider rests at a new pace, in milliseconds per step
  bool Any() const { return !lit.empty() || !darkened.empty() || run || counts || pace; }
};

// The time there is.
struct TSpeechBudget {
  using Duration = TSpeechTiming::Duration;
  static constexpr Duration kUnbounded = Duration::max();
  // Until the listener has heard what was said before.
  Duration waiting{};
  // Everything said must be heard to its end, and the pause after it, within this: during a
  // timed run, until a step after the run could end (were Stop pressed now), so that "Stopped"
  // is heard within a step.
  Duration deadline = kUnbounded;
  // More than one piece of news is said together only if heard within this (a step).
  Duration together = kUnbounded;
};

// What is said, and which news it tells.
struct TTelling {
  QString text;
  bool run = false;
  std::vector<TSignalGroup> lit;  // the lightings told
  bool counts = false;
  bool pace = false;
  bool darkened = false;
};

// Chooses what to say of `news` about the lesson `now`. The run's end says it all (every signal
// off, the counts); otherwise the run's state, the signals lit (where not all can be said in
// time, the latest, which imply the earlier), the counts and the pace, as many as fit, in that
// order; a darkening only where nothing else is owed. "Running" is said whatever the time: the
// run it starts cannot end before its first pass.
TTelling ChooseWhatToSay(const TNews& news, const TLessonState& now, const TSpeechBudget& budget,
                         const TSpeechTiming& timing);
