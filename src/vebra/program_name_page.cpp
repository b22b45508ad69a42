// program_name.h in the browser, where the page starts the program and argv[0] is a placeholder
// ("this.program").
#include "program_name.h"

QString NameRunAs(int, char**) { return QStringLiteral("vebra"); }
