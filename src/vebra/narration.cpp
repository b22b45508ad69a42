// The lesson as a listener hears it, paced to what a listener can hear.
//
// Screen readers queue speech: an announcement made while the last one is still being spoken
// waits for it, and a queue that grows puts the speech ever further behind the diagram. So the
// narrator keeps its own estimate of when the listener will have heard the last announcement to
// its end, and until then says nothing new. What the listener has not heard yet (a signal lit
// since, the counts, the run's state, the pace) is told once the listener is free, as it is by
// then, so that nothing told is out of date; a signal that went dark meanwhile is past news.
// During a run nothing is started that would still be heard when "Stopped" is due.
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

// The shortest step period at which signals and counts are told during a run: faster, a listener
// would hear each one only once it was out of date. Faster runs tell the run's state only, and
// the counts at its end; the elements still say at every step which signals are lit.
constexpr int kSpokenStepMs = 500;
// The pause a screen reader leaves between two announcements (Orca 43 with espeak-ng: 0.30 to
// 0.37 s from the end of one to the sound of the next).
constexpr auto kGap = 350ms;
// How long before the listener is free the next announcement is made, so that the voice goes
// on without a pause of the program's own; the next waits that long in the screen reader's queue.
constexpr auto kLead = 150ms;
// How long after the run's end "Stopped" may start to be heard, less than the step period (at
// least half a second) by a margin for the screen reader's own handling.
constexpr auto kEndMargin = 150ms;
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
  owedTimer_->SetOnTimer([this](vcl::TObject*) { SpeakOwed(); });
  Reset();
}

void TNarrator::Reset() {
  owedTimer_->SetEnabled(false);
  owedDue_.reset();
  shownPhase_ = Phase;
  countdownAt_ = now_();
  countdownPeriod_ = form_.main->Interval();
  shown_ = Read();
  shown_.run = rsIdle;
  spokenLit_ = shown_.lit;
  spokenCpuCount_ = shown_.cpuCount;
  spokenRun_ = shown_.run;
  paceOwed_ = false;
  spokenPace_ = form_.TrackBar1->Position();
  busyUntil_ = {};
  lastAnnouncement_.clear();
  ShowElements(nullptr);
}

QString TNarrator::SignalName(TSignalGroup group) { return QString::fromUtf8(kSignalNames[group]); }

QString TNarrator::SpokenSignalName(TSignalGroup group) {
  // Screen readers read brackets out at their default punctuation level ("STB left paren b
  // right paren"), which takes longer than the rest of the announcement.
  QString name = SignalName(group);
  return name.replace(QLatin1Char('('), QLatin1Char(' ')).remove(QLatin1Char(')'));
}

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
      return Narration::tr("Stop noted. The next run stops after its first pass");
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
  // Fitted to espeak-ng at Orca 43's default rate over this program's announcements in English
  // and Russian: 150 ms, then 65 ms a character, 180 ms more for each letter of an abbreviation
  // (spelled one by one), 300 ms for each pause between sentences and 100 ms for each number
  // (said as words). It errs towards the longer, by 0.1 to 0.5 s on short texts, so that the
  // listener is left a moment of silence rather than a queue.
  int characters = 0, spelled = 0, capitals = 0, pauses = 0, numbers = 0;
  bool inNumber = false;
  for (const QChar c : text) {
    ++characters;
    if (c == QLatin1Char('.')) ++pauses;
    if (c.isDigit() && !inNumber) ++numbers;
    inNumber = c.isDigit();
    if (c.isUpper()) {
      ++capitals;
    } else {
      if (capitals >= 2) spelled += capitals;
      capitals = 0;
    }
  }
  if (capitals >= 2) spelled += capitals;
  return 150ms + characters * 65ms + spelled * 180ms + pauses * 300ms + numbers * 100ms;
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

void TNarrator::ShowElements(const TLessonState* before) {
  // Only what changed is worded again: a step changes one to three signals.
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    if (before && before->lit[signal] == shown_.lit[signal]) continue;
    TAccessibleItem* element = signalItems_[static_cast<std::size_t>(group)];
    element->SetChecked(shown_.lit[signal]);
    element->SetAccessibleName(SignalText(signal));
  }
  if (!before || before->cpuCount != shown_.cpuCount) {
    countsItem_->SetAccessibleName(CountsText());
  }
  if (!before || before->run != shown_.run) runItem_->SetAccessibleName(RunStateText(shown_.run));
  if (onShown_) onShown_();
}

void TNarrator::Update() {
  const TLessonState before = shown_;
  const bool wasRunning = before.run == rsRunning || before.run == rsStopping;
  shown_ = Read();
  // A step was taken, or the run began: the step timer counts down afresh.
  if (Phase != shownPhase_ || (!wasRunning && Running)) countdownAt_ = now_();
  shownPhase_ = Phase;
  ShowElements(&before);
  if (!Listening()) {
    spokenLit_ = shown_.lit;
    spokenCpuCount_ = shown_.cpuCount;
    spokenRun_ = shown_.run;
    return;
  }
  Speak();
}

void TNarrator::PaceChanged() {
  paceOwed_ = form_.TrackBar1->Position() != spokenPace_;
  paceChangedAt_ = now_();
  // A new period restarts the step timer's countdown.
  if (form_.main->Interval() != countdownPeriod_) countdownAt_ = paceChangedAt_;
  countdownPeriod_ = form_.main->Interval();
  if (onShown_) onShown_();
  if (Listening()) Speak();
}

TNarrator::Clock::duration TNarrator::TimeToRunEnd(Clock::time_point time) const {
  const std::chrono::milliseconds period(form_.main->Interval());
  const Clock::duration toNextStep = std::max<Clock::duration>(countdownAt_ + period - time, {});
  return (StepsToEndOfPass(Phase) - 1) * period + toNextStep;
}

void TNarrator::SpeakOwed() {
  owedTimer_->SetEnabled(false);
  owedDue_.reset();
  Speak();
}

void TNarrator::Speak() {
  const TLessonState& now = shown_;
  const Clock::time_point time = now_();
  const std::chrono::milliseconds period(form_.main->Interval());
  const bool running = now.run == rsRunning || now.run == rsStopping;
  const bool stepByStep = !running || period.count() >= kSpokenStepMs;

  // What the listener has not heard: signals lit since, signals darkened since they were told lit,
  // the counts, the run's state and the pace. A signal that went dark unheard is past news; a
  // darkening is told only with nothing else to tell, and the next lighting implies it anyway.
  QStringList lit, darkened;
  std::vector<int> litCounts;
  int darkenedCount = 0;
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    if (now.lit[signal] == spokenLit_[signal]) continue;
    if (now.lit[signal]) {
      lit << SpokenSignalName(signal);
      litCounts.push_back(SignalCount(signal));
    } else {
      darkened << SpokenSignalName(signal);
      darkenedCount += SignalCount(signal);
    }
  }
  const bool runOwed = now.run != spokenRun_;
  const bool countsOwed = now.cpuCount != spokenCpuCount_ && stepByStep;
  const bool paceRested = paceOwed_ && time - paceChangedAt_ >= kPaceRest;
  const bool signalsOwed = stepByStep && !lit.isEmpty();

  auto retryAt = [&](Clock::time_point when) {
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(when - time).count();
    owedTimer_->SetInterval(static_cast<int>(std::max<long long>(wait, 1)));
    owedTimer_->SetEnabled(true);
    owedDue_ = std::max(when, time);
  };
  if (paceOwed_ && !paceRested) retryAt(paceChangedAt_ + kPaceRest);
  if (time + kLead < busyUntil_) {
    // The listener is still hearing the last announcement; what is owed then is told once the
    // listener is free, as it is by then.
    if (runOwed || countsOwed || paceRested || signalsOwed) retryAt(busyUntil_ - kLead);
    return;
  }

  // Each piece of news, in the order of its worth to the listener, with what the listener then
  // knows.
  struct Piece {
    QString text;
    std::function<void()> heard;
    // Pieces of one choice tell the same news at different lengths: at most one is said.
    int choice = 0;
    // Said even where it could still be heard at the run's end.
    bool always = false;
  };
  std::vector<Piece> pieces;
  if (runOwed && now.run == rsStopped) {
    // The run's end says it all: every signal is off.
    QStringList end{RunStateText(rsStopped), Narration::tr("All signals off")};
    if (now.cpuCount != spokenCpuCount_) end << CountsText();
    pieces.push_back({Join(end), [this, &now] {
                        spokenLit_ = now.lit;
                        spokenCpuCount_ = now.cpuCount;
                        spokenRun_ = now.run;
                      }});
  } else {
    // Start is always answered: the run it starts cannot end before its first pass, and a Stop
    // pressed at once through the keyboard silences the screen reader anyway.
    if (runOwed) {
      pieces.push_back(
          {RunStateText(now.run), [this, &now] { spokenRun_ = now.run; }, 0, now.run == rsRunning});
    }
    // The signals lit since the listener last heard of them, in the order they light; where all
    // of them take too long, the latest, which imply the earlier.
    for (qsizetype first = 0; signalsOwed && first < lit.size(); ++first) {
      int count = 0;
      for (auto c = litCounts.begin() + first; c != litCounts.end(); ++c) count += *c;
      pieces.push_back({Narration::tr("%1 on", nullptr, count).arg(lit.mid(first).join(", ")),
                        [this, &now] {
                          for (std::size_t g = 0; g < now.lit.size(); ++g) {
                            spokenLit_[g] = spokenLit_[g] || now.lit[g];
                          }
                        },
                        1});
    }
    if (countsOwed) {
      pieces.push_back({CountsText(), [this, &now] { spokenCpuCount_ = now.cpuCount; }});
    }
    if (paceRested) {
      pieces.push_back(
          {Narration::tr("%n milliseconds per step", nullptr, form_.TrackBar1->Position()), [this] {
             paceOwed_ = false;
             spokenPace_ = form_.TrackBar1->Position();
           }});
    }
    if (pieces.empty() && stepByStep && !darkened.isEmpty()) {
      pieces.push_back(
          {Narration::tr("%1 off", nullptr, darkenedCount).arg(darkened.join(", ")), [] {}});
    }
  }

  // As many pieces as the listener can hear in time: during a run, all of it heard before the
  // run could end (at the end of this pass, were Stop pressed now) and "Stopped" then be heard
  // within a step; and more than one piece only if they are heard before the next step.
  const Clock::duration runEnd =
      running ? TimeToRunEnd(time) + std::max<Clock::duration>(period, 500ms) - kEndMargin
              : Clock::duration::max();
  // What is said now waits that long in the screen reader's queue.
  const Clock::duration waiting = std::max<Clock::duration>(busyUntil_ - time, {});
  QStringList told;
  std::vector<const Piece*> said;
  for (const Piece& piece : pieces) {
    const bool chosen = piece.choice != 0 && std::any_of(said.begin(), said.end(), [&](auto* p) {
                          return p->choice == piece.choice;
                        });
    if (chosen) continue;
    QStringList more = told;
    more << piece.text;
    const Clock::duration length = waiting + SpokenLength(Join(more)) + kGap;
    if (length > runEnd && !piece.always) continue;
    if (!told.isEmpty() && length > std::max<Clock::duration>(period, 500ms)) break;
    told = more;
    said.push_back(&piece);
  }
  // Whatever went dark is past news now, told or not.
  for (std::size_t g = 0; g < now.lit.size(); ++g) spokenLit_[g] = spokenLit_[g] && now.lit[g];
  if (told.isEmpty()) return;
  for (const Piece* piece : said) piece->heard();
  const QString text = Join(told);
  busyUntil_ = std::max(time, busyUntil_) + SpokenLength(text) + kGap;
  Announce(text);
}

void TNarrator::Announce(const QString& text) {
  lastAnnouncement_ = text;
  runItem_->Announce(text);
  if (onAnnounce_) onAnnounce_(text);
}
