// The lesson as a listener hears it, paced to what a listener can hear.
//
// Screen readers queue speech: an announcement made while the last one is still being spoken
// waits for it, and a queue that grows puts the speech ever further behind the diagram. So the
// narrator keeps its own estimate of when the listener will have heard the last announcement to
// its end, and until then says nothing new. What a step changed is said at that step or never
// (later it would describe a past step); the counts, the run's state and the pace are owed
// instead, and said, as they are then, with the next announcement or as soon as the listener is
// free. Near the end of a run nothing is started that would still be heard when "Stopped" is due.
#include "narration.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <vector>

using vcl::TAccessibleItem;
using vcl::TAccessibleKind;
using namespace std::chrono_literals;

namespace {

// Each group's signal named as the diagram writes it; like the diagram's captions, these names
// are the same in every language. The CPU-bus group stands for three buses.
const char* const kSignalNames[] = {"Ready",  "DB, CB, AB", "KB",     "STB(b)",
                                    "ACK(b)", "KA",         "STB(a)", "ACK(a)"};
static_assert(std::size(kSignalNames) == sgAckA + 1);
int SignalCount(TSignalGroup group) { return group == sgCpuBus ? 3 : 1; }

// The shortest step period at which each signal's change is announced: faster, a listener could
// not hear one before the next came. Faster runs announce the counts and the run's state only;
// the elements still say at every step which signals are lit.
constexpr int kSpokenStepMs = 500;
// How long the listener may still be hearing the last announcement when the next one is made
// (at most half a step): the next then waits that long in the screen reader's queue.
constexpr auto kOverlap = 400ms;
// How long the slider rests before its new pace is announced.
constexpr auto kPaceRest = 600ms;

// The translation context of the texts below.
struct Narration {
  Q_DECLARE_TR_FUNCTIONS(Narration)
};

QString Join(const QStringList& parts) { return parts.join(QStringLiteral(". ")); }

// Steps left until the stop check at the end of the current pass, this one included, with the
// sequencer about to perform `phase`.
int StepsToEndOfPass(int phase) {
  if (phase <= 1) return 2 - phase + 4;  // the prelude, then a whole pass
  if (phase <= 5) return 6 - phase;
  return 10 - phase;
}

}  // namespace

TNarrator::TNarrator(TForm1& form)
    : TComponent(&form),
      form_(form),
      owedTimer_(new vcl::TTimer(this)),
      countsItem_(new TAccessibleItem(&form, TAccessibleKind::Text)),
      runItem_(new TAccessibleItem(&form, TAccessibleKind::Status)) {
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    auto* element = new TAccessibleItem(&form, TAccessibleKind::Indicator);
    element->SetAccessibleDescription(SignalDescription(signal));
    QRect bounds;
    for (auto wire : GroupMembers(signal).wires) bounds |= (form.*wire)->BoundsRect();
    for (auto label : GroupMembers(signal).labels) bounds |= (form.*label)->BoundsRect();
    element->SetBounds(bounds);
    element->SetParent(&form);
    signalItems_[static_cast<std::size_t>(group)] = element;
  }
  // The counts read as one line beside the CPU block, where flat review meets them first.
  countsItem_->SetAccessibleDescription(
      Narration::tr("How many of the ten units the CPU and the object hold"));
  countsItem_->SetBounds(form.Panel1->BoundsRect().adjusted(0, form.Panel1->Height(), 0, 24));
  countsItem_->SetParent(&form);
  runItem_->SetAccessibleDescription(Narration::tr("The state of the run"));
  runItem_->SetParent(&form);

  owedTimer_->SetEnabled(false);
  owedTimer_->SetOnTimer([this](vcl::TObject*) {
    owedTimer_->SetEnabled(false);
    Speak(shown_, nullptr);
  });
  Reset();
}

void TNarrator::Reset() {
  owedTimer_->SetEnabled(false);
  shown_ = Read();
  shown_.run = rsIdle;
  spokenCpuCount_ = shown_.cpuCount;
  spokenRun_ = shown_.run;
  paceOwed_ = false;
  owedWaited_ = false;
  spokenPace_ = form_.TrackBar1->Position();
  busyUntil_ = {};
  lastAnnouncement_.clear();
  ShowElements();
}

QString TNarrator::SignalName(TSignalGroup group) { return QString::fromUtf8(kSignalNames[group]); }

QString TNarrator::SignalDescription(TSignalGroup group) const {
  // The members' hints, each once, in member order.
  QStringList hints;
  for (auto wire : GroupMembers(group).wires) {
    const QString hint = (form_.*wire)->Hint();
    if (!hint.isEmpty() && !hints.contains(hint)) hints << hint;
  }
  return hints.join(QLatin1Char(' '));
}

QString TNarrator::SignalText(TSignalGroup group) const {
  const int count = SignalCount(group);
  return (shown_.lit[group] ? Narration::tr("%1 on", nullptr, count)
                            : Narration::tr("%1 off", nullptr, count))
      .arg(SignalName(group));
}

QString TNarrator::CountsText() const {
  return Narration::tr("CPU %1, object %2").arg(shown_.cpuCount).arg(shown_.objectCount);
}

QString TNarrator::RunStateText(TRunState state) {
  switch (state) {
    case rsIdle:
      return Narration::tr("Idle");
    case rsStopPending:
      return Narration::tr("Stop noted: the next run stops after its first pass");
    case rsRunning:
      return Narration::tr("Running");
    case rsStopping:
      return Narration::tr("Stopping after this pass");
    case rsStopped:
      return Narration::tr("Stopped");
  }
  return {};
}

bool TNarrator::Listening() const { return TAccessibleItem::Listening() || bool(onAnnounce_); }

TNarrator::Clock::duration TNarrator::SpokenLength(const QString& text) {
  // Measured through Orca 43 and espeak-ng at Orca's default rate: about 50 ms a character, and
  // each letter of an abbreviation, spelled one by one, about 190 ms more, and a pause of 300 ms
  // after each sentence. Taken a little longer,
  // with a start, so that the estimate errs towards silence rather than towards a queue.
  int characters = 0, spelled = 0, capitals = 0, sentences = 0;
  for (const QChar c : text) {
    ++characters;
    if (c == QLatin1Char('.')) ++sentences;
    if (c.isUpper()) {
      ++capitals;
    } else {
      if (capitals >= 2) spelled += capitals;
      capitals = 0;
    }
  }
  if (capitals >= 2) spelled += capitals;
  return 150ms + characters * 55ms + spelled * 180ms + sentences * 300ms;
}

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

void TNarrator::ShowElements() {
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    TAccessibleItem* element = signalItems_[static_cast<std::size_t>(group)];
    element->SetChecked(shown_.lit[signal]);
    element->SetAccessibleName(SignalText(signal));
  }
  countsItem_->SetAccessibleName(CountsText());
  runItem_->SetAccessibleName(RunStateText(shown_.run));
}

void TNarrator::Update() {
  const TLessonState before = shown_;
  shown_ = Read();
  ShowElements();
  if (!Listening()) {
    spokenCpuCount_ = shown_.cpuCount;
    spokenRun_ = shown_.run;
    return;
  }
  Speak(shown_, &before);
}

void TNarrator::PaceChanged() {
  paceOwed_ = form_.TrackBar1->Position() != spokenPace_;
  paceChangedAt_ = now_();
  if (Listening()) Speak(shown_, nullptr);
}

TNarrator::Clock::duration TNarrator::TimeToRunEnd() const {
  const std::chrono::milliseconds period(form_.main->Interval());
  const int steps = StepsToEndOfPass(Phase);
  const int left = form_.main->RemainingTime();
  return (steps - 1) * period + (left >= 0 ? std::chrono::milliseconds(left) : period);
}

void TNarrator::Speak(const TLessonState& now, const TLessonState* before) {
  const Clock::time_point time = now_();
  const std::chrono::milliseconds period(form_.main->Interval());
  const bool running = now.run == rsRunning || now.run == rsStopping;
  const bool stepByStep = running && period.count() >= kSpokenStepMs;
  const Clock::duration overlap = std::min<Clock::duration>(kOverlap, period / 2);
  const bool runOwed = now.run != spokenRun_;
  // Faster, the counts wait for the run's end: told on the way, they would still be heard when
  // a Stop ends the run, and "Stopped" would come late.
  const bool countsOwed = now.cpuCount != spokenCpuCount_ && (stepByStep || !running);
  const bool paceRested = paceOwed_ && time - paceChangedAt_ >= kPaceRest;
  auto retryAt = [&](Clock::time_point when) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - time).count();
    owedTimer_->SetInterval(static_cast<int>(std::max<long long>(wait, 1)));
    owedTimer_->SetEnabled(true);
  };
  if (paceOwed_ && !paceRested) retryAt(paceChangedAt_ + kPaceRest);
  if (time + overlap < busyUntil_) {
    // The listener is still hearing the last announcement: this step's changes go unsaid. Owed
    // news is said once the listener is free; step by step, with the next step.
    if ((runOwed || countsOwed || paceOwed_) && !stepByStep) retryAt(busyUntil_ - overlap);
    return;
  }

  QStringList news;
  if (runOwed && now.run == rsStopped) {
    news << RunStateText(rsStopped) << Narration::tr("All signals off");
    if (countsOwed) news << CountsText();
  } else {
    QStringList lit, darkened;
    if (before && stepByStep) {
      int litCount = 0, darkenedCount = 0;
      for (int group = sgReady; group <= sgAckA; ++group) {
        const auto signal = static_cast<TSignalGroup>(group);
        if (before->lit[signal] == now.lit[signal]) continue;
        (now.lit[signal] ? lit : darkened) << SignalName(signal);
        (now.lit[signal] ? litCount : darkenedCount) += SignalCount(signal);
      }
      if (!lit.isEmpty()) news << Narration::tr("%1 on", nullptr, litCount).arg(lit.join(", "));
      if (!darkened.isEmpty()) {
        darkened =
            QStringList{Narration::tr("%1 off", nullptr, darkenedCount).arg(darkened.join(", "))};
      }
    }
    QStringList owed;
    if (countsOwed) owed << CountsText();
    if (runOwed) owed << RunStateText(now.run);
    if (paceRested) {
      owed << Narration::tr("%n milliseconds per step", nullptr, form_.TrackBar1->Position());
    }
    // The first of these that the listener can hear in time is said. Step by step, owed news
    // that would run into the next step waits for a step that brings less, unless it answers
    // the user (a Start, a Stop) or has waited once already; a darkening, which the next lighting
    // implies, is said only when nothing else is. Whatever is said during a run must have been
    // heard soon after the run could end: at the end of this pass, were Stop pressed now; at once
    // once it has been.
    const Clock::duration allowance =
        now.run == rsStopping ? overlap : std::max<Clock::duration>(period, 500ms);
    const QStringList told = news;  // this step's lightings
    std::vector<QStringList> choices;
    if (told.isEmpty() || owed.isEmpty()) {
      choices.push_back(told + owed);
    } else if (runOwed || owedWaited_) {
      choices = {told + owed, owed, told};
    } else {
      if (SpokenLength(Join(told + owed)) <= period + overlap) choices.push_back(told + owed);
      choices.push_back(told);
      choices.push_back(owed);
    }
    choices.push_back(darkened);
    news.clear();
    for (const QStringList& choice : choices) {
      if (choice.isEmpty()) continue;
      if (running && SpokenLength(Join(choice)) > TimeToRunEnd() + allowance) continue;
      news = choice;
      break;
    }
    // Owed news that gave way to a step once goes first the next time.
    owedWaited_ = !owed.isEmpty() && !news.endsWith(owed.last());
    if (!owed.isEmpty() && news.endsWith(owed.last())) {
      if (countsOwed) spokenCpuCount_ = now.cpuCount;
      if (runOwed) spokenRun_ = now.run;
      if (paceRested) {
        paceOwed_ = false;
        spokenPace_ = form_.TrackBar1->Position();
      }
    }
  }
  if (news.isEmpty()) return;
  if (runOwed && now.run == rsStopped) {
    spokenCpuCount_ = now.cpuCount;
    spokenRun_ = now.run;
  }
  busyUntil_ = std::max(time, busyUntil_) + SpokenLength(Join(news));
  Announce(Join(news));
}

void TNarrator::Announce(const QString& text) {
  lastAnnouncement_ = text;
  runItem_->Announce(text);
  if (onAnnounce_) onAnnounce_(text);
}
