// qt_options.h where Qt may run on X11, whose -display the help names too (Linux; the browser
// build takes the same text).
#include <QtGlobal>

#include "qt_options.h"

namespace messages {

const char* QtOptions() {
  return QT_TRANSLATE_NOOP("messages",
                           "Qt's standard options are accepted as well, such as -platform NAME,\n"
                           "-style NAME, -display DISPLAY and -reverse.\n");
}

}  // namespace messages
