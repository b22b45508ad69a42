// The command line: --help and --version answered without a display or a window, options the
// program does not know refused with status 2, Qt's own options passed on to Qt, the manual page
// saying what --help says, and the warning for a face the window draws with that is missing.
#include "command_line.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "faces.h"
#include "layout.h"
#include "support/child_process.h"
#include "vcl/graphics.h"

namespace {

using command_line::Action;

struct ParseCase {
  std::vector<const char*> args;  // after the program name
  Action action;
  const char* offending;  // for Reject
  bool missingValue;
};

TEST(CommandLine, ReadsItsOwnOptionsAndStepsOverQtsWithTheirValues) {
  const ParseCase cases[] = {
      {{}, Action::Run, "", false},
      {{"--help"}, Action::ShowHelp, "", false},
      {{"-h"}, Action::ShowHelp, "", false},
      {{"--version"}, Action::ShowVersion, "", false},
      {{"-v"}, Action::ShowVersion, "", false},
      {{"-platform", "offscreen"}, Action::Run, "", false},
      {{"--platform", "offscreen", "-style", "fusion"}, Action::Run, "", false},
      {{"-style=fusion", "-reverse", "-display", ":1", "-name", "x"}, Action::Run, "", false},
      {{"-qwindowgeometry", "100x100+0+0", "-qwindowtitle", "T"}, Action::Run, "", false},
      {{"-stylesheet=a.qss", "-widgetcount", "-nograb"}, Action::Run, "", false},
      // A session manager restores the program with the session's identity.
      {{"-session", "1a2b3c_4711"}, Action::Run, "", false},
      // A Qt option's value is Qt's even when it looks like an option.
      {{"-qwindowtitle", "--help"}, Action::Run, "", false},
      {{"-platform", "offscreen", "--version"}, Action::ShowVersion, "", false},
      {{"--frobnicate"}, Action::Reject, "--frobnicate", false},
      {{"-x"}, Action::Reject, "-x", false},
      {{"-platform=offscreen"}, Action::Reject, "-platform=offscreen", false},
      {{"--help=yes"}, Action::Reject, "--help=yes", false},
      {{"file.txt"}, Action::Reject, "file.txt", false},
      {{"--"}, Action::Reject, "--", false},
      {{"-style"}, Action::Reject, "-style", true},
      {{"-reverse", "-platform"}, Action::Reject, "-platform", true},
      // The listener's speech rate, in words a minute, with its value after a space or "=".
      {{"--speech-rate", "175"}, Action::Run, "", false},
      {{"--speech-rate=449", "-platform", "offscreen"}, Action::Run, "", false},
      {{"--speech-rate", "fast"}, Action::Reject, "fast", false},
      {{"--speech-rate=79"}, Action::Reject, "79", false},
      {{"--speech-rate=501"}, Action::Reject, "501", false},
      {{"--speech-rate"}, Action::Reject, "--speech-rate", true},
      // Left to right: the first that decides wins.
      {{"--frobnicate", "--help"}, Action::Reject, "--frobnicate", false},
      {{"--version", "--frobnicate"}, Action::ShowVersion, "", false},
  };
  for (const ParseCase& c : cases) {
    std::vector<const char*> argv = {"vebra"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string shown;
    for (const char* a : c.args) shown += std::string(" ") + a;
    SCOPED_TRACE("vebra" + shown);
    const command_line::Outcome outcome =
        command_line::Parse(static_cast<int>(argv.size()), argv.data());
    EXPECT_EQ(outcome.action, c.action);
    EXPECT_EQ(outcome.offending, c.offending);
    EXPECT_EQ(outcome.missingValue, c.missingValue);
  }
  const char* rate[] = {"vebra", "--speech-rate", "80", "--speech-rate=320"};
  EXPECT_EQ(command_line::Parse(4, rate).speechRate, 320) << "the last one given";
  EXPECT_EQ(command_line::Parse(3, rate).speechRate, 80);
  EXPECT_EQ(command_line::Parse(1, rate).speechRate, std::nullopt);
}

struct Finished {
  int status = -1;
  QString out, err;
  QByteArray rawOut, rawErr;  // as written
  bool finished = false;
};

// Runs the real program with no display at all, so that anything needing one fails.
Finished RunVebra(const QStringList& args, const QProcessEnvironment& extra = {},
                  int waitMs = 10000) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  for (const QString& key : extra.keys()) env.insert(key, extra.value(key));
  process.setProcessEnvironment(env);
  process.start(QStringLiteral(VEBRA_BINARY), args);
  Finished run;
  if (!process.waitForStarted()) return run;
  run.finished = process.waitForFinished(waitMs);
  if (!run.finished) {
    process.kill();
    process.waitForFinished();
  }
  run.status = process.exitCode();
  run.rawOut = process.readAllStandardOutput();
  run.rawErr = process.readAllStandardError();
  run.out = QString::fromUtf8(run.rawOut);
  run.err = QString::fromUtf8(run.rawErr);
  return run;
}

TEST(CommandLine, HelpAndVersionNeedNoDisplayAndPrintWhatDesktopProgramsPrint) {
  const Finished help = RunVebra({QStringLiteral("--help")});
  ASSERT_TRUE(help.finished);
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
  EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: vebra [OPTION]...\n")))
      << help.out.toStdString();
  for (const char* line : {"  -h, --help ", "  -v, --version ", "-platform NAME"}) {
    EXPECT_TRUE(help.out.contains(QString::fromUtf8(line))) << line;
  }
  const Finished shortHelp = RunVebra({QStringLiteral("-h")});
  EXPECT_EQ(shortHelp.status, 0);
  EXPECT_EQ(shortHelp.out, help.out);

  const Finished version = RunVebra({QStringLiteral("--version")});
  ASSERT_TRUE(version.finished);
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.err.isEmpty()) << version.err.toStdString();
  // The version and the copyright line the build defines (the text is one of the translations').
  EXPECT_EQ(version.out.toStdString(), "vebra " VEBRA_VERSION "\n" VEBRA_COPYRIGHT "\n");
  const Finished shortVersion = RunVebra({QStringLiteral("-v")});
  EXPECT_EQ(shortVersion.status, 0);
  EXPECT_EQ(shortVersion.out, version.out);
}

TEST(CommandLine, WhatItCannotAcceptIsOneLineNamingItWithTheHintAndStatusTwo) {
  struct Case {
    QStringList args;
    const char* named;
    const char* says;  // what is wrong with it
  };
  const Case cases[] = {
      {{QStringLiteral("--frobnicate")}, "'--frobnicate'", "unknown option"},
      {{QStringLiteral("-x")}, "'-x'", "unknown option"},
      {{QStringLiteral("notes.txt")}, "'notes.txt'", "unexpected argument"},
      {{QStringLiteral("-platform")}, "'-platform'", "needs a value"},
      {{QStringLiteral("-reverse"), QStringLiteral("--display")}, "'--display'", "needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.named);
    const Finished run = RunVebra(c.args);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.endsWith(u'\n'));
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("vebra: "))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.named))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("vebra --help"))) << run.err.toStdString();
  }
}

// Bytes the program wrote, read as KOI8-R.
QString FromKoi8R(QByteArray bytes) {
  const iconv_t converter = iconv_open("UTF-8", "KOI8-R");
  EXPECT_NE(reinterpret_cast<std::intptr_t>(converter), -1);
  // Every byte is a character in KOI8-R, of at most three bytes in UTF-8.
  QByteArray utf8(bytes.size() * 3, '\0');
  char* in = bytes.data();
  char* out = utf8.data();
  std::size_t inLeft = static_cast<std::size_t>(bytes.size()), outLeft = utf8.size();
  iconv(converter, &in, &inLeft, &out, &outLeft);
  iconv_close(converter);
  return QString::fromUtf8(utf8.constData(), out - utf8.constData());
}

TEST(CommandLine, UnderALocaleOfAnotherEncodingItsTextsAreInThatEncoding) {
  QProcess locales;
  locales.start(QStringLiteral("locale"), {QStringLiteral("-a")});
  locales.waitForFinished();
  if (!locales.readAllStandardOutput().split('\n').contains("ru_RU.koi8r")) {
    GTEST_SKIP() << "the locale ru_RU.KOI8-R is not generated here (scripts/setup generates it)";
  }
  QProcessEnvironment koi8r;
  koi8r.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.KOI8-R"));
  koi8r.insert(QStringLiteral("LANGUAGE"), QString());
  // The help, an error line and the line of a display that cannot open.
  struct Case {
    QStringList args;
    bool toStdout;
    const char* begins;
  };
  const Case cases[] = {
      {{QStringLiteral("--help")}, true, "Использование: vebra [ПАРАМЕТР]...\nПоказывает по шагам"},
      {{QStringLiteral("--bogus")}, false, "vebra: неизвестный параметр "},
      {{}, false, "vebra: не удаётся открыть дисплей X11: переменная DISPLAY не задана\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.begins);
    const Finished run = RunVebra(c.args, koi8r);
    ASSERT_TRUE(run.finished);
    const QString text = FromKoi8R(c.toStdout ? run.rawOut : run.rawErr);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.begins))) << text.toStdString();
  }
  // An argument typed on such a terminal is named as it was typed: "файл" in KOI8-R.
  testing_support::ChildProcess typed(VEBRA_BINARY, {"\xC6\xC1\xCA\xCC"},
                                      {{"LC_ALL", "ru_RU.KOI8-R"}, {"LANGUAGE", std::nullopt}});
  ASSERT_TRUE(typed.WaitForExit(std::chrono::seconds(10)).has_value());
  const QString named = FromKoi8R(QByteArray::fromStdString(typed.Stderr()));
  EXPECT_TRUE(named.contains(QStringLiteral("файл"))) << named.toStdString();
}

TEST(CommandLine, QtsOwnOptionsReachQt) {
  // With no display the X11 platform fails at once; "-platform offscreen" must reach Qt for the
  // program to come up and wait for events instead.
  const Finished noDisplay = RunVebra({});
  ASSERT_TRUE(noDisplay.finished);
  EXPECT_EQ(noDisplay.status, 1);

  const QStringList forms[] = {
      {QStringLiteral("-platform"), QStringLiteral("offscreen")},
      {QStringLiteral("--platform"), QStringLiteral("offscreen"), QStringLiteral("-style=fusion"),
       QStringLiteral("-reverse")},
      // As a session manager restores the program.
      {QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-session"),
       QStringLiteral("1a2b3c_4711")},
  };
  for (const QStringList& args : forms) {
    SCOPED_TRACE(args.join(u' ').toStdString());
    const Finished run = RunVebra(args, {}, 1500);
    EXPECT_FALSE(run.finished) << "exited with " << run.status << ": " << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("unknown option"))) << run.err.toStdString();
  }
}

// The plain text of a manual page's sections, as man would show it less layout: requests and
// font escapes removed, words joined by single spaces.
QString ManSections(const QString& roff, const std::set<QString>& sections) {
  QStringList words;
  bool inWanted = false;
  for (QString line : roff.split(u'\n')) {
    if (line.startsWith(QStringLiteral(".\\\""))) continue;
    if (line.startsWith(QStringLiteral(".SH "))) {
      inWanted = sections.count(line.mid(4).trimmed()) > 0;
      continue;
    }
    if (!inWanted) continue;
    line.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    line.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")));
    if (line.startsWith(u'.')) {
      const QString request = line.section(u' ', 0, 0);
      QString rest = line.section(u' ', 1);
      if (request == QStringLiteral(".BR") || request == QStringLiteral(".RB") ||
          request == QStringLiteral(".IR") || request == QStringLiteral(".RI")) {
        // Alternating fonts: the arguments run together, quotes keep their spaces.
        QString joined;
        for (const QRegularExpressionMatch& m :
             QRegularExpression(QStringLiteral("\"([^\"]*)\"|(\\S+)")).globalMatch(rest)) {
          joined += m.captured(1).isNull() ? m.captured(2) : m.captured(1);
        }
        rest = joined;
      } else if (request != QStringLiteral(".B") && request != QStringLiteral(".I")) {
        continue;  // .TP, .PP and the like only lay out
      }
      rest.remove(u'"');
      line = rest;
    }
    words += line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  }
  return words.join(u' ');
}

TEST(ManualPage, SaysWhatHelpSays) {
  QFile file(QStringLiteral(VEBRA_MAN_PAGE));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << VEBRA_MAN_PAGE;
  const QString roff = QString::fromUtf8(file.readAll());
  const QString man = ManSections(
      roff, {QStringLiteral("SYNOPSIS"), QStringLiteral("DESCRIPTION"), QStringLiteral("OPTIONS")});

  const Finished help = RunVebra({QStringLiteral("--help")});
  ASSERT_EQ(help.status, 0);
  QStringList helpWords =
      help.out.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  // The headings are the help's own layout; the manual has its section names instead.
  helpWords.removeAll(QStringLiteral("Usage:"));
  helpWords.removeAll(QStringLiteral("Options:"));
  EXPECT_EQ(man.toStdString(), helpWords.join(u' ').toStdString());
  EXPECT_TRUE(roff.contains(QStringLiteral("\"Vebra " VEBRA_VERSION "\"")));
}

TEST(Faces, EveryFaceTheLayoutDrawsWithIsListedWithItsPackageAndInstalledHere) {
  std::set<std::string> listed;
  for (const layout::FaceSource& source : layout::Faces()) {
    EXPECT_TRUE(listed.insert(source.face).second) << source.face << " listed twice";
    EXPECT_STREQ(source.package, "fonts-liberation2") << source.face;
  }
  using layout::FontCode;
  for (FontCode code : {FontCode::F11, FontCode::F11B, FontCode::T21, FontCode::H16, FontCode::A32,
                        FontCode::A39, FontCode::D80}) {
    vcl::TFont font;
    font.SetName(QStringLiteral("none"));
    layout::ApplyFont(code, font);
    EXPECT_EQ(listed.count(font.Name().toStdString()), 1u) << font.Name().toStdString();
  }
  EXPECT_TRUE(faces::Missing().empty()) << "the build machine lacks " << faces::Missing()[0].face;
}

TEST(Faces, AMissingFaceIsOneWarningLineNamingItAndItsPackageAndTheProgramRunsOn) {
  struct Case {
    const char* config;  // a font configuration that takes faces away
    std::vector<const char*> missing;
  };
  const Case cases[] = {
      {"without-liberation-serif.conf", {"Liberation Serif"}},
      {"without-liberation.conf", {"Liberation Sans", "Liberation Serif"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    QProcessEnvironment env;
    env.insert(QStringLiteral("FONTCONFIG_FILE"),
               QStringLiteral(VEBRA_TEST_FONTS "/") + QString::fromUtf8(c.config));
    const Finished run =
        RunVebra({QStringLiteral("-platform"), QStringLiteral("offscreen")}, env, 3000);
    EXPECT_FALSE(run.finished) << "exited with " << run.status << ": " << run.err.toStdString();
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(c.missing.size())) << run.err.toStdString();
    for (std::size_t i = 0; i < c.missing.size(); ++i) {
      const QString& line = lines[static_cast<qsizetype>(i)];
      EXPECT_TRUE(line.startsWith(QStringLiteral("vebra: warning: "))) << line.toStdString();
      EXPECT_TRUE(line.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(c.missing[i]))))
          << line.toStdString();
      EXPECT_TRUE(line.contains(QStringLiteral("fonts-liberation2"))) << line.toStdString();
    }
  }
}

}  // namespace
