// Looking the faces the layout's fonts choose up in Qt's font database.
#include "faces.h"

#include <QFontDatabase>
#include <algorithm>
#include <cstdio>

#include "messages.h"
#include "vcl/console.h"
#include "vcl/graphics.h"

namespace faces {

// Walks the layout's font codes, asks Qt's font database for the face each one selects, and
// gathers the absent ones in code order for WarnAboutMissing to report on stderr. Qt needs its GUI
// application object to exist before the font database is queried.
std::vector<layout::FaceSource> Missing() {
  std::vector<layout::FaceSource> missing;
  // Every value from F11 to D80 is cast back to a FontCode, so the enumerators between them must
  // stay contiguous.
  for (int code = static_cast<int>(layout::FontCode::F11);
       code <= static_cast<int>(layout::FontCode::D80); ++code) {
    vcl::TFont font;
    layout::ApplyFont(static_cast<layout::FontCode>(code), font);
    const QByteArray face = font.Name().toUtf8();
    if (QFontDatabase::hasFamily(font.Name())) continue;
    const auto sources = layout::Faces();
    const auto source =
        std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return face == s.face; });
    if (source == sources.end()) continue;  // only a substitute can be missing, and all are listed
    // Several codes can select the same face; it is listed once, so the user gets one warning for
    // it.
    const bool known =
        std::any_of(missing.begin(), missing.end(), [&](const auto& m) { return face == m.face; });
    if (!known) missing.push_back(*source);
  }
  return missing;
}

void WarnAboutMissing(const QString& program) {
  for (const layout::FaceSource& source : Missing()) {
    const QString line = messages::MissingFace(program, QString::fromUtf8(source.face),
                                               QString::fromUtf8(source.package));
    vcl::PrintText(stderr, line);
  }
}

}  // namespace faces
