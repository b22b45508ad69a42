// What a screen reader is told of the lesson: each signal of the diagram as an element that says
// whether it is lit, the run's state, and a spoken account of every change ("KB on", "CPU 9,
// object 1", "Stopped"). It reads the window after each event that the lesson handles (the
// groups' colours, the displays, the sequencer's flags), so the transfer model knows nothing of it.
#pragma once

#include "unit1.h"

// The run as a listener hears of it.
enum TRunState {
  rsIdle,      // no run since the program started
  rsRunning,   // a run is in progress
  rsStopping,  // Stop was pressed: the run ends with the current pass
  rsStopped,   // the last run has ended
};

// Creates the signal elements, the run state and the announcer of `form`. Runs once, after the
// controls exist and their hints are set.
void CreateNarration(TForm1& form);

// Brings the elements up to date with the window and, while a screen reader listens, announces
// in one sentence what changed since the last call: the signals that lit or went dark (only at
// 500 ms per step or slower, which a listener can follow), the counts, the run's state. Cheap
// when nothing listens.
void Narrate(TForm1& form);
