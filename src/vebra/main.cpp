// Vebra: reads the command line, starts the application, creates the main window and runs the
// message loop.
#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "command_line.h"
#include "faces.h"
#include "layout.h"
#include "messages.h"
#include "page_presenter.h"
#include "program_name.h"
#include "unit1.h"
#include "vcl/console.h"
#include "vcl/graphics.h"
#include "vcl/translate.h"

namespace {
// Answers --help, --version and a command line it cannot accept, without opening a display.
// Returns the exit status, or -1 to run the program.
int AnswerCommandLine(int argc, char** argv, const QString& program) {
  const command_line::Outcome outcome = command_line::Parse(argc, argv);
  const QString offending = vcl::TerminalText(QByteArray::fromStdString(outcome.offending));
  switch (outcome.action) {
    case command_line::Action::Run:
      ChosenSpeechRate = outcome.speechRate;
      return -1;
    case command_line::Action::ShowHelp:
      vcl::PrintText(stdout, messages::Help(program));
      return 0;
    case command_line::Action::ShowVersion:
      vcl::PrintText(stdout, messages::Version(program));
      return 0;
    case command_line::Action::Reject:
      if (outcome.missingValue)
        vcl::PrintText(stderr, messages::MissingValue(program, offending));
      else if (offending.startsWith(u'-'))
        vcl::PrintText(stderr, messages::UnknownOption(program, offending));
      else
        vcl::PrintText(stderr, messages::UnexpectedArgument(program, offending));
      return 2;
  }
  return 2;
}
}  // namespace

int main(int argc, char** argv) {
  // Every text from here on, --help and the failure line included, in the system's language.
  vcl::LoadTranslation(QStringLiteral(":/i18n"), QStringLiteral("vebra"));
  // The name every line the program prints about itself begins with: the file it was run as.
  vcl::SetProgramName(NameRunAs(argc, argv));
  const QString program = vcl::ProgramName();
  if (const int status = AnswerCommandLine(argc, argv, program); status >= 0) return status;

  vcl::TApplication application;
  // Where a face's files come in two generations, the one to draw with is settled for every font
  // the window may use, as soon as the application starts and before Qt lists any font. The
  // window draws in no other face, so Qt need not list the rest of the system's fonts.
  vcl::PrepareFonts(layout::PossibleFonts(), vcl::OtherFonts::Hidden);
  application.Initialize(argc, argv);
  // The faces the window is drawn in where the system lacks them: the Windows folder ships them
  // beside the program, the browser build has them built in.
  vcl::LoadFontFiles(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  vcl::LoadFontFiles(QStringLiteral(":/faces"));
  application.SetDesktopEntry(QStringLiteral("org.vebra.Vebra"));
  application.SetWindowClass(QStringLiteral("vebra"));
  faces::WarnAboutMissing(program);
  application.CreateForm(Form1);
  PresentInPage(*Form1);
  return application.Run();
}
