// TApplication: the Qt session, opened so that a display that cannot be opened gives one line
// saying why and exit status 1; the message loop.
#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QStyleFactory>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

#include "font_files.h"
#include "standard_error.h"
#include "vcl/console.h"
#include "vcl/display_failure.h"
#include "vcl/forms.h"
#include "vcl/translate.h"

namespace vcl {

namespace {
// What Qt said while the display was being opened, for the failure line.
std::vector<PlatformMessage> g_platformMessages;

// While the display is being opened: Qt's own messages are held back, and a fatal error becomes
// one line that says what failed, and exit status 1 instead of an abort.
void OpenDisplayMessages(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  g_platformMessages.push_back({QString::fromUtf8(context.category ? context.category : ""), text});
  if (type != QtFatalMsg) return;
  DisplayEnvironment environment;
  environment.x11Display = qEnvironmentVariable("DISPLAY");
  environment.waylandDisplay = qEnvironmentVariable("WAYLAND_DISPLAY");
  environment.runtimeDirSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
  const QString cause = DescribeDisplayFailure(g_platformMessages, environment);
  standard_error::Write(TerminalBytes(ProgramName() + QStringLiteral(": ") + cause + u'\n'));
  std::_Exit(1);
}
}  // namespace

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
  if (!Application) Application = this;
}

TApplication::~TApplication() {
  DestroyComponents();  // the forms, while the Qt session they live in still exists
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize(int& argc, char** argv) {
  // Only the process's first Qt application, made here, is sure to have listed no font yet.
  static bool firstApplication = true;
  auto listing = font_files::QtListing::MayHaveListed;
  if (QCoreApplication::instance() == nullptr) {
    const QtMessageHandler previous = qInstallMessageHandler(OpenDisplayMessages);
    std::fflush(stderr);
    standard_error::Silence();
    app_ = std::make_unique<QApplication>(argc, argv);
    standard_error::Restore();
    qInstallMessageHandler(previous);
    g_platformMessages.clear();
    if (firstApplication) listing = font_files::QtListing::NotYet;
  }
  firstApplication = false;
  // The fonts prepared before now, with the default one, drawn from the files the configuration
  // prefers, settled while Qt has listed no font if it can be.
  const TFont standard;
  font_files::PreferPreparedFiles(standard.Name(), standard.Style() == TFontStyle::Bold, listing);
  if (QTranslator* translation = LoadedTranslation())
    QCoreApplication::installTranslator(translation);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  // Qt's default font is the library's default font, so that nothing (a widget measuring its text
  // before its own font is set, a hint) reaches for a platform face the program does not name;
  // every font drawn with takes its hinting from it.
  QFont font = standard.ToQFont();
  font.setHintingPreference(font_files::DefaultHinting());
  QApplication::setFont(font);
}

void TApplication::SetDesktopEntry(const QString& name) {
  QGuiApplication::setDesktopFileName(name);
}

void TApplication::SetWindowClass(const QString& name) {
  // Qt's X11 platform takes the class from the application name when the first window is made.
  QCoreApplication::setApplicationName(name);
}

int TApplication::Run() { return QApplication::exec(); }

}  // namespace vcl
