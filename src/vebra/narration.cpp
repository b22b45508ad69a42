// The lesson as a listener hears it, paced to what a listener can hear.
//
// Screen readers queue speech: an announcement made while the last one is still being spoken
// waits for it, and a queue that grows puts the speech ever further behind the diagram. So the
// narrator keeps its own estimate of when the listener will have heard the last announcement to
// its end (by the speech timing model, at the listener's rate), and until then says nothing new.
// What the listener has not heard yet (a signal lit since, the counts, the run's state, the pace)
// is told once the listener is free, as it is by then, so that nothing told is out of date; a
// signal that went dark meanwhile is past news. During a timed run nothing is started that would
// still be heard when "Stopped" is due. Run one step a key press, each step is told in full.
#include "narration.h"

#include <QWidget>
#include <algorithm>

#include "unit1.h"

using namespace std::chrono_literals;

namespace {

// The shortest step period at which signals and counts are told during a timed run: faster, a
// listener would hear each one only once it was out of date. Faster runs tell the run's state
// only, and the counts at its end; the elements still say at every step which signals are lit.
constexpr int kSpokenStepMs = 500;
// How long before the listener is free the next announcement is made, so that the voice goes
// on without a pause of the program's own; the next waits that long in the screen reader's queue.
constexpr auto kLead = 150ms;
// How long after the run's end "Stopped" may start to be heard, less than the step period (at
// least half a second) by a margin for the screen reader's own handling.
constexpr auto kEndMargin = 150ms;
// How long a free screen reader takes from an announcement to its first sound (Orca 43 with
// espeak-ng: 0.10 to 0.16 s).
constexpr auto kFirstSound = 150ms;
// How long the slider rests before its new pace is announced.
constexpr auto kPaceRest = 600ms;
// How far behind the lesson a screen reader's view of the elements may fall during a timed run
// faster than kSpokenStepMs, where nobody follows them step by step: each change sends the
// screen reader querying the program, and held to this the program answers a fraction as often.
// Whatever is announced, and the run's end, find the view current.
constexpr auto kFastRunNotifyInterval = 1000ms;

// Steps left until the stop check at the end of the current pass, this one included, with the
// sequencer about to perform `phase`.
int StepsToEndOfPass(int phase) {
  if (phase <= 1) return 2 - phase + 4;  // the prelude, then a whole pass
  if (phase <= 5) return 6 - phase;
  return 10 - phase;
}

bool IsRunning(TRunState run) { return run == rsRunning || run == rsStopping; }

}  // namespace

TNarrator::TNarrator(TForm1& form, TSpeechTiming timing)
    : TComponent(&form),
      form_(form),
      elements_(form),
      timing_(timing),
      owedTimer_(new vcl::TTimer(this)) {
  SetClock(nullptr);
  owedTimer_->SetEnabled(false);
  owedTimer_->SetOnTimer([this](vcl::TObject*) { SpeakOwed(); });
  Reset();
}

void TNarrator::SetClock(std::function<Clock::time_point()> now,
                         std::function<int()> untilNextStep) {
  now_ = now ? std::move(now) : [] { return Clock::now(); };
  untilNextStep_ = untilNextStep
                       ? std::move(untilNextStep)
                       : std::function<int()>([this] { return form_.main->RemainingTime(); });
}

void TNarrator::Reset() {
  owedTimer_->SetEnabled(false);
  owedDue_.reset();
  shown_ = Read();
  shown_.run = rsIdle;
  heard_.lit = shown_.lit;
  heard_.darkOwed = {};
  heard_.cpuCount = shown_.cpuCount;
  heard_.run = shown_.run;
  heard_.paceOwed = false;
  heard_.pace = form_.TrackBar1->Position();
  busyUntil_ = {};
  heardBeforeLast_.reset();
  keyPressesSeen_ = vcl::KeyPresses();
  PaceNotifications();
  elements_.Show(shown_, nullptr);
  if (onShown_) onShown_();
}

bool TNarrator::Listening() const { return vcl::TAccessibleItem::Listening() || bool(onAnnounce_); }

TLessonState TNarrator::Read() const {
  TLessonState state;
  for (int group = sgReady; group <= sgAckA; ++group) {
    state.lit[static_cast<std::size_t>(group)] = GroupLit(static_cast<TSignalGroup>(group));
  }
  state.cpuCount = CpuCount;
  state.objectCount = TotalCount - static_cast<int>(CpuCount);
  if (Running) {
    state.run = StopRequested ? rsStopping : rsRunning;
  } else if (StopRequested) {
    state.run = rsStopPending;
  } else {
    state.run = shown_.run == rsIdle ? rsIdle : rsStopped;
  }
  return state;
}

void TNarrator::NoteKeyEcho() {
  const unsigned keyPresses = vcl::KeyPresses();
  if (keyPresses != keyPressesSeen_ && Listening()) {
    const Clock::time_point time = now_();
    if (heardBeforeLast_ && time < lastHeardFrom_) heard_ = *heardBeforeLast_;
    heardBeforeLast_.reset();
    busyUntil_ = time + timing_.Length(QStringLiteral("space")) + timing_.Gap();
  }
  keyPressesSeen_ = keyPresses;
}

void TNarrator::Update() {
  NoteKeyEcho();
  const TLessonState before = shown_;
  shown_ = Read();
  PaceNotifications();
  elements_.Show(shown_, &before);
  if (onShown_) onShown_();
  if (!Listening()) {
    heard_.lit = shown_.lit;
    heard_.darkOwed = {};
    heard_.cpuCount = shown_.cpuCount;
    heard_.run = shown_.run;
    return;
  }
  Speak();
}

void TNarrator::PaceChanged() {
  NoteKeyEcho();
  const int pace = form_.TrackBar1->Position();
  const QWidget* slider = form_.TrackBar1->Widget();
  if (slider && slider->hasFocus()) {
    // The screen reader says the focused slider's value itself, at once: it is heard.
    heard_.paceOwed = false;
    heard_.pace = pace;
  } else {
    heard_.paceOwed = pace != heard_.pace;
  }
  paceChangedAt_ = now_();
  PaceNotifications();
  if (onShown_) onShown_();
  if (Listening()) Speak();
}

void TNarrator::CountsRead() { heard_.cpuCount = shown_.cpuCount; }

bool TNarrator::Timed() const { return form_.main->Enabled(); }

void TNarrator::PaceNotifications() const {
  const bool fastRun = IsRunning(shown_.run) && Timed() && form_.main->Interval() < kSpokenStepMs;
  vcl::SetAccessibleNotifyInterval(fastRun ? kFastRunNotifyInterval : 0ms);
}

TNarrator::Clock::duration TNarrator::TimeToRunEnd() const {
  const std::chrono::milliseconds period(form_.main->Interval());
  const std::chrono::milliseconds toNextStep(
      std::clamp(untilNextStep_(), 0, form_.main->Interval()));
  return (StepsToEndOfPass(Phase) - 1) * period + toNextStep;
}

void TNarrator::SpeakOwed() {
  owedTimer_->SetEnabled(false);
  owedDue_.reset();
  NoteKeyEcho();
  Speak();
}

void TNarrator::RetryAt(Clock::time_point when, Clock::time_point time) {
  const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - time).count();
  owedTimer_->SetInterval(static_cast<int>(std::max<long long>(wait, 1)));
  owedTimer_->SetEnabled(true);
  owedDue_ = std::max(when, time);
}

TNews TNarrator::Owed(Clock::time_point time) const {
  const TLessonState& now = shown_;
  const bool timedRun = IsRunning(now.run) && Timed();
  // Faster than this, a timed run tells its state only.
  const bool stepByStep = !timedRun || form_.main->Interval() >= kSpokenStepMs;
  TNews news;
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    if (now.lit[signal] && !heard_.lit[signal] && stepByStep) news.lit.push_back(signal);
    // During a timed run the next lighting implies a darkening, and the run's end tells all.
    if (heard_.darkOwed[signal] && !timedRun) news.darkened.push_back(signal);
  }
  if (now.run != heard_.run) news.run = now.run;
  news.counts = now.cpuCount != heard_.cpuCount && (stepByStep || now.run == rsStopped);
  if (heard_.paceOwed && time - paceChangedAt_ >= kPaceRest)
    news.pace = form_.TrackBar1->Position();
  return news;
}

bool TNarrator::HoldWhileHeard(const TNews& news, Clock::time_point time) {
  if (heard_.paceOwed && !news.pace) RetryAt(paceChangedAt_ + kPaceRest, time);
  if (time + kLead >= busyUntil_) return false;
  // The listener is still hearing the last announcement; what is owed then is told once the
  // listener is free, as it is by then.
  if (news.Any()) RetryAt(busyUntil_ - kLead, time);
  return true;
}

TSpeechBudget TNarrator::Budget(Clock::time_point time) const {
  TSpeechBudget budget;
  budget.waiting = std::max<Clock::duration>(busyUntil_ - time, {});
  if (IsRunning(shown_.run) && Timed()) {
    const Clock::duration step =
        std::max<Clock::duration>(std::chrono::milliseconds(form_.main->Interval()), 500ms);
    // All of it heard before the run could end (at the end of this pass, were Stop pressed now)
    // and "Stopped" then heard within a step; more than one piece only before the next step
    // brings news. The step that ends a pass only darkens its lines: after an acknowledge, the
    // news comes two steps later.
    budget.deadline = TimeToRunEnd() + step - kEndMargin;
    budget.together = (Phase == 5 || Phase == 9) ? 2 * step : step;
  }
  return budget;
}

void TNarrator::NoteHeard(const TTelling& told) {
  const TLessonState& now = shown_;
  if (told.run) heard_.run = now.run;
  // The latest lightings imply the earlier ones.
  if (!told.lit.empty()) {
    for (std::size_t g = 0; g < now.lit.size(); ++g) heard_.lit[g] = heard_.lit[g] || now.lit[g];
  }
  if (told.counts) heard_.cpuCount = now.cpuCount;
  if (told.pace) {
    heard_.paceOwed = false;
    heard_.pace = form_.TrackBar1->Position();
  }
  if (told.darkened || !told.lit.empty()) heard_.darkOwed = {};
}

void TNarrator::ForgetDarkened() {
  for (std::size_t g = 0; g < heard_.lit.size(); ++g) {
    if (heard_.lit[g] && !shown_.lit[g]) heard_.darkOwed[g] = true;
    if (shown_.lit[g]) heard_.darkOwed[g] = false;
    heard_.lit[g] = heard_.lit[g] && shown_.lit[g];
  }
}

void TNarrator::Speak() {
  const Clock::time_point time = now_();
  ForgetDarkened();
  const TNews news = Owed(time);
  if (HoldWhileHeard(news, time)) return;
  const TTelling told = ChooseWhatToSay(news, shown_, Budget(time), timing_);
  if (told.text.isEmpty()) return;
  heardBeforeLast_ = heard_;
  NoteHeard(told);
  Announce(told.text, time);
}

void TNarrator::Announce(const QString& text, Clock::time_point time) {
  lastHeardFrom_ = std::max(time + kFirstSound, busyUntil_);
  busyUntil_ = std::max(time, busyUntil_) + timing_.Length(text) + timing_.Gap();
  elements_.RunState()->Announce(text);
  if (onAnnounce_) onAnnounce_(text);
}
