// Reading the command line before QApplication exists.
#include "command_line.h"

#include <array>
#include <charconv>
#include <string_view>

namespace command_line {

namespace {

struct QtOption {
  std::string_view name;  // with one leading dash
  bool takesValue;        // the next argument is its value
  bool takesEqualsForm;   // "-name=value" is accepted as well
};

// The options QApplication and its X11 and Wayland platforms read from the command line (Qt 6).
constexpr std::array kQtOptions = {
    QtOption{"-platform", true, false},
    QtOption{"-platformpluginpath", true, false},
    QtOption{"-platformtheme", true, false},
    QtOption{"-plugin", true, false},
    QtOption{"-qwindowgeometry", true, false},
    QtOption{"-geometry", true, false},
    QtOption{"-qwindowtitle", true, false},
    QtOption{"-title", true, false},
    QtOption{"-qwindowicon", true, false},
    QtOption{"-icon", true, false},
    QtOption{"-session", true, false},
    QtOption{"-display", true, false},
    QtOption{"-name", true, false},
    QtOption{"-visual", true, false},
    QtOption{"-style", true, true},
    QtOption{"-stylesheet", true, true},
    QtOption{"-qmljsdebugger", false, true},
    QtOption{"-reverse", false, false},
    QtOption{"-widgetcount", false, false},
    QtOption{"-nograb", false, false},
    QtOption{"-dograb", false, false},
    QtOption{"-testability", false, false},
};

// Qt treats "--name" as "-name".
std::string_view SingleDash(std::string_view arg) {
  return arg.starts_with("--") ? arg.substr(1) : arg;
}

enum class QtMatch { None, Alone, WithEquals, NeedsValue };

QtMatch MatchQtOption(std::string_view arg) {
  const std::string_view name = SingleDash(arg);
  for (const QtOption& option : kQtOptions) {
    if (name == option.name) return option.takesValue ? QtMatch::NeedsValue : QtMatch::Alone;
    if (option.takesEqualsForm && name.starts_with(option.name) &&
        name.size() > option.name.size() && name[option.name.size()] == '=') {
      return QtMatch::WithEquals;
    }
  }
  return QtMatch::None;
}

// A speech rate in words a minute, or nothing where `value` is not one in range.
std::optional<int> SpeechRate(std::string_view value) {
  int rate = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rate);
  if (error != std::errc() || end != value.data() + value.size()) return std::nullopt;
  if (rate < kSlowestSpeechRate || rate > kFastestSpeechRate) return std::nullopt;
  return rate;
}

constexpr std::string_view kSpeechRate = "--speech-rate";

}  // namespace

Outcome Parse(int argc, const char* const* argv) {
  std::optional<int> speechRate;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-h" || arg == "--help") return {Action::ShowHelp, {}, false, {}};
    if (arg == "-v" || arg == "--version") return {Action::ShowVersion, {}, false, {}};
    if (arg == kSpeechRate || (arg.starts_with(kSpeechRate) && arg[kSpeechRate.size()] == '=')) {
      std::string_view value;
      if (arg == kSpeechRate) {
        if (i + 1 >= argc) return {Action::Reject, std::string(arg), true, {}};
        value = argv[++i];
      } else {
        value = arg.substr(kSpeechRate.size() + 1);
      }
      speechRate = SpeechRate(value);
      if (!speechRate) return {Action::Reject, std::string(value), false, {}};
      continue;
    }
    switch (MatchQtOption(arg)) {
      case QtMatch::Alone:
      case QtMatch::WithEquals:
        continue;
      case QtMatch::NeedsValue:
        if (i + 1 >= argc) return {Action::Reject, std::string(arg), true, {}};
        ++i;  // the value, whatever it looks like, is Qt's
        continue;
      case QtMatch::None:
        return {Action::Reject, std::string(arg), false, {}};
    }
  }
  return {Action::Run, {}, false, speechRate};
}

}  // namespace command_line
