// Looking the faces the layout's fonts choose up in Qt's font database.
#include "faces.h"

#include <QFontDatabase>
#include <algorithm>
#include <cstdio>

#include "messages.h"
#include "vcl/console.h"
#include "vcl/graphics.h"

namespace faces {

std::vector<vcl::TFont> LayoutFonts() {
  std::vector<vcl::TFont> fonts(static_cast<std::size_t>(layout::FontCode::D80));
  for (int code = static_cast<int>(layout::FontCode::F11);
       code <= static_cast<int>(layout::FontCode::D80); ++code)
    layout::ApplyFont(static_cast<layout::FontCode>(code),
                      fonts[static_cast<std::size_t>(code - 1)]);
  return fonts;
}

std::vector<layout::FaceSource> Missing() {
  // The faces the fonts choose, each once.
  std::vector<QString> chosen;
  for (const vcl::TFont& font : LayoutFonts()) {
    if (std::find(chosen.begin(), chosen.end(), font.Name()) == chosen.end())
      chosen.push_back(font.Name());
  }
  // One look at the families the database holds settles the usual case, where all are there;
  // only a face not among them costs a fontconfig substitution, which tells whether fontconfig
  // serves another face under its name.
  const QStringList installed = QFontDatabase::families();
  std::vector<layout::FaceSource> missing;
  for (const QString& face : chosen) {
    if (installed.contains(face, Qt::CaseInsensitive) || QFontDatabase::hasFamily(face)) continue;
    const QByteArray name = face.toUtf8();
    const auto sources = layout::Faces();
    const auto source =
        std::find_if(sources.begin(), sources.end(), [&](const auto& s) { return name == s.face; });
    // Only a substitute can be missing, and all are listed.
    if (source != sources.end()) missing.push_back(*source);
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
