// The window in the user's language, run under LANG=ru_RU.UTF-8 on X11 with the accessibility
// bus up: every text Vebra adds (hints, accessible names and descriptions, what is announced) is
// Russian, while the diagram's own captions and signal names stay as they are.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <functional>
#include <map>

#include "messages.h"
#include "narration.h"
#include "support/main_window.h"
#include "vcl/translate.h"

using testing_support::MainWindow;
using testing_support::ResetToStartUp;

namespace {

bool IsRussian(const QString& text) {
  static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
  return text.contains(cyrillic);
}

TForm1& RussianWindow() {
  static const bool loaded = [] {
    if (!vcl::LoadTranslation(QStringLiteral(":/i18n"), QStringLiteral("vebra"))) return false;
    QCoreApplication::installTranslator(vcl::LoadedTranslation());
    return true;
  }();
  EXPECT_TRUE(loaded) << "no Russian translation for LANG=" << qgetenv("LANG").toStdString();
  return MainWindow();
}

TEST(Russian, EveryHintAndAccessibleTextOfTheWindowIsTranslated) {
  TForm1& form = RussianWindow();
  int hints = 0, named = 0;
  for (vcl::TComponent* component : form.Components()) {
    if (auto* control = dynamic_cast<vcl::TControl*>(component); control) {
      if (!control->Hint().isEmpty()) {
        ++hints;
        EXPECT_TRUE(IsRussian(control->Hint()))
            << control->Name().toStdString() << ": " << control->Hint().toStdString();
      }
    }
    if (auto* windowed = dynamic_cast<vcl::TWinControl*>(component); windowed) {
      const QWidget* widget = windowed->Widget();
      for (const QString& text : {widget->accessibleName(), widget->accessibleDescription()}) {
        if (text.isEmpty()) continue;
        ++named;
        EXPECT_TRUE(IsRussian(text))
            << windowed->Name().toStdString() << ": " << text.toStdString();
      }
    }
  }
  EXPECT_GE(hints, 50) << "every signal's wires, arrowheads and name, and the blocks";
  EXPECT_EQ(named, 18) << "the buttons, slider, displays and blocks, each named and described";
  EXPECT_EQ(form.Narrator->RunStateElement()->AccessibleName(), QStringLiteral("Обмен не запущен"));
  EXPECT_TRUE(IsRussian(form.Narrator->RunStateElement()->AccessibleDescription()));
  EXPECT_EQ(form.Narrator->CountsElement()->AccessibleName(),
            QStringLiteral("У процессора 10, у объекта 0"));
}

// Each signal keeps the diagram's name, in the number its group stands for.
TEST(Russian, SignalElementsKeepTheDiagramsNamesAndDescribeThemInRussian) {
  TForm1& form = RussianWindow();
  ResetToStartUp();
  const char* const names[] = {"Снят сигнал Ready",  "Сняты сигналы DB, CB, AB", "Снят сигнал KB",
                               "Снят сигнал STB(b)", "Снят сигнал ACK(b)",       "Снят сигнал KA",
                               "Снят сигнал STB(a)", "Снят сигнал ACK(a)"};
  for (int group = sgReady; group <= sgAckA; ++group) {
    const vcl::TAccessibleItem* element =
        form.Narrator->SignalElement(static_cast<TSignalGroup>(group));
    EXPECT_EQ(element->AccessibleName(), QString::fromUtf8(names[group]));
    EXPECT_TRUE(IsRussian(element->AccessibleDescription())) << names[group];
  }
  EXPECT_EQ(form.Narrator->SignalElement(sgStbB)->AccessibleDescription(),
            QStringLiteral("STB(b): ППИ подаёт строб объекту по линии PC(5): единица из порта B "
                           "готова к приёму."));
  form.Button1Click(form.Button1);
  form.mainTimer(form.main);
  form.mainTimer(form.main);
  EXPECT_EQ(form.Narrator->SignalElement(sgCpuBus)->AccessibleName(),
            QStringLiteral("Выставлены сигналы DB, CB, AB"));
  ResetToStartUp();
}

TEST(Russian, TheDiagramsCaptionsStayAsTheyAre) {
  TForm1& form = RussianWindow();
  EXPECT_EQ(form.Caption(), QStringLiteral("Vebra"));
  EXPECT_EQ(form.Button1->Caption(), QStringLiteral("Кн1 (start)"));
  EXPECT_EQ(form.Button2->Caption(), QStringLiteral("Кн2 (stop)"));
  const std::pair<vcl::TLabel*, const char*> captions[] = {
      {form.Label1, "CPU"},     {form.Label3, "PPI"},     {form.Label4, "I8255"},
      {form.Label2, "OBJ"},     {form.Label42, "DC 1"},   {form.Label13, "Ready"},
      {form.Label36, "STB(b)"}, {form.Label34, "ACK(a)"}, {form.Label38, "PC(7)"},
      {form.Label7, "DB"},
  };
  for (const auto& [label, caption] : captions) {
    EXPECT_EQ(label->Caption(), QString::fromUtf8(caption)) << label->Name().toStdString();
  }
}

TEST(Russian, EveryTerminalTextIsTranslated) {
  RussianWindow();
  const QString program = QStringLiteral("vebra");
  const QString texts[] = {
      messages::Help(program),
      messages::Version(program),
      messages::UnknownOption(program, QStringLiteral("--bogus")),
      messages::MissingValue(program, QStringLiteral("-platform")),
      messages::UnexpectedArgument(program, QStringLiteral("file")),
      messages::MissingFace(program, QStringLiteral("Liberation Sans"),
                            QStringLiteral("fonts-liberation2")),
  };
  for (const QString& text : texts) EXPECT_TRUE(IsRussian(text)) << text.toStdString();
  EXPECT_TRUE(messages::Help(program).startsWith(QStringLiteral("Использование: vebra ")));
}

// The narrator's clock in HeardInRussian; each event comes long after the last, so that the
// listener has heard each announcement before the next.
TNarrator::Clock::time_point now{};
void Click(TButton* button) {
  now += std::chrono::seconds(10);
  button->Click();
}
void Tick(TForm1& form) {
  now += std::chrono::seconds(10);
  form.mainTimer(form.main);
}

// What a listening screen reader is told, in Russian, with the right plural forms: the text
// inside each notification of the run's status line, as the bridge passes it on.
QStringList HeardInRussian(int pace, const std::function<void(TForm1&)>& run) {
  TForm1& form = RussianWindow();
  ResetToStartUp();
  form.TrackBar1->SetPosition(pace);
  form.Narrator->SetClock([] { return now; });
  form.Narrator->Reset();
  static QStringList heard;
  heard.clear();
  // The news' text as its last name change gave it, as a reader that caches names knows it.
  static QString named;
  named.clear();
  QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    QAccessibleInterface* face = event->accessibleInterface();
    if (event->type() == QAccessible::NameChanged && face->parent() &&
        face->parent()->role() == QAccessible::Notification) {
      named = face->text(QAccessible::Name);
    }
    if (event->type() == QAccessible::ObjectShow && face->role() == QAccessible::Notification) {
      EXPECT_EQ(face->parent()->role(), QAccessible::StatusBar);
      EXPECT_EQ(face->text(QAccessible::Name), QString()) << "the text is in its child";
      heard << face->child(0)->text(QAccessible::Name);
      EXPECT_EQ(named, heard.last()) << "the text is named before the news shows";
      named.clear();
    }
  });
  // The bridge switches itself on once the accessibility bus has answered.
  EXPECT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
      << "run on X11 with the accessibility bus (with-atspi)";
  run(form);
  QAccessible::installUpdateHandler(nullptr);
  form.Narrator->SetClock([] { return TNarrator::Clock::now(); });
  ResetToStartUp();
  return heard;
}

TEST(Russian, AnnouncementsOfARun) {
  const QStringList heard = HeardInRussian(1000, [](TForm1& form) {
    Click(form.Button1);
    for (int tick = 0; tick < 6; ++tick) Tick(form);
    Click(form.Button2);
    for (int tick = 0; tick < 4; ++tick) Tick(form);
    Click(form.Button2);
  });
  const QStringList expected = {
      "Идёт обмен",
      // The diagram's names, the same in both languages, their letters apart to be spelled.
      "Ready",
      "шины",
      "K B",
      "S T B",
      "AC K, 9",
      "Остановка по окончании текущего цикла",
      "K B",
      "S T B",
      "AC K, 8",
      // The counts were heard with the acknowledge.
      "Обмен остановлен. Все сигналы сняты",
      "Остановка запомнена. Следующий обмен остановится после первого цикла",
  };
  EXPECT_EQ(heard.join("\n").toStdString(), expected.join("\n").toStdString());
}

// Faster than a listener can follow each signal, only the run's state is told, with the counts
// at the end; the elements still follow every step.
TEST(Russian, AtAFastPaceTheRunStateIsAnnouncedWithTheCountsAtTheEnd) {
  const QStringList heard = HeardInRussian(100, [](TForm1& form) {
    Click(form.Button1);
    for (int tick = 0; tick < 5; ++tick) Tick(form);
    EXPECT_TRUE(form.Narrator->Shown().lit[sgAckB]) << "ACK(b) lit at tick 5";
    Click(form.Button2);
    Tick(form);
  });
  const QStringList expected = {
      "Идёт обмен",
      "Обмен остановлен. Все сигналы сняты. У процессора 9, у объекта 1",
  };
  EXPECT_EQ(heard.join("\n").toStdString(), expected.join("\n").toStdString());
}

// Faster than a listener can follow each signal, the elements and the counts' displays tell a
// screen reader of their changes paced (each change sends it querying the program, which costs
// more than the step): within a second of the last one told, an element's change waits. The
// run's end finds what the reader was told of every element and display as it then stands.
TEST(Russian, AtAFastPaceTheElementsTellTheirChangesPacedAndCurrentByTheEnd) {
  TForm1& form = RussianWindow();
  ResetToStartUp();
  form.TrackBar1->SetPosition(100);
  form.Narrator->SetClock([] { return now; });
  form.Narrator->Reset();
  // What the reader was told of each element's name and each display's text, through the events
  // alone; and what it knew when "Stopped" was shown.
  static std::map<QAccessibleInterface*, QString> known;
  static int namesTold;
  static std::map<QAccessibleInterface*, QString> knownAtEnd;
  known.clear();
  knownAtEnd.clear();
  namesTold = 0;
  QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    QAccessibleInterface* face = event->accessibleInterface();
    if (!face) return;
    QString& text = known[face];
    switch (event->type()) {
      case QAccessible::NameChanged:
        if (face->role() == QAccessible::StaticText && face->parent() &&
            face->parent()->role() != QAccessible::Notification) {
          ++namesTold;
          text = face->text(QAccessible::Name);
        }
        break;
      case QAccessible::TextInserted: {
        const auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        text.insert(e->changePosition(), e->textInserted());
        break;
      }
      case QAccessible::TextRemoved: {
        const auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        const auto length = static_cast<int>(e->textRemoved().size());
        EXPECT_EQ(text.mid(e->changePosition(), length), e->textRemoved()) << "not what was told";
        text.remove(e->changePosition(), length);
        break;
      }
      case QAccessible::TextUpdated: {
        const auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        const auto length = static_cast<int>(e->textRemoved().size());
        EXPECT_EQ(text.mid(e->changePosition(), length), e->textRemoved()) << "not what was told";
        text.replace(e->changePosition(), length, e->textInserted());
        break;
      }
      case QAccessible::ObjectShow:
        if (face->role() == QAccessible::Notification &&
            face->child(0)
                ->text(QAccessible::Name)
                .startsWith(QStringLiteral("Обмен остановлен"))) {
          knownAtEnd = known;
        }
        break;
      default:
        break;
    }
  });
  ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
      << "run on X11 with the accessibility bus (with-atspi)";
  const auto names = [&form] {
    QStringList all;
    for (int group = sgReady; group <= sgAckA; ++group) {
      all << form.Narrator->SignalElement(static_cast<TSignalGroup>(group))->AccessibleName();
    }
    return all << form.Narrator->CountsElement()->AccessibleName();
  };
  // The displays' texts as the reader read them when it met them.
  for (vcl::TEdit* display : {form.Edit1, form.Edit2}) {
    known[QAccessible::queryAccessibleInterface(display->Widget())] = display->Text();
  }
  // Ten passes, then Stop: the ticks come far faster than a second apart in real time.
  int changes = 0;
  QStringList before = names();
  const auto tick = [&] {
    Tick(form);
    const QStringList after = names();
    for (qsizetype i = 0; i < after.size(); ++i) changes += after[i] != before[i];
    before = after;
  };
  Click(form.Button1);
  for (int i = 0; i < 42; ++i) tick();
  Click(form.Button2);
  while (Running) tick();
  QAccessible::installUpdateHandler(nullptr);
  form.Narrator->SetClock([] { return TNarrator::Clock::now(); });

  EXPECT_GT(changes, 80);
  EXPECT_LE(namesTold * 4, changes) << namesTold << " name changes told of " << changes;
  ASSERT_FALSE(knownAtEnd.empty()) << "the run's end was never shown";
  for (int group = sgReady; group <= sgAckA; ++group) {
    vcl::TAccessibleItem* element = form.Narrator->SignalElement(static_cast<TSignalGroup>(group));
    EXPECT_EQ(knownAtEnd[element->Interface()].toStdString(),
              element->AccessibleName().toStdString());
  }
  vcl::TAccessibleItem* counts = form.Narrator->CountsElement();
  EXPECT_EQ(knownAtEnd[counts->Interface()].toStdString(), counts->AccessibleName().toStdString());
  for (vcl::TEdit* display : {form.Edit1, form.Edit2}) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(display->Widget());
    EXPECT_EQ(knownAtEnd[face].toStdString(), display->Text().toStdString());
  }
  ResetToStartUp();
}

// One phase a key press, each phase told in full: the three lines of a pass go dark together, in
// the plural of all three, and "Ready" alone in the singular.
TEST(Russian, OnePhaseAKeyPressTellsTheDarkeningInItsNumber) {
  const QStringList heard = HeardInRussian(1000, [](TForm1& form) {
    for (int press = 0; press < 6; ++press) {
      now += std::chrono::seconds(10);
      form.NextPhaseKey(&form);
    }
    EXPECT_EQ(form.Narrator->SignalElement(sgReady)->AccessibleName().toStdString(),
              "Выставлен сигнал Ready");
    EXPECT_EQ(form.Narrator->SignalElement(sgCpuBus)->AccessibleName().toStdString(),
              "Выставлены сигналы DB, CB, AB");
    EXPECT_EQ(form.Narrator->SignalElement(sgKB)->AccessibleName().toStdString(), "Снят сигнал KB");
  });
  ASSERT_EQ(heard.size(), 6);
  EXPECT_EQ(heard[5].toStdString(), "Сняты сигналы K B, S T B, AC K");
}

}  // namespace
