// The transfer model: the signal groups and the ten-phase sequencer, driven tick by tick through
// the main window's handlers, observed through the controls they change.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <random>
#include <string>

#include "support/main_window.h"
#include "support/pixels.h"

using testing_support::MainWindow;
using testing_support::ResetToStartUp;
using testing_support::Snapshot;
using testing_support::Uncovered;

namespace {

const char* const kGroupCodes[] = {"R", "C", "KB", "SB", "AB", "KA", "SA", "AA"};

// The yellow groups, as their codes in enumeration order ("R C KB"). A group whose members
// disagree is reported as "mixed:CODE".
std::string YellowGroups() {
  TForm1& form = MainWindow();
  std::string out;
  for (int g = sgReady; g <= sgAckA; ++g) {
    const TSignalGroupMembers& members = GroupMembers(static_cast<TSignalGroup>(g));
    int yellow = 0, total = 0;
    for (auto wire : members.wires) {
      ++total;
      yellow += (form.*wire)->Pen().Color() == vcl::clYellow;
    }
    for (auto label : members.labels) {
      ++total;
      yellow += (form.*label)->Font().Color() == vcl::clYellow;
    }
    if (yellow == 0) continue;
    if (!out.empty()) out += ' ';
    out += (yellow == total ? "" : "mixed:") + std::string(kGroupCodes[g]);
  }
  return out;
}

void Tick() { MainWindow().mainTimer(MainWindow().main); }
void Start() { MainWindow().Button1Click(MainWindow().Button1); }
void Stop() { MainWindow().Button2Click(MainWindow().Button2); }

class Sequencer : public ::testing::Test {
 protected:
  void SetUp() override { ResetToStartUp(); }
  void TearDown() override { ResetToStartUp(); }
  TForm1& form = MainWindow();
};

struct TraceRow {
  int tick;
  int phasePerformed;
  const char* yellow;
  const char* cpu;
  const char* object;
  int phaseAfter;
};

// Every tick of a run from the state start-up leaves, through ten output and ten input passes.
const TraceRow kTrace[] = {
    {1, 0, "R", "10", "0", 1},
    {2, 1, "R C", "10", "0", 2},
    {3, 2, "R C KB", "10", "0", 3},
    {4, 3, "R C KB SB", "10", "0", 4},
    {5, 4, "R C KB SB AB", "9", "1", 5},
    {6, 5, "R C", "9", "1", 2},
    {7, 2, "R C KB", "9", "1", 3},
    {8, 3, "R C KB SB", "9", "1", 4},
    {9, 4, "R C KB SB AB", "8", "2", 5},
    {10, 5, "R C", "8", "2", 2},
    {11, 2, "R C KB", "8", "2", 3},
    {12, 3, "R C KB SB", "8", "2", 4},
    {13, 4, "R C KB SB AB", "7", "3", 5},
    {14, 5, "R C", "7", "3", 2},
    {15, 2, "R C KB", "7", "3", 3},
    {16, 3, "R C KB SB", "7", "3", 4},
    {17, 4, "R C KB SB AB", "6", "4", 5},
    {18, 5, "R C", "6", "4", 2},
    {19, 2, "R C KB", "6", "4", 3},
    {20, 3, "R C KB SB", "6", "4", 4},
    {21, 4, "R C KB SB AB", "5", "5", 5},
    {22, 5, "R C", "5", "5", 2},
    {23, 2, "R C KB", "5", "5", 3},
    {24, 3, "R C KB SB", "5", "5", 4},
    {25, 4, "R C KB SB AB", "4", "6", 5},
    {26, 5, "R C", "4", "6", 2},
    {27, 2, "R C KB", "4", "6", 3},
    {28, 3, "R C KB SB", "4", "6", 4},
    {29, 4, "R C KB SB AB", "3", "7", 5},
    {30, 5, "R C", "3", "7", 2},
    {31, 2, "R C KB", "3", "7", 3},
    {32, 3, "R C KB SB", "3", "7", 4},
    {33, 4, "R C KB SB AB", "2", "8", 5},
    {34, 5, "R C", "2", "8", 2},
    {35, 2, "R C KB", "2", "8", 3},
    {36, 3, "R C KB SB", "2", "8", 4},
    {37, 4, "R C KB SB AB", "1", "9", 5},
    {38, 5, "R C", "1", "9", 2},
    {39, 2, "R C KB", "1", "9", 3},
    {40, 3, "R C KB SB", "1", "9", 4},
    {41, 4, "R C KB SB AB", "0", "10", 5},
    {42, 5, "R C", "0", "10", 6},
    {43, 6, "R C KA", "0", "10", 7},
    {44, 7, "R C KA SA", "0", "10", 8},
    {45, 8, "R C KA SA AA", "1", "9", 9},
    {46, 9, "R C", "1", "9", 6},
    {47, 6, "R C KA", "1", "9", 7},
    {48, 7, "R C KA SA", "1", "9", 8},
    {49, 8, "R C KA SA AA", "2", "8", 9},
    {50, 9, "R C", "2", "8", 6},
    {51, 6, "R C KA", "2", "8", 7},
    {52, 7, "R C KA SA", "2", "8", 8},
    {53, 8, "R C KA SA AA", "3", "7", 9},
    {54, 9, "R C", "3", "7", 6},
    {55, 6, "R C KA", "3", "7", 7},
    {56, 7, "R C KA SA", "3", "7", 8},
    {57, 8, "R C KA SA AA", "4", "6", 9},
    {58, 9, "R C", "4", "6", 6},
    {59, 6, "R C KA", "4", "6", 7},
    {60, 7, "R C KA SA", "4", "6", 8},
    {61, 8, "R C KA SA AA", "5", "5", 9},
    {62, 9, "R C", "5", "5", 6},
    {63, 6, "R C KA", "5", "5", 7},
    {64, 7, "R C KA SA", "5", "5", 8},
    {65, 8, "R C KA SA AA", "6", "4", 9},
    {66, 9, "R C", "6", "4", 6},
    {67, 6, "R C KA", "6", "4", 7},
    {68, 7, "R C KA SA", "6", "4", 8},
    {69, 8, "R C KA SA AA", "7", "3", 9},
    {70, 9, "R C", "7", "3", 6},
    {71, 6, "R C KA", "7", "3", 7},
    {72, 7, "R C KA SA", "7", "3", 8},
    {73, 8, "R C KA SA AA", "8", "2", 9},
    {74, 9, "R C", "8", "2", 6},
    {75, 6, "R C KA", "8", "2", 7},
    {76, 7, "R C KA SA", "8", "2", 8},
    {77, 8, "R C KA SA AA", "9", "1", 9},
    {78, 9, "R C", "9", "1", 6},
    {79, 6, "R C KA", "9", "1", 7},
    {80, 7, "R C KA SA", "9", "1", 8},
    {81, 8, "R C KA SA AA", "10", "0", 9},
    {82, 9, "R C", "10", "0", 2},
    {83, 2, "R C KB", "10", "0", 3},
};

}  // namespace

TEST_F(Sequencer, StartUpLeavesEverythingBlackWithTenUnitsOnTheCpuSide) {
  EXPECT_EQ(YellowGroups(), "");
  EXPECT_EQ(form.Edit1->Text(), "10");
  EXPECT_EQ(form.Edit2->Text(), "0");
  EXPECT_EQ(CpuCount, 10);
  EXPECT_FALSE(Running);
  EXPECT_FALSE(form.main->Enabled());
}

TEST_F(Sequencer, RunFollowsTheTraceTickByTick) {
  Start();
  ASSERT_TRUE(form.main->Enabled());
  for (const TraceRow& row : kTrace) {
    ASSERT_EQ(Phase, row.phasePerformed) << "before tick " << row.tick;
    Tick();
    EXPECT_EQ(YellowGroups(), row.yellow) << "tick " << row.tick;
    EXPECT_EQ(form.Edit1->Text().toStdString(), row.cpu) << "tick " << row.tick;
    EXPECT_EQ(form.Edit2->Text().toStdString(), row.object) << "tick " << row.tick;
    EXPECT_EQ(Phase, row.phaseAfter) << "tick " << row.tick;
    EXPECT_TRUE(form.main->Enabled()) << "tick " << row.tick;
    EXPECT_TRUE(Running);
  }
}

namespace {
// A script of user actions and timer ticks: S Start, X Stop, T one tick (a number after T
// repeats it). A tick can only come from an enabled timer.
::testing::AssertionResult Play(const std::string& script) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    const char action = script[i];
    if (action == ' ') continue;
    std::size_t digits = i + 1;
    while (digits < script.size() && std::isdigit(static_cast<unsigned char>(script[digits]))) {
      ++digits;
    }
    const int count = digits > i + 1 ? std::stoi(script.substr(i + 1, digits - i - 1)) : 1;
    i = digits - 1;
    for (int n = 0; n < count; ++n) {
      switch (action) {
        case 'S':
          Start();
          break;
        case 'X':
          Stop();
          break;
        case 'T':
          if (!MainWindow().main->Enabled()) {
            return ::testing::AssertionFailure() << "tick while the timer is off, at " << i;
          }
          Tick();
          break;
        default:
          return ::testing::AssertionFailure() << "unknown action " << action;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

struct StartStopCase {
  const char* what;
  const char* script;
  bool running;  // the timer must be enabled exactly as this says
  const char* yellow;
  const char* cpu;
  const char* object;
  int phase;
};

const StartStopCase kStartStop[] = {
    {"Start during a run changes nothing", "S T3 S", true, "R C KB", "10", "0", 3},
    {"Stop during a pass lets it finish", "S T3 X T3", false, "", "9", "1", 2},
    {"Stop during a pass: no earlier end", "S T3 X T2", true, "R C KB SB AB", "9", "1", 5},
    {"Stop while idle ends the next run after its first pass", "X S T6", false, "", "9", "1", 2},
    {"several Stops act as one and the flag is cleared", "S T2 X X X T4 S T6", true, "R C", "8",
     "2", 2},
    {"Stop then Start in one pass stops at its end", "S T3 X S T3", false, "", "9", "1", 2},
    {"a further Start is needed after that", "S T3 X S T3 S T2", true, "R C", "9", "1", 2},
    {"Stop in the prelude", "S T1 X T5", false, "", "9", "1", 2},
    {"Stop at the end of an input pass", "S T45 X T1", false, "", "1", "9", 6},
    {"restart after an input pass replays the prelude, then an output pass", "S T45 X T1 S T5",
     true, "R C KB SB AB", "0", "10", 5},
    {"Stop at the end of the pass that empties the CPU side", "S T41 X T1", false, "", "0", "10",
     6},
    {"restart with nothing on the CPU side: the prelude leads into input", "S T41 X T1 S T2", true,
     "R C", "0", "10", 6},
    {"restart at 0 moves a unit back", "S T41 X T1 S T5", true, "R C KA SA AA", "1", "9", 9},
    {"restart at 0, stopped after its first pass", "S T41 X T1 X S T6", false, "", "1", "9", 6},
    {"Stop after the last input pass", "S T81 X T1", false, "", "10", "0", 2},
};

}  // namespace

TEST_F(Sequencer, StartAndStopCases) {
  for (const StartStopCase& c : kStartStop) {
    SCOPED_TRACE(c.what);
    ResetToStartUp();
    ASSERT_TRUE(Play(c.script));
    EXPECT_EQ(Running, c.running);
    EXPECT_EQ(form.main->Enabled(), c.running);
    EXPECT_FALSE(!c.running && StopRequested) << "an honoured Stop is cleared";
    EXPECT_EQ(YellowGroups(), c.yellow);
    EXPECT_EQ(form.Edit1->Text().toStdString(), c.cpu);
    EXPECT_EQ(form.Edit2->Text().toStdString(), c.object);
    EXPECT_EQ(Phase, c.phase);
  }
}

TEST_F(Sequencer, StartDuringARunKeepsTheTimersRhythm) {
  Start();
  const int before = form.main->RemainingTime();
  Start();
  EXPECT_LE(form.main->RemainingTime(), before) << "the countdown was not restarted";
}

TEST_F(Sequencer, RandomStartsAndStopsKeepEveryInvariant) {
  // Yellow groups after performing each phase while the run goes on.
  const char* const expected[] = {"R",   "R C",    "R C KB",    "R C KB SB",    "R C KB SB AB",
                                  "R C", "R C KA", "R C KA SA", "R C KA SA AA", "R C"};
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> dice(0, 99);
  int ticks = 0, stops = 0;
  while (ticks < 30000) {
    const int roll = dice(random);
    if (roll < 3) {
      Start();
    } else if (roll < 6) {
      Stop();
    } else if (form.main->Enabled()) {
      const int performed = Phase;
      Tick();
      ++ticks;
      if (!Running) {
        ++stops;
        ASSERT_TRUE(performed == 5 || performed == 9) << "a pass was cut short at " << performed;
        ASSERT_EQ(YellowGroups(), "");
      } else {
        ASSERT_EQ(YellowGroups(), expected[performed]) << "after phase " << performed;
      }
    } else {
      Start();
    }
    ASSERT_LE(CpuCount, 10);
    ASSERT_EQ(form.main->Enabled(), Running);
    ASSERT_EQ(form.Edit1->Text(), QString::number(CpuCount));
    ASSERT_EQ(form.Edit2->Text(), QString::number(10 - CpuCount));
    ASSERT_LE(Phase, 9);
  }
  EXPECT_GT(stops, 100) << "the run should have been stopped many times";
}

namespace {
// The window's pixels, with the region each group's members cover.
QRegion MemberRegion(TSignalGroup group) {
  TForm1& form = MainWindow();
  QRegion region;
  const TSignalGroupMembers& members = GroupMembers(group);
  for (auto wire : members.wires) region += (form.*wire)->BoundsRect();
  for (auto label : members.labels) region += (form.*label)->BoundsRect();
  return region;
}

// Device pixels that differ between two images of the same size, outside `allowed`.
int ChangedOutside(const QImage& a, const QImage& b, const QRegion& allowed, qreal ratio) {
  int changed = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) == b.pixel(x, y)) continue;
      if (!allowed.contains(QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio)))) {
        ++changed;
      }
    }
  }
  return changed;
}
}  // namespace

TEST_F(Sequencer, PaintGroupChangesExactlyItsMembersOnTheScreen) {
  const QColor yellow(255, 255, 0);
  const Snapshot start(form.Widget());
  for (int g = sgReady; g <= sgAckA; ++g) {
    const auto group = static_cast<TSignalGroup>(g);
    SCOPED_TRACE(kGroupCodes[g]);
    PaintGroup(group, vcl::clYellow);
    const Snapshot lit(form.Widget());
    EXPECT_EQ(ChangedOutside(start.Image(), lit.Image(), MemberRegion(group), lit.Ratio()), 0);
    const TSignalGroupMembers& members = GroupMembers(group);
    for (auto wire : members.wires) {
      const vcl::TControl* c = form.*wire;
      for (const QRect& r : Uncovered(c)) {
        EXPECT_TRUE(lit.AllOf(r, yellow)) << c->Name().toStdString() << lit.FirstOther(r, yellow);
      }
    }
    for (auto label : members.labels) {
      const vcl::TControl* c = form.*label;
      EXPECT_GT(
          lit.Count(QRect(c->Left(), c->Top(), c->Width(), c->Height()) & form.Widget()->rect(),
                    yellow),
          0)
          << c->Name().toStdString();
    }
    EXPECT_EQ(members.wires.size() + members.labels.size(), group == sgCpuBus ? 24u : 2u);
    PaintGroup(group, vcl::clBlack);
    EXPECT_EQ(Snapshot(form.Widget()).Image(), start.Image()) << "black again, as at start";
  }
}

TEST_F(Sequencer, PaintingTheColourAGroupHasLeavesTheScreenUnchanged) {
  const Snapshot before(form.Widget());
  PaintAllGroups(vcl::clBlack);
  EXPECT_EQ(Snapshot(form.Widget()).Image(), before.Image());
  EXPECT_EQ(YellowGroups(), "");
}

TEST_F(Sequencer, PaintAllGroupsYellowLightsAllNineteenWiresAndLabels) {
  PaintAllGroups(vcl::clYellow);
  EXPECT_EQ(YellowGroups(), "R C KB SB AB KA SA AA");
  // The ellipsis dots and the overline bars keep their colours.
  for (const TLabel* dot : {form.Label9, form.Label22, form.Label73}) {
    EXPECT_EQ(dot->Font().Color(), vcl::clWindowText);
  }
  for (const TShape* bar : {form.Shape6, form.Shape7, form.Shape22}) {
    EXPECT_EQ(bar->Pen().Color(), vcl::clBlack);
  }
}
