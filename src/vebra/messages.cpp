// The program's terminal texts, in English, each marked for translation under one context; the
// translation is looked up directly, since most are printed before the application exists.
#include "messages.h"

#include <QtGlobal>

#include "product.h"
#include "qt_options.h"
#include "vcl/translate.h"

namespace messages {

namespace {
// Looks the text up under the context "messages", the same one the QT_TRANSLATE_NOOP marks name;
// the two must stay equal, or the lookup misses. The English text is the key, so rewording it
// needs a matching catalogue entry.
QString Tr(const char* text) { return vcl::Translate("messages", text); }
}  // namespace

// Only the first text has its %1 filled in. Qt's options are looked up separately and appended
// afterwards, so a percent sign in them is left alone.
QString Help(const QString& program) {
  return Tr(QT_TRANSLATE_NOOP(
                "messages",
                "Usage: %1 [OPTION]...\n"
                "Shows, step by step, how a CPU exchanges ten units with an external device\n"
                "through an Intel 8255 programmable peripheral interface by strobed handshaking.\n"
                "\n"
                "Options:\n"
                "  -h, --help       show this help and exit\n"
                "  -v, --version    show the version and exit\n"
                "  --speech-rate WPM  the screen reader's speech rate in words a minute\n"
                "                   (80 to 500), so that announcements keep pace with it;\n"
                "                   without it Orca's own setting is read, else 150 is assumed\n"
                "\n"
                "Keys: Space presses the focused button; Tab moves between Start, Stop and\n"
                "the slider; the arrow keys move the slider. N performs the next phase of the\n"
                "run and waits, for going through a run one phase at a time; Start goes back\n"
                "to the timed run, Stop ends the run at the end of its pass.\n"
                "\n"))
             .arg(program) +
         Tr(QtOptions());
}

// Both values go in through one arg call, which substitutes in a single pass: a program name
// containing "%2" is printed as it is, where chained calls would put the version there.
QString Version(const QString& program) {
  return Tr(QT_TRANSLATE_NOOP("messages", "%1 %2\nCopyright (C) 2026 Vebra developers\n"))
      .arg(program, QString::fromUtf8(product::kVersion));
}

// Each %1 takes the program name: "vebra" and "--foo" give "vebra: unknown option '--foo'; try
// 'vebra --help'".
QString UnknownOption(const QString& program, const QString& option) {
  return Tr(QT_TRANSLATE_NOOP("messages", "%1: unknown option '%2'; try '%1 --help'\n"))
      .arg(program, option);
}

// The caller tests for a missing value before it looks at the leading dash, so a known option
// lacking its value is not reported as unknown.
QString MissingValue(const QString& program, const QString& option) {
  return Tr(QT_TRANSLATE_NOOP("messages", "%1: option '%2' needs a value; try '%1 --help'\n"))
      .arg(program, option);
}

// Receives what does not begin with a dash, such as a stray file name.
QString UnexpectedArgument(const QString& program, const QString& argument) {
  return Tr(QT_TRANSLATE_NOOP(
                "messages",
                "%1: unexpected argument '%2', the program takes none; try '%1 --help'\n"))
      .arg(program, argument);
}

// The adjacent literals join into one lookup key and print as one line.
QString MissingFace(const QString& program, const QString& face, const QString& package) {
  return Tr(QT_TRANSLATE_NOOP(
                "messages",
                "%1: warning: the font \"%2\" is missing, so the diagram is drawn out of place; "
                "install the Debian package %3\n"))
      .arg(program, face, package);
}

}  // namespace messages
