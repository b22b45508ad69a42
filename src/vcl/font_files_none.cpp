// font_files.h where there is no fontconfig (Windows): Qt's font database is the system's own,
// so there is nothing to choose between.
#include "font_files.h"

namespace vcl::font_files {

void PreferConfiguredFile(const QString&, bool) {}
void PreferConfiguredFiles(std::span<const Face>, QtListing, const Face*) {}

QFont::HintingPreference DefaultHinting() { return QFont::PreferDefaultHinting; }

}  // namespace vcl::font_files
