// The window as a user drives it: clicks on Start and Stop, the slider by keyboard and mouse,
// the keyboard focus, with the step timer's ticks driven directly.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QHelpEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include "support/designed.h"
#include "support/main_window.h"
#include "support/main_window_test.h"

using testing_support::MainWindow;

namespace {

// The tests send clicks and keys to the window's real widgets and read the outcome from the form's
// controls, its step timer and the globals Running, StopRequested and Phase. Tick calls the
// timer's handler directly, so a run advances without waiting for periods, and SliderPart supplies
// the places on the slider to press. The expected numbers count from the start-up state: a period
// of 1000 and counts of 10 and 0.
class Window : public testing_support::ActiveMainWindow {
 protected:
  void Tick() { form.mainTimer(form.main); }
  // The cast is unchecked: it holds only while the track bar's widget is a QSlider.
  QSlider* Slider() { return static_cast<QSlider*>(form.TrackBar1->Widget()); }
  // Where a part of the slider (groove, handle) is drawn now, in the slider's coordinates.
  QRect SliderPart(QStyle::SubControl part) {
    // QSlider's own initStyleOption is protected, so the option is filled by hand. The style
    // computes the handle's place from the range and position given here.
    QStyleOptionSlider option;
    option.initFrom(Slider());
    option.orientation = Qt::Horizontal;
    option.minimum = Slider()->minimum();
    option.maximum = Slider()->maximum();
    // Position and value can differ only during a drag, and SliderPart is called with none in
    // progress, so value() serves for both.
    option.sliderPosition = Slider()->value();
    option.sliderValue = Slider()->value();
    option.tickPosition = Slider()->tickPosition();
    return Slider()->style()->subControlRect(QStyle::CC_Slider, &option, part, Slider());
  }
};

// Reads the pen's colour rather than the screen, so no repaint has to come first.
bool ReadyIsYellow() { return MainWindow().Shape4->Pen().Color() == vcl::clYellow; }

}  // namespace

TEST_F(Window, ClickingStartBeginsARunWhoseFirstChangeComesOnePeriodLater) {
  QTest::mouseClick(form.Button1->Widget(), Qt::LeftButton);
  EXPECT_TRUE(Running);
  ASSERT_TRUE(form.main->Active());
  // With a period of 1000, this leaves 200 ms for a slow machine between the click and the check.
  EXPECT_GT(form.main->RemainingTime(), 800) << "a full period to the first tick";
  EXPECT_FALSE(ReadyIsYellow()) << "nothing changes at the click itself";
  Tick();
  EXPECT_TRUE(ReadyIsYellow());
}

TEST_F(Window, ClickingStopEndsTheRunAtTheEndOfItsPass) {
  QTest::mouseClick(form.Button1->Widget(), Qt::LeftButton);
  for (int i = 0; i < 3; ++i) Tick();
  QTest::mouseClick(form.Button2->Widget(), Qt::LeftButton);
  // Stop is only a request: the run goes on until its pass is complete.
  EXPECT_TRUE(StopRequested);
  EXPECT_TRUE(Running);
  // Ticks 4 to 6 finish the pass under way, which moves one unit across: 10 becomes 9 and 0
  // becomes 1.
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_FALSE(Running);
  EXPECT_FALSE(form.main->Active());
  EXPECT_EQ(form.Edit1->Text(), "9");
  EXPECT_EQ(form.Edit2->Text(), "1");
}

TEST_F(Window, StartHasTheFocusSpaceStartsAndTabCyclesAmongTheThreeControls) {
  EXPECT_EQ(QApplication::focusWidget(), form.Button1->Widget());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(Running);
  // Focus starts on Button1, so the third Tab has to wrap round to it; the count displays are not
  // stops.
  const QWidget* expected[] = {form.Button2->Widget(), form.TrackBar1->Widget(),
                               form.Button1->Widget()};
  for (const QWidget* next : expected) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
  }
}

TEST_F(Window, SliderKeysAndChannelClicksSetThePeriod) {
  Slider()->setFocus();
  struct Step {
    std::function<void()> act;
    int position;
  };
  // The steps build on each other, so their order matters: 1000 - 1 = 999, - 2 = 997, + 1 = 998,
  // Home to 100, then + 2 = 102 and + 2 = 104.
  const Step steps[] = {
      {[&] { QTest::keyClick(Slider(), Qt::Key_Left); }, 999},
      {[&] { QTest::keyClick(Slider(), Qt::Key_PageDown); }, 997},
      {[&] { QTest::keyClick(Slider(), Qt::Key_Right); }, 998},
      {[&] { QTest::keyClick(Slider(), Qt::Key_Home); }, 100},
      {[&] { QTest::keyClick(Slider(), Qt::Key_PageUp); }, 102},
      // A click in the channel right of the thumb moves it by the page size.
      {[&] {
         // At 102 the thumb is near the left end, so a point 30 pixels from the right edge lies in
         // the channel beyond it.
         const QPoint inChannel(Slider()->width() - 30,
                                SliderPart(QStyle::SC_SliderGroove).center().y());
         QTest::mouseClick(Slider(), Qt::LeftButton, {}, inChannel);
       },
       104},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(form.TrackBar1->Position(), step.position);
    EXPECT_EQ(form.main->Interval(), step.position) << "the period follows the slider";
  }
  EXPECT_FALSE(Running) << "moving the slider while idle sets the period for the next run";
  QTest::mouseClick(form.Button1->Widget(), Qt::LeftButton);
  EXPECT_LE(form.main->RemainingTime(), 104);
}

TEST_F(Window, ANewPeriodRestartsTheCountdownAndTheSamePeriodDoesNot) {
  QTest::mouseClick(form.Button1->Widget(), Qt::LeftButton);
  // At least 100 ms must pass, so that a restarted countdown, close to 999, stands clearly above
  // the old one.
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.main->RemainingTime() < 900; }, 2000))
      << "part of the period passes";
  const int running = form.main->RemainingTime();
  // The end of an action on the slider that moved nothing writes the period it already has.
  QTest::mouseRelease(Slider(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(form.main->Interval(), 1000);
  EXPECT_LE(form.main->RemainingTime(), running) << "same period: countdown untouched";
  Slider()->setFocus();
  QTest::keyClick(Slider(), Qt::Key_Left);
  EXPECT_EQ(form.main->Interval(), 999);
  // Read straight after the key, since the countdown is already running again.
  const int restarted = form.main->RemainingTime();
  EXPECT_GT(restarted, running) << "a new period restarts the countdown";
  EXPECT_LE(restarted, 999);
}

TEST_F(Window, DraggingTheThumbReachesAnyValueAndEndsWithTheLastOne) {
  const QRect handle = SliderPart(QStyle::SC_SliderHandle);
  QTest::mousePress(Slider(), Qt::LeftButton, {}, handle.center());
  // The thumb starts at the right end, so the drag goes left. Both moves are measured from the
  // handle's place before the press.
  QTest::mouseMove(Slider(), handle.center() - QPoint(200, 0));
  QTest::mouseMove(Slider(), handle.center() - QPoint(300, 0));
  QTest::mouseRelease(Slider(), Qt::LeftButton, {}, handle.center() - QPoint(300, 0));
  // How many units a pixel is worth depends on the style and width, so only a range is checked;
  // staying above 100 shows the thumb did not hit the end.
  EXPECT_LT(form.TrackBar1->Position(), 700);
  EXPECT_GT(form.TrackBar1->Position(), 100);
  EXPECT_EQ(form.main->Interval(), form.TrackBar1->Position());
}

TEST_F(Window, ChangingThePaceNeverChangesTheSequence) {
  QTest::mouseClick(form.Button1->Widget(), Qt::LeftButton);
  Slider()->setFocus();
  // Odd ticks take 2 off the period and even ticks add 1, so it changes before each tick: 23 of
  // each end at 1000 - 46 + 23 = 977, well inside the range.
  for (int tick = 1; tick <= 46; ++tick) {
    QTest::keyClick(Slider(), tick % 2 ? Qt::Key_PageDown : Qt::Key_Right);
    Tick();
  }
  // Tick 46 ends the first input pass: one unit back on the CPU side.
  EXPECT_EQ(form.Edit1->Text(), "1");
  // All ten units had gone over before the first came back: 10 - 1 = 9 here and 0 + 1 = 1 on the
  // other side.
  EXPECT_EQ(form.Edit2->Text(), "9");
  EXPECT_EQ(Phase, 6);
  EXPECT_EQ(form.main->Interval(), form.TrackBar1->Position());
}

TEST_F(Window, ScreenReadersHearWhatEachInputAndDisplayIs) {
  struct Expected {
    const vcl::TWinControl* control;
    const char* name;
  };
  const Expected cases[] = {{form.Button1, "Start"},
                            {form.Button2, "Stop"},
                            {form.TrackBar1, "milliseconds per step"},
                            {form.Edit1, "CPU units"},
                            {form.Edit2, "object units"}};
  for (const Expected& c : cases) {
    // Qt owns the interface it returns, so it is not deleted here.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.control->Widget());
    ASSERT_NE(a, nullptr) << c.name;
    EXPECT_EQ(a->text(QAccessible::Name), c.name);
    const QString description = a->text(QAccessible::Description);
    EXPECT_FALSE(description.isEmpty()) << c.name;
    EXPECT_NE(description, a->text(QAccessible::Name)) << "a description says more than the name";
  }
  QAccessibleInterface* cpu = QAccessible::queryAccessibleInterface(form.Edit1->Widget());
  // The accessible name is a fixed label, so the number has to come through Value.
  EXPECT_EQ(cpu->text(QAccessible::Value), "10") << "the count itself is read out too";
  EXPECT_EQ(form.Button1->Caption(), "Кн1 (start)") << "the visible text is unchanged";
}

TEST_F(Window, EveryGroupedWireAndSignalNameExplainsItselfInOneSentence) {
  for (const designed::Group& g : designed::kGroups) {
    for (const auto* members : {&g.wires, &g.labels}) {
      for (const char* name : *members) {
        // The cast gives null both for an unknown name and for a component that is not a control,
        // so one check covers both.
        const auto* member = dynamic_cast<const vcl::TControl*>(form.FindComponent(name));
        ASSERT_NE(member, nullptr) << name;
        const QString hint = member->Hint();
        EXPECT_TRUE(hint.endsWith('.')) << name;
        // Together with the final full stop this means one sentence: "A. B." contains one ". " and
        // fails.
        EXPECT_EQ(hint.count(". "), 0) << "one sentence: " << hint.toStdString();
      }
    }
  }
  const TLabel* names[] = {form.Label13, form.Label7,  form.Label70, form.Label71, form.Label43,
                           form.Label36, form.Label33, form.Label37, form.Label35, form.Label34};
  for (const TLabel* name : names) {
    EXPECT_TRUE(name->Hint().startsWith(name->Caption())) << name->Caption().toStdString();
  }
  // Resting the pointer on the STB(b) wire shows its sentence.
  const QPoint onWire(650, 210);
  // The point lies on Shape9, whose line covers x 512 to 776 and y 209 to 211. The event goes to
  // the form's widget, and sendEvent returns only after it is handled, so the text can be read at
  // once.
  QHelpEvent help(QEvent::ToolTip, onWire, form.Widget()->mapToGlobal(onWire));
  QApplication::sendEvent(form.Widget(), &help);
  EXPECT_EQ(QToolTip::text(), form.Shape9->Hint());
  EXPECT_TRUE(QToolTip::text().startsWith("STB(b)"));
  // The tooltip is shared by the whole application, so it is hidden before the next test.
  QToolTip::hideText();
}
