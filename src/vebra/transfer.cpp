// Signal groups and the transfer sequencer.
#include "transfer.h"

#include <iterator>

// Each call of StepTransfer performs the phase held in Phase, paints signal groups through
// PaintGroup and chooses the next phase, so a run's progress lives in these variables between
// ticks. Output passes (phases 2 to 5) take units off the CPU side until none is left, then input
// passes (6 to 9) bring them back, and the two alternate until a Stop is honoured. Painting and
// counts go through Form1, which must point to a form with its controls built before any of this
// runs.
std::uint16_t Phase = 0;
std::uint16_t CpuCount = 0;
bool Running = false;
bool StopRequested = false;

namespace {
// Whether each group was last painted clLit, by TSignalGroup.
bool groupLit[sgAckA + 1] = {};

using Wire = TShape* TForm1::*;
using Label = TLabel* TForm1::*;

// Pointers to members, not to controls: the tables need no form to exist, and PaintGroup resolves
// them against Form1 at each painting.
const Wire kReadyWires[] = {&TForm1::Shape4};
const Label kReadyLabels[] = {&TForm1::Label12};
// The data, control and address buses with their branches, and the decoder's output to CS.
const Wire kCpuBusWires[] = {&TForm1::Shape2,  &TForm1::Shape5,  &TForm1::Shape8,
                             &TForm1::Shape10, &TForm1::Shape11, &TForm1::Shape12,
                             &TForm1::Shape13, &TForm1::Shape14, &TForm1::Shape15,
                             &TForm1::Shape16, &TForm1::Shape17, &TForm1::Shape18};
const Label kCpuBusLabels[] = {&TForm1::Label5,  &TForm1::Label6,  &TForm1::Label11,
                               &TForm1::Label16, &TForm1::Label19, &TForm1::Label20,
                               &TForm1::Label23, &TForm1::Label24, &TForm1::Label26,
                               &TForm1::Label60, &TForm1::Label64, &TForm1::Label66};
const Wire kKBWires[] = {&TForm1::Shape1};
const Label kKBLabels[] = {&TForm1::Label8};
const Wire kStbBWires[] = {&TForm1::Shape9};
const Label kStbBLabels[] = {&TForm1::Label10};
const Wire kAckBWires[] = {&TForm1::Shape34};
const Label kAckBLabels[] = {&TForm1::Label31};
const Wire kKAWires[] = {&TForm1::Shape41};
const Label kKALabels[] = {&TForm1::Label77};
const Wire kStbAWires[] = {&TForm1::Shape3};
const Label kStbALabels[] = {&TForm1::Label32};
const Wire kAckAWires[] = {&TForm1::Shape19};
const Label kAckALabels[] = {&TForm1::Label28};

// Indexed by TSignalGroup.
const TSignalGroupMembers kGroups[] = {
    {kReadyWires, kReadyLabels}, {kCpuBusWires, kCpuBusLabels}, {kKBWires, kKBLabels},
    {kStbBWires, kStbBLabels},   {kAckBWires, kAckBLabels},     {kKAWires, kKALabels},
    {kStbAWires, kStbALabels},   {kAckAWires, kAckALabels},
};
// Catches a group added to the enumeration without a row here; it checks the number of rows, not
// their order.
static_assert(std::size(kGroups) == sgAckA + 1);

}  // namespace

const TSignalGroupMembers& GroupMembers(TSignalGroup group) { return kGroups[group]; }

bool GroupLit(TSignalGroup group) { return groupLit[group]; }

void PaintGroup(TSignalGroup group, TColor color) {
  const TSignalGroupMembers& members = kGroups[group];
  groupLit[group] = color == clLit;
  for (Wire wire : members.wires) (Form1->*wire)->Pen().SetColor(color);
  for (Label label : members.labels) (Form1->*label)->Font().SetColor(color);
  for (Wire wire : members.wires) (Form1->*wire)->Repaint();
  for (Label label : members.labels) (Form1->*label)->Repaint();
}

void PaintAllGroups(TColor color) {
  for (int group = sgReady; group <= sgAckA; ++group) {
    PaintGroup(static_cast<TSignalGroup>(group), color);
  }
}

void ShowCounts() {
  Form1->Edit1->SetText(vcl::IntToStr(CpuCount));
  Form1->Edit2->SetText(vcl::IntToStr(TotalCount - static_cast<int>(CpuCount)));
}

void InitTransfer() {
  PaintAllGroups(clDark);
  CpuCount = TotalCount;
  ShowCounts();
}

void ResetTransfer() {
  Phase = 0;
  Running = false;
  StopRequested = false;
  Form1->main->SetEnabled(false);
  InitTransfer();
}

void StartTransfer() {
  // NextPhaseKey calls this at every key press and relies on this return: without it each press
  // would begin again at phase 0.
  if (Running) return;
  Running = true;
  // CpuCount is kept from the run before: one stopped during input with 4 units goes on with an
  // output pass, to 3.
  Phase = 0;
  Form1->main->SetEnabled(true);
}

// Running is not consulted, so a Stop pressed while idle stays pending and ends the next run after
// its first pass.
void RequestStop() { StopRequested = true; }

namespace {
// At the end of a pass: a pending Stop darkens everything and ends the run.
void StopCheck() {
  if (!StopRequested) return;
  // The passes darken only their own three groups; sgReady and sgCpuBus stay lit until this.
  PaintAllGroups(clDark);
  Running = false;
  StopRequested = false;
  Form1->main->SetEnabled(false);
}
}  // namespace

void StepTransfer() {
  switch (Phase) {
    case 0:  // prelude: the object is ready
      PaintGroup(sgReady, clLit);
      Phase = 1;
      break;
    case 1:  // prelude: the CPU's buses; with nothing on the CPU side the run begins with input
      PaintGroup(sgCpuBus, clLit);
      Phase = CpuCount == 0 ? 6 : 2;
      break;
    case 2:  // output pass through port B
      PaintGroup(sgKB, clLit);
      Phase = 3;
      break;
    case 3:
      PaintGroup(sgStbB, clLit);
      Phase = 4;
      break;
    case 4:
      PaintGroup(sgAckB, clLit);
      // At least 1 here, since phase 2 is entered only with units on the CPU side; from 0 the
      // unsigned count would wrap to 65535.
      CpuCount = static_cast<std::uint16_t>(CpuCount - 1);
      ShowCounts();
      Phase = 5;
      break;
    case 5:
      PaintGroup(sgKB, clDark);
      PaintGroup(sgStbB, clDark);
      PaintGroup(sgAckB, clDark);
      Phase = CpuCount != 0 ? 2 : 6;
      StopCheck();
      break;
    case 6:  // input pass through port A
      PaintGroup(sgKA, clLit);
      Phase = 7;
      break;
    case 7:
      PaintGroup(sgStbA, clLit);
      Phase = 8;
      break;
    case 8:
      PaintGroup(sgAckA, clLit);
      CpuCount = static_cast<std::uint16_t>(CpuCount + 1);
      ShowCounts();
      Phase = 9;
      break;
    case 9:
      PaintGroup(sgKA, clDark);
      PaintGroup(sgStbA, clDark);
      PaintGroup(sgAckA, clDark);
      // Tested after phase 8 has added its unit: 9 becomes 10 and output follows, while 4 becomes
      // 5 and input goes on.
      Phase = CpuCount == TotalCount ? 2 : 6;
      StopCheck();
      break;
    default:
      break;
  }
}
