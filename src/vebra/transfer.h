// The transfer model: the eight signal groups of the diagram and the ten-phase sequencer that
// lights and darkens them, keeps the counts and honours Start and Stop. It reaches the window
// only through Form1's wires and labels (colour, redraw), the two displays' text and the step
// timer's Enabled.
#pragma once

#include <cstdint>
#include <span>

#include "unit1.h"

enum TSignalGroup { sgReady, sgCpuBus, sgKB, sgStbB, sgAckB, sgKA, sgStbA, sgAckA };

// The members of one group, named by control, in table order.
struct TSignalGroupMembers {
  std::span<TShape * TForm1::*const> wires;
  std::span<TLabel * TForm1::*const> labels;
};
const TSignalGroupMembers& GroupMembers(TSignalGroup group);

// A group's colour while its signal is active (lit), and while it is idle (dark).
constexpr TColor clLit = vcl::clYellow;
constexpr TColor clDark = vcl::clBlack;
// Whether the group's signal is active: the last PaintGroup of it painted it clLit. The model
// records it as it paints, so that whoever tells of the lesson reads it here, not from the wires.
bool GroupLit(TSignalGroup group);

// Sets the pen colour of every member wire, then the font colour of every member label, then
// redraws every member at once, wires first, so the colours are on the screen on return.
void PaintGroup(TSignalGroup group, TColor color);
// PaintGroup for all eight groups in enumeration order.
void PaintAllGroups(TColor color);

// The sequencer's state, one instance for the program.
extern std::uint16_t Phase;     // the phase to perform at the next tick, 0 to 9
extern std::uint16_t CpuCount;  // units on the CPU side
extern bool Running;            // a run is in progress
extern bool StopRequested;      // Stop was pressed and has not been honoured yet
constexpr int TotalCount = 10;  // units in the system

// All groups black, ten units on the CPU side, the displays showing it. Runs once from FormCreate.
void InitTransfer();
// The sequencer as the program starts it: the state at load (phase 0, neither running nor a Stop
// pending, the step timer off), then InitTransfer. For a window that starts over, as tests do.
void ResetTransfer();
// Writes CpuCount and TotalCount - CpuCount to the two displays.
void ShowCounts();
// Start: ignored while running; otherwise begins a run at phase 0 and enables the step timer.
void StartTransfer();
// Stop: remembered until the end of the current or next pass.
void RequestStop();
// One tick: performs the current phase and sets the next.
void StepTransfer();
