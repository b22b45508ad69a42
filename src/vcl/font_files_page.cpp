// font_files.h in the browser: Qt's own FreeType draws the faces the program brings, with no font
// configuration beside it. Unhinted there by default, glyphs are hinted as Debian's fontconfig
// hints them (slight: vertically only), so that the window draws as the Linux build's does.
#include "font_files.h"

namespace vcl::font_files {

void PreferConfiguredFile(const QString&, bool) {}
void PreferConfiguredFiles(std::span<const Face>, QtListing, const Face*) {}

QFont::HintingPreference DefaultHinting() { return QFont::PreferVerticalHinting; }

}  // namespace vcl::font_files
