// The narrator on its own clock: what it announces over whole runs at several paces, and that a
// listener who hears each announcement to its end before the next (as screen readers queue
// them) is never kept waiting, and hears only what is true at the step it is told.
#include "narration.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>
#include <vector>

#include "support/main_window.h"

using testing_support::MainWindow;
using testing_support::ResetToStartUp;
using namespace std::chrono_literals;
using Clock = TNarrator::Clock;

namespace {

// What a listener heard, with the program's time of each announcement.
struct Heard {
  Clock::time_point at;
  QString text;
  // The lesson when it was made.
  int cpuCount;
  std::array<bool, 8> lit;
};

// The main window at start-up with its narrator on a clock of the test's own.
class Narration : public testing::Test {
 protected:
  void SetUp() override {
    ResetToStartUp();
    form.Narrator->SetClock([this] { return now; });
    form.Narrator->SetOnAnnounce([this](const QString& text) {
      heard.push_back({now, text, CpuCount, form.Narrator->Shown().lit});
    });
    form.Narrator->Reset();
  }
  void TearDown() override {
    form.Narrator->SetOnAnnounce(nullptr);
    form.Narrator->SetClock([] { return Clock::now(); });
    ResetToStartUp();
  }
  void SetPace(int milliseconds) {
    form.TrackBar1->SetPosition(milliseconds);
    form.Narrator->Reset();  // the slider's own announcement is tested on its own
  }
  // One tick, one step period after the last; news held back on the way is tried when due.
  void Tick() {
    const Clock::time_point next = now + std::chrono::milliseconds(form.main->Interval());
    WaitUntil(next);
    form.mainTimer(form.main);
  }
  // The narrator's clock moves on to `until`, trying held-back news whenever it is due.
  void WaitUntil(Clock::time_point until) {
    for (int tries = 0; tries < 100; ++tries) {
      const auto due = form.Narrator->OwedDue();
      if (!due || *due > until) break;
      now = std::max(now, *due);
      form.Narrator->SpeakOwed();
    }
    now = until;
  }
  QStringList Texts() const {
    QStringList texts;
    for (const Heard& h : heard) texts << h.text;
    return texts;
  }

  TForm1& form = MainWindow();
  Clock::time_point now = Clock::time_point() + 1h;
  std::vector<Heard> heard;
};

TEST_F(Narration, EveryStepAtASlowPaceWhenTheListenerHasTimeToHearIt) {
  SetPace(1000);
  form.Button2Click(form.Button2);  // while idle: the next run stops after its first pass
  now += 10s;
  form.Button1Click(form.Button1);
  for (int tick = 0; tick < 6; ++tick) {
    now += 10s;  // a listener with all the time there is
    Tick();
  }
  EXPECT_EQ(Texts(), (QStringList{
                         "Stop noted. The next run stops after its first pass",
                         "Stopping after this pass",
                         "Ready on",
                         "DB, CB, AB on",
                         "KB on",
                         // Brackets, which screen readers read out, left out.
                         "STB b on",
                         // Said together they would run into the next step: the counts wait.
                         "ACK b on",
                         "Stopped. All signals off. CPU 9, object 1",
                     }));
  EXPECT_EQ(form.Narrator->RunStateElement()->AccessibleName(), "Stopped");
}

TEST_F(Narration, StopWhileIdleIsToldAndShownOnTheStatusLine) {
  form.Button2Click(form.Button2);
  EXPECT_EQ(Texts(), QStringList{"Stop noted. The next run stops after its first pass"});
  EXPECT_EQ(form.Narrator->RunStateElement()->AccessibleName(),
            "Stop noted. The next run stops after its first pass");
  EXPECT_EQ(form.Narrator->Shown().run, rsStopPending);
}

// Over long runs with Stop pressed at every point of a pass: a listener who hears announcements
// one after the other, each for its spoken length, never waits more than the allowed overlap for
// the next; what each says is true when it is made; and "Stopped" comes within a step (at least
// half a second) of the run's end, and is the last thing heard.
TEST_F(Narration, NoQueueBuildsUpAndEachAnnouncementIsOfItsOwnStep) {
  for (const int pace : {1000, 700, 500, 300, 100}) {
    for (int stopAfter = 20; stopAfter < 24; ++stopAfter) {
      SCOPED_TRACE(testing::Message() << pace << " ms per step, Stop after " << stopAfter);
      ResetToStartUp();
      SetPace(pace);
      heard.clear();
      form.Button1Click(form.Button1);
      int ticks = 0;
      for (; ticks < stopAfter; ++ticks) Tick();
      form.Button2Click(form.Button2);
      while (Running) {
        Tick();
        ASSERT_LT(++ticks, 100);
      }
      const Clock::time_point end = now;
      WaitUntil(end + 10s);
      ASSERT_FALSE(heard.empty());
      EXPECT_TRUE(heard.back().text.startsWith("Stopped. All signals off"))
          << heard.back().text.toStdString();

      // The next announcement may come a moment before the last has been heard.
      const auto overlap = 200ms;
      Clock::time_point heardTo{};
      for (const Heard& h : heard) {
        EXPECT_LE(heardTo - h.at, overlap) << "waited before " << h.text.toStdString();
        heardTo = std::max(heardTo, h.at) + TNarrator::SpokenLength(h.text);
        // The counts it tells are those of that moment.
        if (h.text.contains("CPU ")) {
          EXPECT_TRUE(h.text.contains(
              QStringLiteral("CPU %1, object %2").arg(h.cpuCount).arg(TotalCount - h.cpuCount)))
              << h.text.toStdString();
        }
        // Each signal told as lit ("KB, STB(b) on") is lit then.
        for (const QString& part : h.text.split(". ")) {
          if (!part.endsWith(" on")) continue;
          for (int group = sgReady; group <= sgAckA; ++group) {
            const QString name = TNarrator::SpokenSignalName(static_cast<TSignalGroup>(group));
            const QString names = part.chopped(3);
            const bool named =
                group == sgCpuBus ? names.contains(name) : names.split(", ").contains(name);
            if (named) {
              EXPECT_TRUE(h.lit[static_cast<std::size_t>(group)]) << h.text.toStdString();
            }
          }
        }
        if (pace < 500) {
          EXPECT_FALSE(h.text.contains(" on")) << h.text.toStdString();
        }
      }
      const Heard& last = heard.back();
      EXPECT_LE(last.at - end, std::max<Clock::duration>(std::chrono::milliseconds(pace), 500ms));
      if (pace >= 1000) {
        EXPECT_GE(heard.size(), static_cast<std::size_t>(ticks / 2))
            << "at a slow pace most steps are told";
      }
    }
  }
}

TEST_F(Narration, TheSignalsAndCountsReadWithTheirStateAndLabels) {
  form.Button1Click(form.Button1);
  for (int tick = 0; tick < 5; ++tick) Tick();
  const std::pair<TSignalGroup, const char*> expected[] = {
      {sgReady, "Ready on"}, {sgCpuBus, "DB, CB, AB on"}, {sgKB, "KB on"}, {sgAckB, "ACK(b) on"},
      {sgKA, "KA off"},      {sgAckA, "ACK(a) off"},
  };
  for (const auto& [group, text] : expected) {
    EXPECT_EQ(form.Narrator->SignalElement(group)->AccessibleName(), text);
    EXPECT_EQ(form.Narrator->SignalElement(group)->Checked(), QString(text).endsWith(" on"));
  }
  EXPECT_EQ(form.Narrator->CountsElement()->AccessibleName(), "CPU 9, object 1");
  EXPECT_TRUE(form.Narrator->SignalElement(sgStbB)->AccessibleDescription().contains("PC(5)"));
}

TEST_F(Narration, TheNewPaceIsToldWithItsUnitOnceTheSliderRests) {
  form.Narrator->SetClock([] { return Clock::now(); });
  form.TrackBar1->SetPosition(999);
  form.TrackBar1->SetPosition(998);
  EXPECT_TRUE(heard.empty()) << "nothing while the slider moves";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !heard.empty(); }, 3000));
  EXPECT_EQ(Texts(), QStringList{"998 milliseconds per step"});
  form.TrackBar1->SetPosition(998);  // a notification that changes nothing
  QTest::qWait(900);
  EXPECT_EQ(heard.size(), 1u);
}

}  // namespace
