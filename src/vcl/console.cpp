// vcl/console.h on every platform: the name the program's lines begin with.
#include "vcl/console.h"

namespace vcl {

namespace {
QString& StoredProgramName() {
  static QString name = QStringLiteral("program");
  return name;
}
}  // namespace

void SetProgramName(const QString& name) { StoredProgramName() = name; }

QString ProgramName() { return StoredProgramName(); }

}  // namespace vcl
