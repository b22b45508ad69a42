// The lesson's accessible elements and their texts.
#include "lesson_elements.h"

#include <QCoreApplication>
#include <QStringList>
#include <iterator>

using vcl::TAccessibleItem;
using vcl::TAccessibleKind;

namespace {

// Each group's signal named as the diagram writes it; like the diagram's captions, these names
// are the same in every language. The CPU-bus group stands for three buses.
const char* const kSignalNames[] = {"Ready",  "DB, CB, AB", "KB",     "STB(b)",
                                    "ACK(b)", "KA",         "STB(a)", "ACK(a)"};
static_assert(std::size(kSignalNames) == sgAckA + 1);
// As speech says them. Synthesisers read an abbreviation that looks like a word as one ("ack",
// "ab"), and espeak-ng says a lone capital A as the article: so the letters stand apart, an A is
// joined to the letter after it ("AC") or ends a sentence of its own ("A."), where espeak-ng in
// English and in Russian spells both. Screen readers read no full stop at their default
// punctuation level. The strobe and the acknowledge go without their port's letter: the data
// line named just before says which port, and a pass takes four steps to say in full. The CPU's
// three buses are said as what they are, in the listener's language (SpokenSignalName), as their
// names spelled take longer than a step.
const char* const kSpokenNames[] = {"Ready", nullptr, "K B",   "S T B",
                                    "AC K",  "K A",   "S T B", "AC K"};
static_assert(std::size(kSpokenNames) == sgAckA + 1);

// The translation context of the texts.
struct Narration {
  Q_DECLARE_TR_FUNCTIONS(Narration)
};

}  // namespace

namespace lesson_text {

QString SignalName(TSignalGroup group) { return QString::fromUtf8(kSignalNames[group]); }

QString SpokenSignalName(TSignalGroup group) {
  if (group == sgCpuBus) return Narration::tr("buses");
  return QString::fromUtf8(kSpokenNames[group]);
}

int SignalCount(TSignalGroup group) { return group == sgCpuBus ? 3 : 1; }

QString SignalText(TSignalGroup group, bool lit) {
  const int count = SignalCount(group);
  return (lit ? Narration::tr("%1 on", nullptr, count) : Narration::tr("%1 off", nullptr, count))
      .arg(SignalName(group));
}

QString CountsText(int cpuCount, int objectCount) {
  return Narration::tr("CPU %1, object %2").arg(cpuCount).arg(objectCount);
}

QString RunStateText(TRunState state) {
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

}  // namespace lesson_text

TLessonElements::TLessonElements(TForm1& form)
    : form_(form),
      counts_(new TAccessibleItem(&form, TAccessibleKind::Text)),
      run_(new TAccessibleItem(&form, TAccessibleKind::Status)) {
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    auto* element = new TAccessibleItem(&form, TAccessibleKind::Indicator);
    element->SetAccessibleDescription(SignalDescription(signal));
    QRect bounds;
    for (auto wire : GroupMembers(signal).wires) bounds |= (form.*wire)->BoundsRect();
    for (auto label : GroupMembers(signal).labels) bounds |= (form.*label)->BoundsRect();
    element->SetBounds(bounds);
    element->SetParent(&form);
    signals_[static_cast<std::size_t>(group)] = element;
  }
  // The counts read as one line beside the CPU block, where flat review meets them first.
  counts_->SetAccessibleDescription(
      Narration::tr("How many of the ten units the CPU and the object hold"));
  counts_->SetBounds(form.Panel1->BoundsRect().adjusted(0, form.Panel1->Height(), 0, 24));
  counts_->SetParent(&form);
  run_->SetAccessibleDescription(Narration::tr("The state of the run"));
  run_->SetParent(&form);
}

QString TLessonElements::SignalDescription(TSignalGroup group) const {
  QStringList hints;
  for (auto wire : GroupMembers(group).wires) {
    const QString hint = (form_.*wire)->Hint();
    if (!hint.isEmpty() && !hints.contains(hint)) hints << hint;
  }
  return hints.join(QLatin1Char(' '));
}

void TLessonElements::Show(const TLessonState& now, const TLessonState* before) {
  // Only what changed is worded again: a step changes one to three signals.
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    if (before && before->lit[signal] == now.lit[signal]) continue;
    signals_[signal]->SetAccessibleName(lesson_text::SignalText(signal, now.lit[signal]));
  }
  if (!before || before->cpuCount != now.cpuCount) {
    counts_->SetAccessibleName(lesson_text::CountsText(now.cpuCount, now.objectCount));
  }
  if (!before || before->run != now.run) {
    run_->SetAccessibleName(lesson_text::RunStateText(now.run));
  }
}
