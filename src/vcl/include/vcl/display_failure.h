// Why the application could not open a display: what Qt reports while it looks for a platform,
// turned into one line a user can act on.
#pragma once

#include <QString>
#include <vector>

namespace vcl {

// One message Qt gave while it was starting its platform.
struct PlatformMessage {
  QString category;
  QString text;
};

// What the display failure line needs to know of the environment.
struct DisplayEnvironment {
  QString x11Display;         // DISPLAY; empty when unset
  QString waylandDisplay;     // WAYLAND_DISPLAY; empty when unset
  bool runtimeDirSet = true;  // XDG_RUNTIME_DIR is set
};

// The cause of the failure, without the program's name or a line end: for each platform Qt
// tried in turn, which display it could not open or which plugin is missing and which Debian
// package provides it (from the packages the library is configured with). All the texts are in
// this one place (display_failure.cpp).
QString DescribeDisplayFailure(const std::vector<PlatformMessage>& messages,
                               const DisplayEnvironment& environment);

}  // namespace vcl
