// The faces the main window draws with, checked against the fonts the system has: without them
// the layout's captions and marks land out of place, so the user is told which package to install.
#pragma once

#include <QString>
#include <vector>

#include "layout.h"
#include "vcl/graphics.h"

namespace faces {

// Every font the layout names (each font code once), as ApplyFont gives it. Needs the
// application object.
std::vector<vcl::TFont> LayoutFonts();

// The faces the layout's fonts choose that the font database does not know, each once, in the
// order of the fonts. Needs the application object.
std::vector<layout::FaceSource> Missing();

// Writes one warning line per missing face to standard error; the program goes on.
void WarnAboutMissing(const QString& program);

}  // namespace faces
