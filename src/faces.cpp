// Looking the layout's faces up in Qt's font database.
#include "faces.h"

#include <QFontDatabase>
#include <cstdio>

#include "messages.h"

namespace faces {

std::vector<layout::FaceSource> Missing() {
  std::vector<layout::FaceSource> missing;
  for (const layout::FaceSource& source : layout::Faces()) {
    if (!QFontDatabase::hasFamily(QString::fromUtf8(source.face))) missing.push_back(source);
  }
  return missing;
}

void WarnAboutMissing(const QString& program) {
  for (const layout::FaceSource& source : Missing()) {
    const QString line = messages::MissingFace(program, QString::fromUtf8(source.face),
                                               QString::fromUtf8(source.package));
    std::fputs(line.toLocal8Bit().constData(), stderr);
  }
  std::fflush(stderr);
}

}  // namespace faces
