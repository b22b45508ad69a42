// The name the program's messages call it by.
#pragma once

#include <QString>

// The name this program was started by (the file name of argv[0]), or "vebra" where the platform
// gives none that means anything.
QString NameRunAs(int argc, char** argv);
