// font_files.h where fontconfig is the system's font configuration (Linux and other POSIX
// desktops): fontconfig is asked, and its choice registered with Qt's font database.
#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <utility>
#include <vector>

#include "font_files.h"

namespace vcl::font_files {

namespace {
// The files that hold the family in this weight, upright and of normal width.
std::vector<QByteArray> FilesOf(FcPattern* pattern) {
  std::vector<QByteArray> found;
  FcObjectSet* fileOnly = FcObjectSetBuild(FC_FILE, nullptr);
  if (FcFontSet* files = FcFontList(nullptr, pattern, fileOnly)) {
    for (int i = 0; i < files->nfont; ++i) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(files->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
        found.emplace_back(reinterpret_cast<const char*>(file));
    }
    FcFontSetDestroy(files);
  }
  FcObjectSetDestroy(fileOnly);
  return found;
}

// The file fontconfig's matching prefers for the pattern; empty if none.
QByteArray PreferredFile(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  QByteArray preferred;
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
      preferred = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
  }
  return preferred;
}

// Hides the files from fontconfig's lists from now on, as a <rejectfont> rule in the
// configuration would, and rescans the font folders so that the lists made from now on leave them
// out. A path with a glob's wildcard in it is left listed rather than hide more than it names.
bool Reject(const std::vector<QByteArray>& files) {
  QByteArray rules = "<fontconfig><selectfont><rejectfont>";
  for (const QByteArray& file : files) {
    if (file.contains('*') || file.contains('?')) continue;
    rules += "<glob>" + QString::fromUtf8(file).toHtmlEscaped().toUtf8() + "</glob>";
  }
  rules += "</rejectfont></selectfont></fontconfig>";
  FcConfig* config = FcConfigGetCurrent();
  return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.constData()),
                                        FcFalse) == FcTrue &&
         FcConfigBuildFonts(config) == FcTrue;
}
}  // namespace

void PreferConfiguredFile(const QString& family, bool bold) {
  if (qGuiApp == nullptr) return;  // Qt's font database needs the application object
  static std::vector<std::pair<QString, bool>> seen;
  std::pair<QString, bool> key{family, bold};
  if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
  seen.push_back(std::move(key));

  FcPattern* pattern = FcPatternCreate();
  const QByteArray name = family.toUtf8();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  // Listing costs no substitution, so the common case (one file) stays cheap at start-up; only a
  // real choice pays for a match.
  std::vector<QByteArray> others = FilesOf(pattern);
  if (others.size() > 1) {
    const QByteArray preferred = PreferredFile(pattern);
    std::erase(others, preferred);
    // Qt lists fonts in fontconfig's order, which is no order at all, so the preferred file
    // cannot simply be listed again last: the others are hidden, and Qt's database, rebuilt on
    // the next look-up after an application font is added, no longer sees them.
    if (!preferred.isEmpty() && Reject(others))
      QFontDatabase::addApplicationFont(QFile::decodeName(preferred));
  }
  FcPatternDestroy(pattern);
}

QFont::HintingPreference DefaultHinting() { return QFont::PreferDefaultHinting; }

}  // namespace vcl::font_files
