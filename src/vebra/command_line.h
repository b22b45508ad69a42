// The program's command line: its own options (--help, --version) and the options Qt reads itself,
// which are left in place for QApplication. Read before any window or display is opened.
#pragma once

#include <optional>
#include <string>

namespace command_line {

enum class Action {
  Run,          // start the program: nothing but Qt's own options was given
  ShowHelp,     // -h, --help
  ShowVersion,  // -v, --version
  Reject,       // an unknown option, an option without its value, or an argument
};

struct Outcome {
  Action action = Action::Run;
  std::string offending;      // for Reject: the argument as given
  bool missingValue = false;  // for Reject: a known option that needs a value came last
  // For Run: --speech-rate WPM, the listener's speech rate in words a minute (80 to 500), where
  // the screen reader's own settings cannot be read.
  std::optional<int> speechRate;
};

constexpr int kSlowestSpeechRate = 80;
constexpr int kFastestSpeechRate = 500;

// Reads argv from left to right; --speech-rate takes its value as the next argument or after "=",
// and one that is no whole number in range is rejected as the offending argument; the first of the
// program's own options or the first argument it cannot accept decides. Qt's own options are
// recognised, with their values, in every form Qt accepts (one or two leading dashes; "-style=NAME"
// where Qt takes that form).
Outcome Parse(int argc, const char* const* argv);

}  // namespace command_line
