// The lesson as assistive technology reads it in the window: an element for each signal of the
// diagram, saying whether it is lit and what it does; the counts; the run's state, which also
// carries the announcements. And the texts these say, for any presenter.
#pragma once

#include <QString>
#include <array>

#include "transfer.h"
#include "vcl/accessible.h"

// The run as a listener hears of it.
enum TRunState {
  rsIdle,         // no run since the program started
  rsStopPending,  // idle, and Stop was pressed: the next run stops after its first pass
  rsRunning,      // a run is in progress
  rsStopping,     // Stop was pressed: the run ends with the current pass
  rsStopped,      // the last run has ended
};

// The lesson at one moment, as the elements show it.
struct TLessonState {
  std::array<bool, sgAckA + 1> lit{};  // by TSignalGroup
  int cpuCount = 0;
  int objectCount = 0;
  TRunState run = rsIdle;
};

namespace lesson_text {
// The signal named as the diagram writes it ("STB(b)"), the same in every language.
QString SignalName(TSignalGroup group);
// The signal named as announcements say it, its abbreviations letter by letter and without
// brackets or port ("S T B"), so that speech synthesisers spell them and read out no punctuation.
QString SpokenSignalName(TSignalGroup group);
// How many signals the group stands for (the CPU-bus group: three buses).
int SignalCount(TSignalGroup group);
// The signal and its state in words ("STB(b) off").
QString SignalText(TSignalGroup group, bool lit);
QString CountsText(int cpuCount, int objectCount);
QString RunStateText(TRunState state);
}  // namespace lesson_text

class TLessonElements {
 public:
  // Creates the elements among `form`'s accessible items, owned by the form. Runs once, after
  // the controls exist and their hints are set.
  explicit TLessonElements(TForm1& form);

  // Brings the elements up to `now`: all of them, or only what differs from `before`. A name is
  // set only where it changes, and raises the change for a listening screen reader.
  void Show(const TLessonState& now, const TLessonState* before);

  // What the signal does and between which blocks it runs: its wires' hints, each once.
  QString SignalDescription(TSignalGroup group) const;

  vcl::TAccessibleItem* Signal(TSignalGroup group) const { return signals_[group]; }
  vcl::TAccessibleItem* Counts() const { return counts_; }
  // The status line: the run's state, and the announcements as its news.
  vcl::TAccessibleItem* RunState() const { return run_; }

 private:
  TForm1& form_;
  std::array<vcl::TAccessibleItem*, sgAckA + 1> signals_{};
  vcl::TAccessibleItem* counts_;
  vcl::TAccessibleItem* run_;
};
