// Properties of the window class library that the program leaves at their defaults: each one
// written reaches what the user sees, and writing the value already held changes nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>

#include "support/bare_form.h"
#include "support/pixels.h"
#include "vcl/comctrls.h"
#include "vcl/forms.h"
#include "vcl/label.h"
#include "vcl/stdctrls.h"
#include "vcl/timer.h"

using namespace vcl;
using testing_support::PaintCounter;
using testing_support::Snapshot;

namespace {

// The form owns each control the tests create with it as owner, so no test deletes one. The bare
// form is 300 by 120, wide enough for the 280-pixel trackbar.
class Properties : public testing_support::BareForm {
 protected:
  Properties() : BareForm(300, 120) {}
  TTrackBar* NewTrackBar() {
    auto* bar = new TTrackBar(form.get());
    bar->SetParent(form.get());
    bar->SetBounds(0, 0, 280, 45);
    return bar;
  }
};

}  // namespace

TEST_F(Properties, AnEditIsFilledWithItsColourEnabledOrNot) {
  auto* edit = new TEdit(form.get());
  edit->SetParent(form.get());
  edit->SetBounds(10, 10, 65, 21);
  EXPECT_EQ(edit->Color(), clWindow);
  edit->SetColor(clYellow);
  ShowAndSettle();
  // Samples near the right edge at mid height, (61, 10) for a 65 by 21 box, inside the frame and
  // away from where text begins.
  const QPoint inside(edit->Width() - 4, edit->Height() / 2);
  EXPECT_EQ(Snapshot(edit->Widget()).At(inside.x(), inside.y()), QColor(255, 255, 0).rgb());
  // Qt keeps a separate palette group for disabled widgets, so a colour set for the enabled state
  // alone would be lost here.
  edit->SetEnabled(false);
  EXPECT_EQ(Snapshot(edit->Widget()).At(inside.x(), inside.y()), QColor(255, 255, 0).rgb());
}

TEST_F(Properties, TrackBarStepsTicksAndThumbReachTheSlider) {
  TTrackBar* bar = NewTrackBar();
  bar->SetMin(0);
  bar->SetMax(100);
  auto* slider = static_cast<QSlider*>(bar->Widget());
  struct Case {
    int lineSize, pageSize, frequency, thumbLength;
  };
  // The first row is the default: a trackbar starts as the one in the window needs it.
  const Case cases[] = {{1, 2, 1, 20}, {5, 10, 25, 30}, {1, 2, 1, 20}};
  // The first row is compared without being written, which tests the defaults. The second row
  // changes all four values, and the third writes the defaults back, so the setters must also work
  // from values other than the initial ones.
  bool first = true;
  for (const Case& c : cases) {
    if (!first) {
      bar->SetLineSize(c.lineSize);
      bar->SetPageSize(c.pageSize);
      bar->SetFrequency(c.frequency);
      bar->SetThumbLength(c.thumbLength);
    }
    first = false;
    EXPECT_EQ(bar->LineSize(), c.lineSize);
    EXPECT_EQ(slider->singleStep(), c.lineSize);
    EXPECT_EQ(slider->pageStep(), c.pageSize);
    EXPECT_EQ(slider->tickInterval(), c.frequency);
    // The thumb length has no QSlider property; it is a style metric, so the slider's own style is
    // asked, with the slider as the widget concerned.
    EXPECT_EQ(slider->style()->pixelMetric(QStyle::PM_SliderControlThickness, nullptr, slider),
              c.thumbLength);
  }
}

TEST_F(Properties, TheThumbWrapsTheApplicationsStyleOnceForTheSlidersLife) {
  // Another application style than the platform's default shows which one is wrapped.
  QStyle* saved = QApplication::style();
  // The name is copied now because setStyle deletes the style it replaces, which leaves the saved
  // pointer dangling. The style is later created anew from this name.
  const QString savedName = saved->name();
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Windows")));
  TTrackBar* bar = NewTrackBar();
  auto* slider = static_cast<QSlider*>(bar->Widget());
  auto* proxy = qobject_cast<QProxyStyle*>(slider->style());
  ASSERT_NE(proxy, nullptr);
  ASSERT_NE(proxy->baseStyle(), nullptr);
  EXPECT_EQ(proxy->baseStyle()->name().toLower(), QStringLiteral("windows"));
  QApplication::setStyle(QStyleFactory::create(savedName));

  // Thirty calls, lengths 10 to 39, made after the application's style has changed again: neither
  // may give the slider another style object.
  for (int length = 10; length < 40; ++length) bar->SetThumbLength(length);
  EXPECT_EQ(slider->style(), proxy) << "one style for the slider's whole life";
  // A style parented to the slider stays its child until deleted, so a count of one rules out
  // leftovers from the calls above.
  EXPECT_EQ(slider->findChildren<QStyle*>(Qt::FindDirectChildrenOnly).size(), 1)
      << "no style left behind per call";
}

TEST_F(Properties, WritingTheValuesATrackBarHoldsChangesNothing) {
  TTrackBar* bar = NewTrackBar();
  bar->SetMin(100);
  bar->SetMax(1000);
  // The range comes first because a position is kept within Min..Max. The handler and the paint
  // counter are attached after this setup and the first showing, so neither counts them.
  bar->SetPosition(1000);
  int changes = 0;
  bar->SetOnChange([&](TObject*) { ++changes; });
  ShowAndSettle();
  PaintCounter paints(bar->Widget());
  bar->SetMin(100);
  bar->SetMax(1000);
  bar->SetPosition(1000);
  bar->SetLineSize(1);
  bar->SetPageSize(2);
  bar->SetFrequency(1);
  bar->SetThumbLength(20);
  // Updates are posted, not drawn at once; without this the paint count would be zero even if a
  // setter had asked for a redraw.
  QApplication::processEvents();
  EXPECT_EQ(paints.count, 0);
  EXPECT_EQ(changes, 0);
  bar->SetFrequency(2);
  QApplication::processEvents();
  EXPECT_GT(paints.count, 0) << "a new value is drawn";
}

TEST(TimerHandler, ANewHandlerTakesTheRunningCountdownAndNoneStopsIt) {
  TTimer timer(nullptr);
  int firstTicks = 0, secondTicks = 0;
  timer.SetOnTimer([&](TObject*) { ++firstTicks; });
  ASSERT_TRUE(timer.Active());
  // Using up at least 50 of the default 1000 milliseconds makes a restart visible: the remaining
  // time would jump back above the value read next.
  ASSERT_TRUE(QTest::qWaitFor([&] { return timer.RemainingTime() <= 950; }, 2000))
      << "part of the period passes";
  const int before = timer.RemainingTime();
  timer.SetOnTimer([&](TObject*) { ++secondTicks; });
  EXPECT_LE(timer.RemainingTime(), before) << "the countdown is not restarted";
  timer.SetOnTimer(nullptr);
  EXPECT_FALSE(timer.Active()) << "no handler, no ticks";
  timer.SetInterval(50);
  timer.SetOnTimer([&](TObject*) { ++secondTicks; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return secondTicks > 0; }, 2000));
  EXPECT_EQ(firstTicks, 0);
}

TEST_F(Properties, ALabelWithoutAutoSizeKeepsItsBoundsAndRegainsItsSizeWithIt) {
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->Font().SetHeight(21);
  label->SetCaption("Ready");
  const QSize natural(label->Width(), label->Height());
  ASSERT_GT(natural.width(), 10);
  label->SetAutoSize(false);
  label->SetBounds(5, 6, 100, 40);
  // The other caption gives the label a reason to resize. Returning to "Ready" makes the size
  // regained later comparable with the natural one.
  label->SetCaption("ACK(b)");
  label->SetCaption("Ready");
  EXPECT_EQ(label->BoundsRect(), QRect(5, 6, 100, 40));
  label->SetAutoSize(true);
  EXPECT_EQ(label->BoundsRect(), QRect(QPoint(5, 6), natural));
}
