// The lesson as a screen reader tells it.
#include "narration.h"

#include <QCoreApplication>
#include <QStringList>
#include <iterator>

#include "transfer.h"

using vcl::TAccessibleItem;
using vcl::TAccessibleKind;

namespace {

// Each group's signal named as the diagram writes it; like the diagram's captions, these names
// are the same in every language.
const char* const kSignalNames[] = {"Ready",  "DB, CB, AB", "KB",     "STB(b)",
                                    "ACK(b)", "KA",         "STB(a)", "ACK(a)"};
static_assert(std::size(kSignalNames) == sgAckA + 1);

// The shortest step period at which each signal's change is announced. A listener cannot follow
// faster: each announcement cuts off the one before. Faster runs announce the counts and the
// run's state only; the elements still say at every step which signals are lit.
constexpr int kSpokenStepMs = 500;

TRunState g_shownState = rsIdle;
QString g_shownCpuCount;
QString g_shownObjectCount;

// The translation context of the texts below.
struct Narration {
  Q_DECLARE_TR_FUNCTIONS(Narration)
};

QString StateText(TRunState state) {
  switch (state) {
    case rsIdle:
      return Narration::tr("Idle");
    case rsRunning:
      return Narration::tr("Running");
    case rsStopping:
      return Narration::tr("Stopping at the end of this pass");
    case rsStopped:
      return Narration::tr("Stopped");
  }
  return {};
}

TRunState CurrentRunState() {
  if (Running) return StopRequested ? rsStopping : rsRunning;
  return g_shownState == rsIdle ? rsIdle : rsStopped;
}

bool IsLit(const TForm1& form, TSignalGroup group) {
  return (form.*GroupMembers(group).wires.front())->Pen().Color() == vcl::clYellow;
}

// The group's members' hints, each once, in member order: what the signal does.
QString GroupDescription(const TForm1& form, TSignalGroup group) {
  QStringList hints;
  for (auto wire : GroupMembers(group).wires) {
    const QString hint = (form.*wire)->Hint();
    if (!hint.isEmpty() && !hints.contains(hint)) hints << hint;
  }
  return hints.join(QLatin1Char(' '));
}

QRect GroupBounds(const TForm1& form, TSignalGroup group) {
  QRect bounds;
  for (auto wire : GroupMembers(group).wires) bounds |= (form.*wire)->BoundsRect();
  for (auto label : GroupMembers(group).labels) bounds |= (form.*label)->BoundsRect();
  return bounds;
}

}  // namespace

void CreateNarration(TForm1& form) {
  for (int group = sgReady; group <= sgAckA; ++group) {
    const auto signal = static_cast<TSignalGroup>(group);
    auto* element = new TAccessibleItem(&form, TAccessibleKind::Indicator);
    element->SetAccessibleName(QString::fromUtf8(kSignalNames[group]));
    element->SetAccessibleDescription(GroupDescription(form, signal));
    element->SetBounds(GroupBounds(form, signal));
    element->SetParent(&form);
    form.SignalElements[static_cast<std::size_t>(group)] = element;
  }
  form.RunState = new TAccessibleItem(&form, TAccessibleKind::Status);
  form.RunState->SetAccessibleDescription(Narration::tr("The state of the run"));
  form.RunState->SetParent(&form);
  form.Announcer = new TAccessibleItem(&form, TAccessibleKind::Announcer);
  form.Announcer->SetParent(&form);

  g_shownState = rsIdle;
  g_shownCpuCount.clear();
  g_shownObjectCount.clear();
  form.RunState->SetAccessibleName(StateText(g_shownState));
}

void Narrate(TForm1& form) {
  QStringList lit;
  QStringList darkened;
  for (int group = sgReady; group <= sgAckA; ++group) {
    TAccessibleItem* element = form.SignalElements[static_cast<std::size_t>(group)];
    const bool on = IsLit(form, static_cast<TSignalGroup>(group));
    if (element->Checked() == on) continue;
    element->SetChecked(on);
    (on ? lit : darkened) << element->AccessibleName();
  }
  const bool countsChanged =
      form.Edit1->Text() != g_shownCpuCount || form.Edit2->Text() != g_shownObjectCount;
  g_shownCpuCount = form.Edit1->Text();
  g_shownObjectCount = form.Edit2->Text();
  const TRunState state = CurrentRunState();
  const bool stateChanged = state != g_shownState;
  g_shownState = state;
  if (stateChanged) form.RunState->SetAccessibleName(StateText(state));

  if (!TAccessibleItem::Listening()) return;
  QStringList news;
  if (stateChanged && state == rsStopped) {
    news << StateText(state) << Narration::tr("All signals off");
  } else if (form.main->Interval() >= kSpokenStepMs) {
    if (!lit.isEmpty())
      news << Narration::tr("%1 on", nullptr, static_cast<int>(lit.size())).arg(lit.join(", "));
    if (!darkened.isEmpty()) {
      news << Narration::tr("%1 off", nullptr, static_cast<int>(darkened.size()))
                  .arg(darkened.join(", "));
    }
  }
  if (countsChanged) {
    news << Narration::tr("CPU %1, object %2").arg(g_shownCpuCount, g_shownObjectCount);
  }
  if (stateChanged && state != rsStopped) news << StateText(state);
  if (!news.isEmpty()) form.Announcer->Announce(news.join(QStringLiteral(". ")));
}
