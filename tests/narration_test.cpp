// The narrator on its own clock: what it announces over whole runs at several paces and one
// phase at a time, held to what a listener hears of it: each announcement spoken for as long as
// espeak-ng takes to say it, after the one before, as screen readers queue them. And the speech
// timing model against espeak-ng itself.
#include "narration.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTranslator>
#include <QWidget>
#include <map>
#include <set>
#include <vector>

#include "support/espeak.h"
#include "support/main_window.h"

using testing_support::EspeakLength;
using testing_support::MainWindow;
using testing_support::ResetToStartUp;
using namespace std::chrono_literals;
using Clock = TNarrator::Clock;

namespace {

// What a listener was told, with the program's time of each announcement.
struct Heard {
  Clock::time_point at;
  QString text;
};

// The lesson from one moment on.
struct Moment {
  Clock::time_point at;
  std::array<bool, 8> lit;
  int cpuCount;
  bool running;
};

// The main window at start-up with its narrator on a clock of the test's own, and the step
// timer's countdown kept on that clock.
class Narration : public testing::Test {
 protected:
  void SetUp() override {
    ResetToStartUp();
    form.Narrator->SetClock([this] { return now; }, [this] { return UntilNextStep(); });
    form.Narrator->SetOnAnnounce([this](const QString& text) { heard.push_back({now, text}); });
    form.Narrator->Reset();
    Note();
  }
  void TearDown() override {
    form.Narrator->SetOnAnnounce(nullptr);
    form.Narrator->SetClock(nullptr);
    form.Narrator->SetTiming(TSpeechTiming());
    ResetToStartUp();
  }
  int UntilNextStep() const {
    if (!form.main->Enabled()) return -1;
    const auto left = countdownFrom + std::chrono::milliseconds(form.main->Interval()) - now;
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
  }
  void SetPace(int milliseconds) {
    form.TrackBar1->SetPosition(milliseconds);
    form.Narrator->Reset();  // the slider's own announcement is tested on its own
  }
  // The lesson as it is now, noted when it changes.
  void Note() {
    const Moment moment{now, form.Narrator->Shown().lit, CpuCount, Running};
    if (!lesson.empty() && lesson.back().lit == moment.lit &&
        lesson.back().cpuCount == moment.cpuCount && lesson.back().running == moment.running) {
      return;
    }
    lesson.push_back(moment);
  }
  void Start() {
    const bool counting = form.main->Enabled();
    form.Button1Click(form.Button1);
    if (!counting && form.main->Enabled()) countdownFrom = now;
    Note();
  }
  void Stop() {
    form.Button2Click(form.Button2);
    Note();
  }
  void NextPhase() {
    form.NextPhaseKey(&form);
    Note();
  }
  // One tick, one step period after the last; news held back on the way is tried when due. As
  // the step timer does, the next countdown begins as the tick is delivered.
  void Tick() {
    WaitUntil(countdownFrom + std::chrono::milliseconds(form.main->Interval()));
    countdownFrom = now;
    form.mainTimer(form.main);
    Note();
  }
  // The narrator's clock moves on to `until`, trying held-back news whenever it is due.
  void WaitUntil(Clock::time_point until) {
    for (int tries = 0; tries < 1000; ++tries) {
      const auto due = form.Narrator->OwedDue();
      if (!due || *due > until) break;
      now = std::max(now, *due);
      form.Narrator->SpeakOwed();
    }
    now = until;
  }
  // The announcements one a line, as gtest shows them.
  std::string Texts() const {
    QStringList texts;
    for (const Heard& h : heard) texts << h.text;
    return texts.join('\n').toStdString();
  }
  // A timed run at `pace` from start-up, Stop pressed after `stopAfter` ticks, to its end and
  // ten seconds beyond. Returns when the run ended.
  Clock::time_point Run(int pace, int stopAfter) {
    ResetToStartUp();
    SetPace(pace);
    heard.clear();
    lesson.clear();
    Note();
    Start();
    for (int tick = 0; tick < stopAfter; ++tick) Tick();
    Stop();
    for (int ticks = 0; Running && ticks < 100; ++ticks) Tick();
    const Clock::time_point end = now;
    WaitUntil(end + 10s);
    return end;
  }

  TForm1& form = MainWindow();
  Clock::time_point now = Clock::time_point() + 1h;
  Clock::time_point countdownFrom = now;
  std::vector<Heard> heard;
  std::vector<Moment> lesson;
};

// The lesson at `at`.
const Moment& LessonAt(const std::vector<Moment>& lesson, Clock::time_point at) {
  auto it = std::upper_bound(lesson.begin(), lesson.end(), at,
                             [](Clock::time_point t, const Moment& m) { return t < m.at; });
  return it == lesson.begin() ? *it : *(it - 1);
}

// The signals an English announcement tells as lit, by their spoken names ("S T B" for either
// strobe): the items of its sentences that are lists of names.
QStringList NamedLit(const QString& text) {
  static const QRegularExpression sentences(QStringLiteral("\\. (?=\\w\\w)"));
  QStringList named;
  for (const QString& sentence : text.split(sentences)) {
    if (sentence.endsWith(QStringLiteral(" off"))) continue;
    for (const QString& item : sentence.split(QStringLiteral(", "))) {
      for (int group = sgReady; group <= sgAckA; ++group) {
        const QString name = lesson_text::SpokenSignalName(static_cast<TSignalGroup>(group));
        if (item == name && !named.contains(name)) named << name;
      }
    }
  }
  return named;
}

// Whether a signal of this spoken name is lit.
bool LitByName(const Moment& moment, const QString& name) {
  for (int group = sgReady; group <= sgAckA; ++group) {
    if (moment.lit[static_cast<std::size_t>(group)] &&
        lesson_text::SpokenSignalName(static_cast<TSignalGroup>(group)) == name) {
      return true;
    }
  }
  return false;
}

std::optional<int> NamedCpuCount(const QString& text) {
  // "CPU 9", or the count alone after the acknowledge that moved a unit ("AC K, 9").
  static const QRegularExpression count(QStringLiteral("(?:\\bCPU |AC K, )(\\d+)\\b"));
  const QRegularExpressionMatch match = count.match(text);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1).toInt();
}

TEST_F(Narration, OnePhaseAKeyPressEachToldInFullThenStartGoesOnTimed) {
  SetPace(100);  // however fast the timed run, by hand each phase is told
  for (int press = 0; press < 7; ++press) {
    now += 10s;  // a listener with all the time there is
    NextPhase();
    EXPECT_FALSE(form.main->Enabled()) << "the run waits for the next press";
  }
  EXPECT_EQ(Phase, 3);
  now += 10s;
  Start();
  EXPECT_TRUE(form.main->Enabled()) << "Start goes back to the timed run";
  EXPECT_EQ(Phase, 3) << "from where the key left it";
  now += 10s;
  Stop();
  for (int press = 0; press < 3; ++press) {
    now += 10s;
    NextPhase();
  }
  EXPECT_FALSE(Running) << "Stop ends the run at the end of its pass, by hand too";
  now += 10s;
  EXPECT_EQ(Texts(), QStringList({
                                     "Running. Ready",
                                     "buses",
                                     "K B",
                                     "S T B",
                                     "AC K, 9",
                                     "K B, S T B, AC K off",
                                     "K B",
                                     // Pressed during a timed run too fast for it, Stop is told
                                     // with the next phase by hand.
                                     "Stopping after this pass. S T B",
                                     "AC K, 8",
                                     "Stopped. All signals off",
                                 })
                         .join('\n')
                         .toStdString());
}

// The key itself, pressed wherever the focus is in the window, Start's button or the slider.
TEST_F(Narration, TheNKeyPerformsOnePhaseWhereverTheFocusIs) {
  form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  QTest::keyClick(form.Button1->Widget(), Qt::Key_N);
  EXPECT_TRUE(Running);
  EXPECT_EQ(Phase, 1) << "the prelude's first phase performed";
  EXPECT_FALSE(form.main->Enabled());
  form.TrackBar1->Widget()->setFocus();
  QTest::keyClick(form.TrackBar1->Widget(), Qt::Key_N);
  EXPECT_EQ(Phase, 2);
  EXPECT_EQ(form.TrackBar1->Position(), 1000) << "the slider does not take the key";
}

// Stop pressed with Space: the screen reader says "space" first, cutting short what it was
// saying, and the news of the Stop waits for it.
TEST_F(Narration, AKeyPressedIsHeardBeforeTheNewsItBrings) {
  form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  Start();
  Tick();
  heard.clear();
  now += 10s;
  const Clock::time_point pressed = now;
  form.Button2->Widget()->setFocus();
  QTest::keyClick(form.Button2->Widget(), Qt::Key_Space);
  ASSERT_TRUE(StopRequested) << "Space pressed Stop";
  EXPECT_TRUE(heard.empty()) << "nothing over the key's name";
  WaitUntil(pressed + 5s);
  ASSERT_EQ(Texts(), "Stopping after this pass");
  const TSpeechTiming timing;
  EXPECT_GE(heard.front().at - pressed, timing.Length("space") + timing.Gap() - 150ms);
}

// Space pressed Stop just as an announcement was made: the screen reader dropped it unheard, to
// say "space", and its news is told after that, as it is by then. Pressed once the announcement
// was being heard, it cut that short, and nothing is told again.
TEST_F(Narration, AnAnnouncementAKeyDroppedUnheardIsToldAgain) {
  form.Widget()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  const struct {
    std::chrono::milliseconds pressedAfter;
    const char* toldAfterTheKey;
  } cases[] = {
      {20ms, "Stopping after this pass\nStopped. All signals off. CPU 9, object 1"},
      {400ms, "Stopped. All signals off"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pressedAfter.count());
    ResetToStartUp();
    form.Narrator->SetTiming(TSpeechTiming(300));  // a listener who hears each step in full
    form.Narrator->Reset();
    heard.clear();
    Start();
    // The acknowledge that moved the first unit, and its count, just announced.
    for (int tick = 0; tick < 10 && (heard.empty() || heard.back().text != "AC K, 9"); ++tick) {
      Tick();
    }
    ASSERT_EQ(Texts(), "Running\nReady\nbuses\nK B\nS T B\nAC K, 9");
    now += c.pressedAfter;
    heard.clear();
    form.Button2->Widget()->setFocus();
    QTest::keyClick(form.Button2->Widget(), Qt::Key_Space);
    ASSERT_TRUE(StopRequested);
    for (int tick = 0; Running && tick < 10; ++tick) Tick();
    WaitUntil(now + 10s);
    EXPECT_EQ(Texts(), c.toldAfterTheKey);
  }
}

TEST_F(Narration, StopWhileIdleIsToldAndShownOnTheStatusLine) {
  Stop();
  EXPECT_EQ(Texts(), "Stop noted. The next run stops after its first pass");
  EXPECT_EQ(form.Narrator->RunStateElement()->AccessibleName(),
            "Stop noted. The next run stops after its first pass");
  EXPECT_EQ(form.Narrator->Shown().run, rsStopPending);
}

TEST_F(Narration, TheSignalsAndCountsReadWithTheirStateAndLabels) {
  Start();
  for (int tick = 0; tick < 5; ++tick) Tick();
  const std::pair<TSignalGroup, const char*> expected[] = {
      {sgReady, "Ready on"}, {sgCpuBus, "DB, CB, AB on"}, {sgKB, "KB on"}, {sgAckB, "ACK(b) on"},
      {sgKA, "KA off"},      {sgAckA, "ACK(a) off"},
  };
  for (const auto& [group, text] : expected) {
    EXPECT_EQ(form.Narrator->SignalElement(group)->AccessibleName(), text);
    EXPECT_EQ(GroupLit(group), QString(text).endsWith(" on"));
  }
  EXPECT_EQ(form.Narrator->CountsElement()->AccessibleName(), "CPU 9, object 1");
  // Each description tells its wires' hints once, though several wires share one.
  for (int group = sgReady; group <= sgAckA; ++group) {
    const QString description =
        form.Narrator->SignalElement(static_cast<TSignalGroup>(group))->AccessibleDescription();
    QStringList hints;
    for (auto wire : GroupMembers(static_cast<TSignalGroup>(group)).wires) {
      if (!hints.contains((form.*wire)->Hint())) hints << (form.*wire)->Hint();
    }
    EXPECT_EQ(description, hints.join(' ')) << group;
  }
  EXPECT_TRUE(form.Narrator->SignalElement(sgStbB)->AccessibleDescription().contains("PC(5)"));
}

// The pace is told once the slider rests, timed from its last move; a notification that leaves
// it as heard says nothing.
TEST_F(Narration, TheNewPaceIsToldWithItsUnitOnceTheSliderRests) {
  const Clock::time_point moved = now;
  form.TrackBar1->SetPosition(999);
  WaitUntil(moved + 300ms);
  form.TrackBar1->SetPosition(998);
  WaitUntil(moved + 850ms);
  EXPECT_TRUE(heard.empty()) << "0.6 s after the first move, but not after the last";
  WaitUntil(moved + 1000ms);
  ASSERT_EQ(Texts(), "998 milliseconds per step");
  EXPECT_EQ(heard.front().at, moved + 900ms);
  form.TrackBar1Change(form.TrackBar1);  // the end of a drag: a notification that changes nothing
  WaitUntil(moved + 5s);
  form.TrackBar1->SetPosition(999);
  form.TrackBar1->SetPosition(998);  // and back before it rests
  WaitUntil(moved + 10s);
  EXPECT_EQ(heard.size(), 1u);
}

// Counts the listener read where a presenter shows them (the page's, reached by a screen reader)
// before the narrator told them are not told again; counts not read are told as before.
TEST_F(Narration, CountsReadWhereTheyAreShownAreNotToldAgain) {
  struct Change {
    int count;
    bool read;
    std::size_t heardFrom;  // the announcements made while this count was shown
  };
  std::vector<Change> changes;
  bool readNext = true;
  Start();
  for (int tick = 0; tick < 60 && Running; ++tick) {
    const int before = CpuCount;
    const std::size_t heardBefore = heard.size();
    Tick();
    if (CpuCount == before) continue;
    bool toldAtOnce = false;
    for (std::size_t i = heardBefore; i < heard.size(); ++i) {
      toldAtOnce = toldAtOnce || NamedCpuCount(heard[i].text) == CpuCount;
    }
    // Told with the step that moved the unit, the count was heard before it could be read.
    changes.push_back({CpuCount, readNext && !toldAtOnce, heardBefore});
    if (changes.back().read) form.Narrator->CountsRead();
    if (!toldAtOnce) readNext = !readNext;
  }
  WaitUntil(now + 10s);
  int read = 0;
  for (std::size_t c = 0; c < changes.size(); ++c) {
    const std::size_t until = c + 1 < changes.size() ? changes[c + 1].heardFrom : heard.size();
    bool told = false;
    for (std::size_t i = changes[c].heardFrom; i < until; ++i) {
      told = told || NamedCpuCount(heard[i].text) == changes[c].count;
    }
    EXPECT_EQ(told, !changes[c].read) << "CPU " << changes[c].count << "\n" << Texts();
    read += changes[c].read ? 1 : 0;
  }
  EXPECT_GE(read, 3) << Texts();
  EXPECT_GE(changes.size() - read, 3u) << Texts();
}

// Where not all the signals lit since the last announcement can be heard in time, the latest
// are told: they imply the earlier.
TEST(NarrationPolicy, WhereNotAllLightingsFitTheLatestAreTold) {
  TNews news;
  news.lit = {sgKB, sgStbB, sgAckB};
  TLessonState now;
  now.lit[sgKB] = now.lit[sgStbB] = now.lit[sgAckB] = true;
  const TSpeechTiming timing(175);
  TSpeechBudget budget;
  for (const auto& [fits, expected] : std::vector<std::pair<QString, QString>>{
           {"K B, S T B, AC K", "K B, S T B, AC K"},
           {"S T B, AC K", "S T B, AC K"},
           {"AC K", "AC K"},
       }) {
    budget.deadline = timing.Length(fits) + timing.Gap();
    const TTelling told = ChooseWhatToSay(news, now, budget, timing);
    EXPECT_EQ(told.text.toStdString(), expected.toStdString());
  }
}

// The announcements a run at each pace makes, Stop pressed at every point of a pass, in output
// and in input passes, heard by a listener at `wordsPerMinute` through espeak-ng: one after the
// other, each for its spoken length, a screen reader's pause between.
class HeldToWhatItTells : public Narration {
 protected:
  void SetUp() override {
    if (!testing_support::HaveEspeak()) GTEST_SKIP() << "no espeak-ng to hear the narrator with";
    Narration::SetUp();
  }
};

TEST_F(HeldToWhatItTells, AtEachPaceNothingUntrueNothingStaleNoBacklog) {
  constexpr int kWordsPerMinute = 175;  // Orca's default rate
  form.Narrator->SetTiming(TSpeechTiming(kWordsPerMinute));
  for (const int pace : {1000, 500, 100}) {
    for (const int stopAfter : {57, 58, 59, 60, 61, 62, 63, 64}) {
      SCOPED_TRACE(testing::Message() << pace << " ms per step, Stop after " << stopAfter);
      const Clock::time_point end = Run(pace, stopAfter);
      const auto period = std::chrono::milliseconds(pace);
      const auto step = std::max<Clock::duration>(period, 500ms);
      ASSERT_FALSE(heard.empty());
      EXPECT_TRUE(heard.back().text.startsWith("Stopped. All signals off"))
          << heard.back().text.toStdString();

      // Onset and end of each as the listener hears it.
      const auto gap = 350ms;
      Clock::time_point free{};
      std::map<std::pair<QString, int>, int> lightingsTold;  // (name, pass) -> times named
      std::set<int> countsTold;                              // passes whose counts were told
      for (const Heard& h : heard) {
        const Clock::time_point onset = std::max(h.at, free + gap);
        const auto length = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(*EspeakLength(h.text, "en-us", kWordsPerMinute)));
        const Clock::time_point ended = onset + length;
        free = ended;
        const std::string said = h.text.toStdString();
        // True as it begins; no more than a step out of date as it ends.
        const Moment& begun = LessonAt(lesson, onset);
        const Moment& stepBeforeEnd = LessonAt(lesson, ended - period);
        for (const QString& name : NamedLit(h.text)) {
          EXPECT_TRUE(LitByName(begun, name)) << said << " is untrue when heard";
          bool litLately = false;
          for (const Moment& m : lesson) {
            if (m.at <= ended && LitByName(m, name) &&
                (m.at >= ended - period || &m == &stepBeforeEnd)) {
              litLately = true;
            }
          }
          EXPECT_TRUE(litLately) << said << " is more than a step stale when it ends";
          // Which pass it tells of: passes begin every four steps after the prelude's two.
          const auto sinceStart =
              std::chrono::duration_cast<std::chrono::milliseconds>(h.at - lesson.front().at);
          lightingsTold[{name, static_cast<int>((sinceStart / period - 3) / 4)}]++;
        }
        const auto tick = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(h.at - lesson.front().at) /
            period);
        if (const auto cpu = NamedCpuCount(h.text)) {
          EXPECT_EQ(*cpu, begun.cpuCount) << said << " is untrue when heard";
          countsTold.insert((tick - 3) / 4);
        }
        if (pace < 500 && &h != &heard.back()) {
          EXPECT_TRUE(NamedLit(h.text).empty() && !NamedCpuCount(h.text))
              << said << ": faster than a listener can follow, only the run's state";
        }
      }
      const Heard& last = heard.back();
      const auto lastLength = std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(*EspeakLength(last.text, "en-us", kWordsPerMinute)));
      EXPECT_LE(free - end, lastLength + step)
          << "a backlog: the last sound ends " << std::chrono::duration<double>(free - end).count()
          << " s after the run's end";

      if (pace == 1000) {
        // Every whole pass before the Stop: its data line, strobe and acknowledge each named,
        // and the counts.
        const int passes = (stopAfter - 2) / 4;
        int missed = 0;
        for (int pass = 0; pass < passes; ++pass) {
          const bool output = pass < 10;
          for (const TSignalGroup group :
               output ? std::array{sgKB, sgStbB, sgAckB} : std::array{sgKA, sgStbA, sgAckA}) {
            if (!lightingsTold.count({lesson_text::SpokenSignalName(group), pass})) {
              ++missed;
              ADD_FAILURE() << lesson_text::SignalName(group).toStdString() << " of pass "
                            << pass + 1 << " not named";
            }
          }
        }
        EXPECT_EQ(missed, 0);
        EXPECT_GE(static_cast<int>(countsTold.size()), passes) << "the counts of each pass";
      }
    }
  }
}

// Every announcement the narrator makes, in the language loaded now, by a listener at each
// rate: whole runs at several paces with Stop at each point of a pass, a run by hand, Stop while
// idle, and the pace at each hundred and some between.
class SpeechTimingModel : public HeldToWhatItTells {
 public:
  // How far, in seconds, an estimate may fall short of espeak-ng and run over it, and its mean
  // error over all the announcements at one rate.
  static constexpr double kShortBy = 0.6, kLongBy = 0.5, kMeanError = 0.13;

 protected:
  QSet<QString> EveryAnnouncement() {
    QSet<QString> texts;
    for (const int wordsPerMinute : {145, 175, 342, 449}) {
      form.Narrator->SetTiming(TSpeechTiming(wordsPerMinute));
      for (const int pace : {1000, 700, 500, 100}) {
        for (const int stopAfter : {40, 41, 42, 43, 60, 61, 62, 63}) {
          Run(pace, stopAfter);
          for (const Heard& h : heard) texts << h.text;
        }
      }
    }
    ResetToStartUp();
    heard.clear();
    Stop();
    for (int press = 0; press < 12; ++press) {
      now += 10s;
      NextPhase();
    }
    for (const int pace : {100, 101, 250, 537, 998, 999, 1000}) {
      form.TrackBar1->SetPosition(pace == 1000 ? 999 : 1000);
      form.Narrator->Reset();
      form.TrackBar1->SetPosition(pace);
      WaitUntil(now + 10s);
    }
    for (const Heard& h : heard) texts << h.text;
    return texts;
  }
};

// The model against espeak-ng's own spoken length of each announcement, in both languages, at
// the rates of Orca's settings 35, 50, 65, 80 and 99: never short by more than 0.6 s nor long by
// more than 0.5 s (short builds a queue, long holds news back), and on the whole close.
TEST_F(SpeechTimingModel, EveryAnnouncementAtEachRateAsEspeakNgSaysIt) {
  struct Language {
    const char* voice;
    QLocale locale;
  };
  for (const Language& language :
       {Language{"en-us", QLocale(QLocale::English)}, Language{"ru", QLocale(QLocale::Russian)}}) {
    QTranslator translator;
    if (language.locale.language() != QLocale::English) {
      ASSERT_TRUE(translator.load(language.locale, QStringLiteral("vebra"), QStringLiteral("_"),
                                  QStringLiteral(":/i18n")));
      QCoreApplication::installTranslator(&translator);
    }
    const QSet<QString> texts = EveryAnnouncement();
    QCoreApplication::removeTranslator(&translator);
    EXPECT_GT(texts.size(), 30);
    for (const int orcaRate : {35, 50, 65, 80, 99}) {
      const int wordsPerMinute = TSpeechTiming::OrcaRateToWordsPerMinute(orcaRate);
      const TSpeechTiming timing(wordsPerMinute);
      double totalError = 0;
      for (const QString& text : texts) {
        const double spoken = *EspeakLength(text, language.voice, wordsPerMinute);
        const double estimated = std::chrono::duration<double>(timing.Length(text)).count();
        SCOPED_TRACE(testing::Message() << language.voice << " at " << wordsPerMinute
                                        << " words a minute: \"" << text.toStdString() << "\"");
        EXPECT_GE(estimated, spoken - kShortBy) << "spoken in " << spoken << " s";
        EXPECT_LE(estimated, spoken + kLongBy) << "spoken in " << spoken << " s";
        totalError += std::abs(estimated - spoken);
      }
      EXPECT_LE(totalError / static_cast<double>(texts.size()), kMeanError)
          << language.voice << " at " << wordsPerMinute << " words a minute";
    }
  }
}

}  // namespace
