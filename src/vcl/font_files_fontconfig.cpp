// font_files.h where fontconfig is the system's font configuration (Linux and other POSIX
// desktops): fontconfig is asked, and its choice registered with Qt's font database.
#include <fontconfig/fontconfig.h>

#include <QByteArray>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "font_files.h"

namespace vcl::font_files {

namespace {
// The fonts (every property) that hold the family in this weight, upright and of normal width.
FcFontSet* FontsOf(FcPattern* pattern) { return FcFontList(nullptr, pattern, nullptr); }

QByteArray FileOf(const FcPattern* font) {
  FcChar8* file = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(file);
}

// The file of `fonts` that fontconfig's matching prefers for the pattern; empty if none. Only
// the candidates are compared: they are all the family has in this style, and the best match
// among every installed font is one of them.
QByteArray PreferredFile(FcPattern* pattern, FcFontSet* fonts) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  QByteArray preferred;
  FcResult result = FcResultNoMatch;
  FcFontSet* sets[] = {fonts};
  if (FcPattern* match = FcFontSetMatch(nullptr, sets, 1, pattern, &result)) {
    preferred = FileOf(match);
    FcPatternDestroy(match);
  }
  return preferred;
}

QByteArray Escaped(const QByteArray& file) {
  return QString::fromUtf8(file).toHtmlEscaped().toUtf8();
}

// Adds the font selection rules to the configuration and rescans the font folders, so that the
// lists made from now on follow them.
bool ApplyAndRescan(const QByteArray& selection) {
  const QByteArray rules = "<fontconfig><selectfont>" + selection + "</selectfont></fontconfig>";
  FcConfig* config = FcConfigGetCurrent();
  return FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(rules.constData()),
                                        FcFalse) == FcTrue &&
         FcConfigBuildFonts(config) == FcTrue;
}

// Hides the files from fontconfig's lists from now on, as a <rejectfont> rule in the
// configuration would, and rescans the font folders so that the lists made from now on leave them
// out. A path with a glob's wildcard in it is left listed rather than hide more than it names.
bool Reject(const std::vector<QByteArray>& files) {
  QByteArray rules = "<rejectfont>";
  for (const QByteArray& file : files) {
    if (file.contains('*') || file.contains('?')) continue;
    rules += "<glob>" + Escaped(file) + "</glob>";
  }
  rules += "</rejectfont>";
  return ApplyAndRescan(rules);
}

// Hides every font but those in the files from fontconfig's lists from now on, as Reject does.
// Fonts are let through by their file's name rather than by a glob, which would also decide which
// folders are looked into.
bool ListOnly(const std::vector<QByteArray>& files) {
  QByteArray rules = "<acceptfont>";
  for (const QByteArray& file : files)
    rules +=
        "<pattern><patelt name=\"file\"><string>" + Escaped(file) + "</string></patelt></pattern>";
  // A pattern naming nothing matches every font.
  rules += "</acceptfont><rejectfont><pattern/></rejectfont>";
  return ApplyAndRescan(rules);
}
}  // namespace

void PreferConfiguredFile(const QString& family, bool bold) {
  const Face face{family, bold};
  PreferConfiguredFiles(std::span(&face, 1));
}

void PreferConfiguredFiles(std::span<const Face> faces, QtListing listing, const Face* onlyWith) {
  if (qGuiApp == nullptr) return;  // Qt's font database needs the application object
  static std::vector<Face> seen;
  std::vector<Face> fresh;
  for (const Face& face : faces) {
    if (std::find(seen.begin(), seen.end(), face) != seen.end()) continue;
    seen.push_back(face);
    fresh.push_back(face);
  }
  if (fresh.empty()) return;
  // Every upright font of normal width in these families, listed from all the system's fonts once
  // for each family (a list's pattern with several families matches fonts that have them all,
  // that is none); each face's candidates are then picked from these few.
  FcFontSet* listed = FcFontSetCreate();
  std::vector<QString> families;
  for (const Face& face : fresh) {
    if (std::find(families.begin(), families.end(), face.family) != families.end()) continue;
    families.push_back(face.family);
    FcPattern* family = FcPatternCreate();
    const QByteArray name = face.family.toUtf8();
    FcPatternAddString(family, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(family, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(family, FC_WIDTH, FC_WIDTH_NORMAL);
    if (FcFontSet* fonts = FontsOf(family)) {
      for (int i = 0; i < fonts->nfont; ++i)
        FcFontSetAdd(listed, FcPatternDuplicate(fonts->fonts[i]));
      FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(family);
  }

  // The files the faces are drawn from, and whether `onlyWith` has one.
  std::vector<QByteArray> hidden, preferred, drawnFrom;
  bool anchored = false;
  for (const Face& face : fresh) {
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = face.family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // Listing costs no substitution, so the common case (one file) stays cheap at start-up; only a
    // real choice pays for a match.
    FcFontSet* sets[] = {listed};
    if (FcFontSet* fonts = FcFontSetList(nullptr, sets, 1, pattern, nullptr)) {
      if (fonts->nfont > 1) {
        const QByteArray chosen = PreferredFile(pattern, fonts);
        for (int i = 0; i < fonts->nfont && !chosen.isEmpty(); ++i) {
          QByteArray file = FileOf(fonts->fonts[i]);
          if (file != chosen && !file.isEmpty()) hidden.push_back(std::move(file));
        }
        if (!chosen.isEmpty()) {
          preferred.push_back(chosen);
          drawnFrom.push_back(chosen);
        } else {
          for (int i = 0; i < fonts->nfont; ++i) drawnFrom.push_back(FileOf(fonts->fonts[i]));
        }
      } else if (fonts->nfont == 1) {
        drawnFrom.push_back(FileOf(fonts->fonts[0]));
      }
      if (onlyWith != nullptr && face == *onlyWith && fonts->nfont > 0) anchored = true;
      FcFontSetDestroy(fonts);
    }
    FcPatternDestroy(pattern);
  }
  FcFontSetDestroy(listed);
  // Nothing has listed the system's fonts yet, so hiding all but these files spares Qt every
  // other font from the start; the older generations are among those hidden.
  if (anchored && listing == QtListing::NotYet && ListOnly(drawnFrom)) return;
  // Qt lists fonts in fontconfig's order, which is no order at all, so the preferred files cannot
  // simply be listed again last: the others are hidden, all at once, and Qt's database, rebuilt on
  // the next look-up after an application font is added, no longer sees them.
  if (hidden.empty() || !Reject(hidden) || listing == QtListing::NotYet) return;
  for (const QByteArray& file : preferred)
    QFontDatabase::addApplicationFont(QFile::decodeName(file));
}

QFont::HintingPreference DefaultHinting() { return QFont::PreferDefaultHinting; }

}  // namespace vcl::font_files
