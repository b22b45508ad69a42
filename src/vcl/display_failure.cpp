// The display failure line, read from the messages Qt 6 gives while it starts a platform plugin.
#include "vcl/display_failure.h"

#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

#include "configuration.h"
#include "vcl/translate.h"

namespace vcl {

namespace {
// Every text of the failure line; marked for translation under one context.
constexpr const char* kX11Unset =
    QT_TRANSLATE_NOOP("DisplayFailure", "cannot open an X11 display: DISPLAY is not set");
constexpr const char* kX11Named =
    QT_TRANSLATE_NOOP("DisplayFailure", "cannot open the X11 display \"%1\"");
constexpr const char* kWaylandNamed =
    QT_TRANSLATE_NOOP("DisplayFailure", "cannot connect to the Wayland display \"%1\"");
constexpr const char* kWaylandNoRuntimeDir = QT_TRANSLATE_NOOP(
    "DisplayFailure", "cannot connect to a Wayland display: XDG_RUNTIME_DIR is not set");
constexpr const char* kPluginMissing = QT_TRANSLATE_NOOP(
    "DisplayFailure",
    "the Qt platform plugin \"%1\" is not installed; the Debian package %2 provides it");
constexpr const char* kPlatformUnknown = QT_TRANSLATE_NOOP(
    "DisplayFailure", "there is no Qt platform \"%1\"; the installed ones are: %2");
constexpr const char* kPlatformFailed =
    QT_TRANSLATE_NOOP("DisplayFailure", "the Qt platform \"%1\" could not be started");
constexpr const char* kUnknownCause = QT_TRANSLATE_NOOP(
    "DisplayFailure",
    "cannot open a display; set DISPLAY (X11) or WAYLAND_DISPLAY (Wayland) to a running "
    "display server");
// Joins the causes when Qt tried several platforms in turn.
constexpr const char* kSeparator = "; ";

// Matches the plugin name without regard to case. A null result means the table has no package for
// it, which DescribeDisplayFailure takes as a platform that does not exist rather than one still
// to be installed.
const char* PackageOf(const QString& plugin) {
  for (const configuration::PluginPackage& p : configuration::kPluginPackages) {
    if (plugin.compare(QLatin1String(p.plugin), Qt::CaseInsensitive) == 0) return p.package;
  }
  return nullptr;
}

QString Text(const char* text) { return Translate("DisplayFailure", text); }

// An empty name counts as DISPLAY not being set, so the message never shows an empty pair of
// quotes.
QString X11Cause(const QString& display) {
  return display.isEmpty() ? Text(kX11Unset) : Text(kX11Named).arg(display);
}

QString WaylandCause(const DisplayEnvironment& environment) {
  // With no name given, a Wayland client tries wayland-0, so that is the name to report.
  const QString name = environment.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0")
                                                            : environment.waylandDisplay;
  // A plain name is a socket inside XDG_RUNTIME_DIR and cannot be found without it; a name that
  // starts with a slash is a full path and does not need the directory.
  if (!environment.runtimeDirSet && !name.startsWith(u'/')) return Text(kWaylandNoRuntimeDir);
  return Text(kWaylandNamed).arg(name);
}
}  // namespace

// Works in two passes: the first gathers the details the messages hold, the second turns each
// failed plugin into a cause. Messages that match neither failure pattern add nothing, and if none
// does, the general advice is returned.
QString DescribeDisplayFailure(const std::vector<PlatformMessage>& messages,
                               const DisplayEnvironment& environment) {
  static const QRegularExpression notLoaded(
      QLatin1String(R"re(^Could not load the Qt platform plugin "([^"]*)")re"));
  static const QRegularExpression notFound(
      QLatin1String(R"re(^Could not find the Qt platform plugin "([^"]*)")re"));
  static const QRegularExpression available(
      QLatin1String(R"re(Available platform plugins are: ([^\n]*)\.)re"));
  static const QRegularExpression x11Display(
      QLatin1String(R"re(^could not connect to display ?(.*)$)re"));

  // The X11 display named in Qt's own report, which is what it really tried.
  QString x11 = environment.x11Display;
  QStringList installed;
  // Done for all the messages beforehand, so a cause can use a detail whichever message carries it
  // and in whatever order they came.
  for (const PlatformMessage& m : messages) {
    // The captured name may be empty, and it still replaces the one from the environment: "could
    // not connect to display :5" gives ":5", while the same text with no name leads to the message
    // that DISPLAY is not set.
    if (const auto match = x11Display.match(m.text); match.hasMatch()) x11 = match.captured(1);
    if (const auto match = available.match(m.text); match.hasMatch())
      installed = match.captured(1).split(QStringLiteral(", "));
  }

  QStringList causes;
  for (const PlatformMessage& m : messages) {
    if (const auto match = notLoaded.match(m.text); match.hasMatch()) {
      // The xcb plugin is matched exactly but Wayland by prefix, so that a variant such as
      // "wayland-egl" is explained in the same way.
      const QString plugin = match.captured(1);
      if (plugin == QLatin1String("xcb"))
        causes << X11Cause(x11);
      else if (plugin.startsWith(QLatin1String("wayland")))
        causes << WaylandCause(environment);
      else
        causes << Text(kPlatformFailed).arg(plugin);
    } else if (const auto found = notFound.match(m.text); found.hasMatch()) {
      const QString plugin = found.captured(1);
      if (const char* package = PackageOf(plugin))
        causes << Text(kPluginMissing).arg(plugin, QString::fromUtf8(package));
      else
        causes << Text(kPlatformUnknown).arg(plugin, installed.join(QStringLiteral(", ")));
    }
  }
  if (causes.isEmpty()) return Text(kUnknownCause);
  // Two Wayland plugins that fail for the same reason give the same sentence, which is then told
  // once.
  causes.removeDuplicates();
  return causes.join(QString::fromUtf8(kSeparator));
}

}  // namespace vcl
