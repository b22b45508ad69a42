// Which font file the system's font configuration means for a family. Qt's font database keeps
// one file per family and style: where two generations of a face are installed side by side
// (Debian's fonts-liberation beside fonts-liberation2, say) it draws with whichever file it listed
// last, in an order fontconfig does not fix, which need not be the one the configuration prefers.
#pragma once

#ifndef VCL_INSIDE_LIBRARY
#error "a private header of the window class library: outside it, include its public headers"
#endif

#include <QFont>
#include <QString>
#include <span>

namespace vcl::font_files {

// Makes Qt draw the family in this weight (upright, normal width) from the file the font
// configuration prefers, where several files hold that family and style; where one or none does,
// changes nothing. Each family and weight is looked at once per process; needs the application
// object to change anything. Without fontconfig (Windows) it does nothing.
void PreferConfiguredFile(const QString& family, bool bold);

// A family in one weight, as PreferConfiguredFile takes it.
struct Face {
  QString family;
  bool bold = false;
  bool operator==(const Face&) const = default;
};
// Whether Qt's font database may already have listed the system's fonts. Before it has (the
// application was created just now and no text has been measured or drawn), hiding the other
// files from fontconfig is all it takes: Qt never sees them. After, the preferred files are
// also handed to Qt again, which then reads each of them anew.
enum class QtListing { MayHaveListed, NotYet };
// PreferConfiguredFile for each face, with one change of the font configuration and of Qt's font
// database for them all, where one per face would each make Qt load its fonts again. Given
// `onlyWith`, a face among them, and before Qt has listed any font: where that face is installed,
// every file but those the faces are drawn from is hidden in the same change.
void PreferConfiguredFiles(std::span<const Face> faces,
                           QtListing listing = QtListing::MayHaveListed,
                           const Face* onlyWith = nullptr);

// What PrepareFonts was given before the application object existed, with `standard` (the
// default font), settled now, in one change; TApplication's start calls it.
void PreferPreparedFiles(const QString& standardFamily, bool standardBold, QtListing listing);
// Where PrepareFonts keeps the faces it is given before the application object exists, and
// whether it was asked to hide the system's other fonts.
void KeepForApplicationStart(std::span<const Face> faces, bool hideOthers);

// How glyphs are hinted where the program asks for nothing else: what the system's font
// configuration says (Qt reads fontconfig's on Linux, the system's on Windows) or, where there is
// none, what Debian's fontconfig says by default, so that the window draws the same there.
QFont::HintingPreference DefaultHinting();

}  // namespace vcl::font_files
