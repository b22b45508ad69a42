// The transfer model: the signal groups and the ten-phase sequencer, driven tick by tick through
// the main window's handlers, observed through the controls they change and on the screen, read
// right after each step with no event processing in between. Groups and places come from the
// design written out in support/designed.h.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <map>
#include <random>
#include <string>

#include "support/bare_form.h"
#include "support/designed.h"
#include "support/main_window.h"
#include "support/pixels.h"

using testing_support::kBlack;
using testing_support::kYellow;
using testing_support::MainWindow;
using testing_support::PaintCounter;
using testing_support::ResetToStartUp;
using testing_support::Snapshot;

namespace {

// The window's control of this name; looked up once, as the window lives as long as the tests.
vcl::TControl* Control(const char* name) {
  static std::map<std::string, vcl::TControl*> known;
  auto [it, added] = known.try_emplace(name, nullptr);
  if (added) it->second = dynamic_cast<vcl::TControl*>(MainWindow().FindComponent(name));
  return it->second;
}

// The colour a member shows: a wire's pen, a label's font.
vcl::TColor MemberColor(const char* name) {
  vcl::TControl* c = Control(name);
  if (auto* wire = dynamic_cast<TShape*>(c)) return wire->Pen().Color();
  if (auto* label = dynamic_cast<TLabel*>(c)) return label->Font().Color();
  ADD_FAILURE() << name << " is no wire or label of the window";
  return vcl::clWhite;
}

// Puts a group's list of lit groups together: "R C KB".
void Append(std::string& list, const std::string& item) {
  if (!list.empty()) list += ' ';
  list += item;
}

// The lit groups, as their codes in enumeration order ("R C KB"), read from the designed members'
// colours. A group whose members are neither all yellow nor all black (clBlack itself, not a
// system colour that looks black) is reported as "mixed:CODE". The model's own record of each
// group (GroupLit) must say what its members show.
std::string YellowGroups() {
  std::string out;
  for (const designed::Group& g : designed::kGroups) {
    const auto group = static_cast<TSignalGroup>(&g - designed::kGroups);
    int yellow = 0, black = 0, total = 0;
    for (const auto* members : {&g.wires, &g.labels}) {
      for (const char* name : *members) {
        const vcl::TColor color = MemberColor(name);
        ++total;
        yellow += color == vcl::clYellow;
        black += color == vcl::clBlack;
      }
    }
    EXPECT_EQ(GroupLit(group), yellow == total) << g.code << ": the model's record";
    if (black == total) continue;
    Append(out, (yellow == total ? "" : "mixed:") + std::string(g.code));
  }
  return out;
}

// The window as it is on the screen now. At a ratio above 1 the offscreen platform's grab
// returns only the window's logical size in device pixels; there its backing store, which that
// platform's screen shows as it is, is read instead.
Snapshot OnScreen() {
  QWidget* window = MainWindow().Widget();
  const qreal ratio = window->devicePixelRatioF();
  QImage image = window->screen()->grabWindow(window->winId()).toImage();
  if (image.width() < qRound(window->width() * ratio)) {
    const auto* store = dynamic_cast<const QImage*>(window->backingStore()->paintDevice());
    if (store) image = store->copy(QRect(QPoint(0, 0), window->size() * ratio));
  }
  image.setDevicePixelRatio(ratio);
  return Snapshot(image);
}

// The designed place of a control on the window, less what the windows on the form cover.
QRegion Uncovered(const designed::Control& c) {
  QRegion region(designed::WindowRect(c));
  for (const designed::Control& other : designed::kControls) {
    const std::string kind = other.kind;
    if (kind != "TShape" && kind != "TLabel" && std::string(other.parent) == "Form1") {
      region -= other.bounds;
    }
  }
  return region;
}

// The lit groups as the screen shows them, from every pixel of the member wires' designed places:
// "R C KB" as YellowGroups writes it; a group with a wire partly lit, or in another colour than
// yellow and black, is "mixed:CODE".
std::string ScreenGroups(const Snapshot& shot) {
  std::string out;
  for (const designed::Group& g : designed::kGroups) {
    int yellow = 0, black = 0;
    for (const char* name : g.wires) {
      const QRegion wire = Uncovered(*designed::Find(name));
      bool allYellow = true, allBlack = true;
      for (const QRect& r : wire) {
        allYellow = allYellow && shot.AllOf(r, kYellow);
        allBlack = allBlack && shot.AllOf(r, kBlack);
      }
      yellow += allYellow;
      black += allBlack;
    }
    const int total = static_cast<int>(g.wires.size());
    if (black == total) continue;
    Append(out, (yellow == total ? "" : "mixed:") + std::string(g.code));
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
  ASSERT_EQ(ScreenGroups(OnScreen()), "") << "the start is on the screen";
  for (const TraceRow& row : kTrace) {
    ASSERT_EQ(Phase, row.phasePerformed) << "before tick " << row.tick;
    PaintCounter paints(form.Widget());
    Tick();
    // What the tick left on the screen before it returned, read with no event processing.
    const Snapshot shown = OnScreen();
    EXPECT_EQ(ScreenGroups(shown), row.yellow) << "on the screen after tick " << row.tick;
    // However many groups and counts it changed: one redraw, and none left for the event loop.
    EXPECT_EQ(paints.count, 1) << "redraws of the window in tick " << row.tick;
    QApplication::processEvents();
    EXPECT_EQ(paints.count, 1) << "redraws of the window after tick " << row.tick;
    // The counts on the screen are the boxes as they draw themselves afresh.
    for (vcl::TEdit* box : {form.Edit1, form.Edit2}) box->Widget()->repaint();
    const Snapshot fresh = OnScreen();
    for (const vcl::TEdit* box : {form.Edit1, form.Edit2}) {
      const QWidget* w = box->Widget();
      const qreal ratio = w->devicePixelRatioF();
      const QRect r(w->mapTo(form.Widget(), QPoint(0, 0)) * ratio, w->size() * ratio);
      EXPECT_EQ(shown.Image().copy(r), fresh.Image().copy(r))
          << box->Name().toStdString() << " on the screen after tick " << row.tick;
    }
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
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.main->RemainingTime() <= 950; }, 2000))
      << "part of the period passes";
  const int before = form.main->RemainingTime();
  Start();
  EXPECT_LE(form.main->RemainingTime(), before) << "the countdown was not restarted";
  EXPECT_EQ(Phase, 0);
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
// The designed places of a group's wires and labels.
QRegion MemberRegion(const designed::Group& g) {
  QRegion region;
  for (const auto* members : {&g.wires, &g.labels}) {
    for (const char* name : *members) region += designed::WindowRect(*designed::Find(name));
  }
  return region;
}

// Device pixels that differ between two snapshots of the window, outside `allowed`.
int ChangedOutside(const Snapshot& a, const Snapshot& b, const QRegion& allowed) {
  int changed = 0;
  const qreal ratio = a.Ratio();
  for (int y = 0; y < a.Image().height(); ++y) {
    for (int x = 0; x < a.Image().width(); ++x) {
      if (a.Image().pixel(x, y) == b.Image().pixel(x, y)) continue;
      if (!allowed.contains(QPoint(static_cast<int>(x / ratio), static_cast<int>(y / ratio)))) {
        ++changed;
      }
    }
  }
  return changed;
}

// Every wire and label that no group colours keeps the colour the layout gives it: the pen
// clBlack, the font clWindowText. Returns the first that does not, or "".
std::string UngroupedChanged() {
  for (const designed::Control& c : designed::kControls) {
    const std::string kind = c.kind;
    if (c.group || (kind != "TShape" && kind != "TLabel")) continue;
    if (MemberColor(c.name) != (kind == "TShape" ? vcl::clBlack : vcl::clWindowText)) return c.name;
  }
  return {};
}

}  // namespace

TEST_F(Sequencer, PaintGroupChangesExactlyItsMembersOnTheScreen) {
  QRegion wires;
  for (const designed::Control& c : designed::kControls) {
    if (std::string(c.kind) == "TShape") wires += designed::WindowRect(c);
  }
  const Snapshot start = OnScreen();
  for (int g = sgReady; g <= sgAckA; ++g) {
    const designed::Group& want = designed::kGroups[g];
    SCOPED_TRACE(want.name);
    PaintGroup(static_cast<TSignalGroup>(g), vcl::clYellow);
    const Snapshot lit = OnScreen();
    EXPECT_EQ(ScreenGroups(lit), want.code);
    EXPECT_EQ(YellowGroups(), want.code);
    EXPECT_EQ(ChangedOutside(start, lit, MemberRegion(want)), 0);
    for (const char* name : want.labels) {
      // The glyph is lit where it reaches beyond the wires.
      const QRegion glyph = QRegion(designed::WindowRect(*designed::Find(name)) &
                                    QRect(QPoint(0, 0), designed::kClientSize)) -
                            wires;
      int yellow = 0;
      for (const QRect& r : glyph) yellow += lit.Count(r, kYellow);
      EXPECT_GT(yellow, 0) << name;
    }
    EXPECT_EQ(UngroupedChanged(), "");
    PaintGroup(static_cast<TSignalGroup>(g), vcl::clBlack);
    EXPECT_EQ(OnScreen().Image(), start.Image()) << "black again, as at start";
  }
}

TEST_F(Sequencer, PaintingTheColourAGroupHasLeavesTheScreenUnchanged) {
  for (const vcl::TColor color : {vcl::clBlack, vcl::clYellow}) {
    PaintAllGroups(color);
    QApplication::processEvents();
    const Snapshot before = OnScreen();
    PaintCounter paints(form.Widget());
    for (int g = sgReady; g <= sgAckA; ++g) PaintGroup(static_cast<TSignalGroup>(g), color);
    EXPECT_EQ(paints.count, 0) << "nothing to redraw";
    const Snapshot after = OnScreen();
    EXPECT_EQ(after.Image(), before.Image());
    EXPECT_EQ(ScreenGroups(after), color == vcl::clYellow ? "R C KB SB AB KA SA AA" : "");
  }
}

TEST_F(Sequencer, PaintAllGroupsYellowLightsAllNineteenWiresAndLabels) {
  PaintAllGroups(vcl::clYellow);
  EXPECT_EQ(YellowGroups(), "R C KB SB AB KA SA AA");
  EXPECT_EQ(UngroupedChanged(), "") << "the ellipsis dots, names and overline bars keep theirs";
}
