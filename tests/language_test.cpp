// The window in the user's language, run under LANG=ru_RU.UTF-8 on X11 with the accessibility
// bus up: every text Vebra adds (hints, accessible names and descriptions, what is announced) is
// Russian, while the diagram's own captions and signal names stay as they are.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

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
  EXPECT_EQ(form.RunState->AccessibleName(), QStringLiteral("Ожидание"));
  EXPECT_TRUE(IsRussian(form.RunState->AccessibleDescription()));
}

TEST(Russian, SignalElementsKeepTheDiagramsNamesAndDescribeThemInRussian) {
  TForm1& form = RussianWindow();
  const char* const names[] = {"Ready",  "DB, CB, AB", "KB",     "STB(b)",
                               "ACK(b)", "KA",         "STB(a)", "ACK(a)"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    EXPECT_EQ(form.SignalElements[i]->AccessibleName(), QString::fromUtf8(names[i]));
    EXPECT_TRUE(IsRussian(form.SignalElements[i]->AccessibleDescription())) << names[i];
  }
  EXPECT_EQ(form.SignalElements[3]->AccessibleDescription(),
            QStringLiteral("STB(b): ППИ подаёт строб объекту с PC(5): единица на порту B готова "
                           "к приёму."));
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

// What a listening screen reader is told, in Russian, with the right plural forms. The handler
// takes the events that the accessibility bridge would pass on.
TEST(Russian, AnnouncementsOfARun) {
  TForm1& form = RussianWindow();
  ResetToStartUp();
  Narrate(form);  // what the reset changed is not news
  static QStringList heard;
  heard.clear();
  QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    if (event->type() == QAccessible::ObjectShow &&
        event->accessibleInterface()->role() == QAccessible::Notification) {
      heard << event->accessibleInterface()->text(QAccessible::Name);
    }
  });
  // The bridge switches itself on once the accessibility bus has answered.
  ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
      << "run on X11 with the accessibility bus (with-atspi)";
  form.Button1Click(form.Button1);
  for (int tick = 0; tick < 6; ++tick) form.mainTimer(form.main);
  form.Button2Click(form.Button2);
  for (int tick = 0; tick < 4; ++tick) form.mainTimer(form.main);
  QAccessible::installUpdateHandler(nullptr);
  const QStringList expected = {
      "Идёт обмен",
      "Ready включён",
      "DB, CB, AB включён",
      "KB включён",
      "STB(b) включён",
      "ACK(b) включён. Процессор 9, объект 1",
      "KB, STB(b), ACK(b) выключены",
      "Остановка в конце этого цикла",
      "KB включён",
      "STB(b) включён",
      "ACK(b) включён. Процессор 8, объект 2",
      "Остановлено. Все сигналы выключены",
  };
  EXPECT_EQ(heard, expected);
  ResetToStartUp();
}

// Faster than a listener can follow, only the counts and the run's state are announced; the
// elements still follow every step.
TEST(Russian, AtAFastPaceTheCountsAndTheRunStateAreAnnounced) {
  TForm1& form = RussianWindow();
  ResetToStartUp();
  Narrate(form);  // what the reset changed is not news
  form.TrackBar1->SetPosition(100);
  ASSERT_EQ(form.main->Interval(), 100);
  static QStringList heard;
  heard.clear();
  QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
    if (event->type() == QAccessible::ObjectShow &&
        event->accessibleInterface()->role() == QAccessible::Notification) {
      heard << event->accessibleInterface()->text(QAccessible::Name);
    }
  });
  ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000));
  form.Button1Click(form.Button1);
  for (int tick = 0; tick < 5; ++tick) form.mainTimer(form.main);
  EXPECT_TRUE(form.SignalElements[4]->Checked()) << "ACK(b) lit at tick 5";
  form.Button2Click(form.Button2);
  form.mainTimer(form.main);
  QAccessible::installUpdateHandler(nullptr);
  const QStringList expected = {
      "Идёт обмен",
      "Процессор 9, объект 1",
      "Остановка в конце этого цикла",
      "Остановлено. Все сигналы выключены",
  };
  EXPECT_EQ(heard, expected);
  ResetToStartUp();
}

}  // namespace
