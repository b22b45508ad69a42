// qt_options.h on Windows, where Qt has no -display.
#include <QtGlobal>

#include "qt_options.h"

namespace messages {

const char* QtOptions() {
  return QT_TRANSLATE_NOOP("messages",
                           "Qt's standard options are accepted as well, such as -platform NAME,\n"
                           "-style NAME and -reverse.\n");
}

}  // namespace messages
