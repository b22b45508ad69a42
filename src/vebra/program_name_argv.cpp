// program_name.h where the program is started from a file: the name of that file, as the user
// typed it or the desktop ran it.
#include <QFileInfo>

#include "program_name.h"
#include "vcl/console.h"

QString NameRunAs(int argc, char** argv) {
  return argc > 0 ? QFileInfo(vcl::TerminalText(argv[0])).fileName() : QStringLiteral("vebra");
}
