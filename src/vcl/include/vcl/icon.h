// Window icons kept as image files until a size is needed.
#pragma once

#include <QIcon>
#include <QString>

namespace vcl {

// The icon held by the image files in `folder`, each named by its size ("16.png" is 16 by 16
// pixels). No file is read when the icon is made; asked for a size, the icon decodes only the
// file that serves it: the smallest at least as large, else the largest, scaled down to fit.
QIcon IconFromFolder(const QString& folder);

}  // namespace vcl
