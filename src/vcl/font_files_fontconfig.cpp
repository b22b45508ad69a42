// font_files.h where fontconfig is the system's font configuration (Linux and other POSIX
// desktops): fontconfig is asked, and its choice registered with Qt's font database.
#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <utility>
#include <vector>

#include "font_files.h"

namespace vcl::font_files {

namespace {
// The file fontconfig prefers for the family in this weight, upright and of normal width, where
// more than one file holds that family and style; empty otherwise. Listing costs no substitution,
// so the common case (one file) stays cheap at start-up; only a real choice pays for a match.
QByteArray PreferredOfSeveral(const QByteArray& family, int weight) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcObjectSet* fileOnly = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* files = FcFontList(nullptr, pattern, fileOnly);
  const bool several = files != nullptr && files->nfont > 1;
  if (files != nullptr) FcFontSetDestroy(files);
  FcObjectSetDestroy(fileOnly);

  QByteArray preferred;
  if (several) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
        preferred = reinterpret_cast<const char*>(file);
      FcPatternDestroy(match);
    }
  }
  FcPatternDestroy(pattern);
  return preferred;
}
}  // namespace

void PreferConfiguredFile(const QString& family, bool bold) {
  if (qGuiApp == nullptr) return;  // Qt's font database needs the application object
  static std::vector<std::pair<QString, bool>> seen;
  std::pair<QString, bool> key{family, bold};
  if (std::find(seen.begin(), seen.end(), key) != seen.end()) return;
  seen.push_back(std::move(key));
  const QByteArray file =
      PreferredOfSeveral(family.toUtf8(), bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  // An application font of the same family and style takes the place of the listed one.
  if (!file.isEmpty()) QFontDatabase::addApplicationFont(QFile::decodeName(file));
}

}  // namespace vcl::font_files
