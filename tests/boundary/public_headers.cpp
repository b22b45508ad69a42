// What a file outside the library may include: the library's public headers and the program's.
#include <vcl/forms.h>

#include "unit1.h"
