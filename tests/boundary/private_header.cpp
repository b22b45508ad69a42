// A private header of the library, which no file outside the library can include.
#include "vcl/window_system.h"
