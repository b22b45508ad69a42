// Qt's own command-line options as the help names them: examples of those the platform's Qt
// takes, in one file per platform (qt_options_*.cpp).
#pragma once

namespace messages {

// The help's paragraph on Qt's options, in English, marked for translation under "messages".
const char* QtOptions();

}  // namespace messages
