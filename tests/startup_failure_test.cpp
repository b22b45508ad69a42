// The real vebra binary started where it cannot open a display: for each cause one accurate line
// on standard error, nothing on standard output, exit status 1, no abort, nothing left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/child_process.h"

using testing_support::ChildProcess;
using testing_support::EnvChange;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A private folder, removed with everything in it at the end of the test.
struct TempDir {
  TempDir() {
    char name[] = "/tmp/vebra-startup-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

struct Case {
  const char* what;
  std::vector<EnvChange> env;
  const char* line;  // the whole line expected on standard error; "..." ends a prefix
  std::vector<std::string> args = {};
};

// Runs `binary` under `env` and checks the failure line, the status and the silence elsewhere.
void ExpectFailureLine(const std::string& binary, const Case& c, const fs::path& runtimeDir) {
  SCOPED_TRACE(c.what);
  ChildProcess program(binary, c.args, c.env);
  const auto status = program.Wait(20s);
  ASSERT_TRUE(status.has_value()) << "still running";
  ASSERT_TRUE(WIFEXITED(*status)) << "no abort, no core dump";
  EXPECT_EQ(WEXITSTATUS(*status), 1);
  EXPECT_EQ(program.Stdout(), "");
  const std::string err = program.Stderr();
  const std::string expected = c.line;
  if (expected.ends_with("...")) {
    EXPECT_TRUE(err.starts_with(expected.substr(0, expected.size() - 3))) << err;
  } else {
    EXPECT_EQ(err, expected + "\n");
  }
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_TRUE(fs::is_empty(runtimeDir)) << "nothing left behind in the runtime folder";
}

// Every variable that chooses a platform or a display, as a bare session has them.
std::vector<EnvChange> Clean(const fs::path& runtimeDir, std::vector<EnvChange> extra) {
  std::vector<EnvChange> env = {{"DISPLAY", std::nullopt},
                                {"WAYLAND_DISPLAY", std::nullopt},
                                {"QT_QPA_PLATFORM", std::nullopt},
                                {"XDG_SESSION_TYPE", std::nullopt},
                                {"XDG_RUNTIME_DIR", runtimeDir.string()}};
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

}  // namespace

TEST(StartupFailure, EachCauseGetsItsOwnLine) {
  TempDir runtime;
  const fs::path& rt = runtime.path;
  const Case cases[] = {
      {"no display at all", Clean(rt, {}), "vebra: cannot open an X11 display: DISPLAY is not set"},
      {"an X server that is not there", Clean(rt, {{"DISPLAY", ":4711"}}),
       "vebra: cannot open the X11 display \":4711\""},
      // Qt's own -display option names the display in place of DISPLAY.
      {"-display naming an X server that is not there, DISPLAY unset",
       Clean(rt, {}),
       "vebra: cannot open the X11 display \":4711\"",
       {"-display", ":4711"}},
      {"-display naming an X server that is not there, DISPLAY naming another",
       Clean(rt, {{"DISPLAY", ":4712"}}),
       "vebra: cannot open the X11 display \":4711\"",
       {"--display", ":4711"}},
      {"Wayland asked for, no compositor", Clean(rt, {{"QT_QPA_PLATFORM", "wayland"}}),
       "vebra: cannot connect to the Wayland display \"wayland-0\""},
      {"Wayland asked for, a named compositor that is not there",
       Clean(rt, {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "wayland-9"}}),
       "vebra: cannot connect to the Wayland display \"wayland-9\""},
      {"Wayland asked for without a runtime folder",
       Clean(rt, {{"QT_QPA_PLATFORM", "wayland"}, {"XDG_RUNTIME_DIR", std::nullopt}}),
       "vebra: cannot connect to a Wayland display: XDG_RUNTIME_DIR is not set"},
      {"a Wayland session with neither compositor nor X server",
       Clean(rt, {{"XDG_SESSION_TYPE", "wayland"}}),
       "vebra: cannot connect to the Wayland display \"wayland-0\"; cannot open an X11 display: "
       "DISPLAY is not set"},
      {"an unknown platform name", Clean(rt, {{"QT_QPA_PLATFORM", "nosuch"}, {"DISPLAY", ":0"}}),
       "vebra: there is no Qt platform \"nosuch\"; the installed ones are: ..."},
  };
  for (const Case& c : cases) ExpectFailureLine(VEBRA_BINARY, c, rt);
}

// A copy of the program whose Qt finds only the X11 platform plugin, as on a system without
// qt6-wayland: qt.conf beside the binary names its plugin folder.
TEST(StartupFailure, AMissingPlatformPluginNamesThePackageThatProvidesIt) {
  TempDir app;
  TempDir runtime;
  fs::copy_file(VEBRA_BINARY, app.path / "vebra");
  fs::create_directories(app.path / "plugins" / "platforms");
  fs::create_symlink(XCB_PLUGIN, app.path / "plugins" / "platforms" / "libqxcb.so");
  std::ofstream(app.path / "qt.conf") << "[Paths]\nPlugins=plugins\n";

  const Case c = {"wayland missing", Clean(runtime.path, {{"QT_QPA_PLATFORM", "wayland"}}),
                  "vebra: the Qt platform plugin \"wayland\" is not installed; the Debian "
                  "package qt6-wayland provides it"};
  ExpectFailureLine((app.path / "vebra").string(), c, runtime.path);
}

// Renamed, the program calls itself by the whole name of the file it was run as, suffix and all,
// as a user reads it in a listing and types it again.
TEST(StartupFailure, TheLineNamesTheProgramByTheFileItWasRunAs) {
  TempDir app;
  TempDir runtime;
  for (const char* name : {"vebra.bin", "vebra.exe", "vebra-1.0"}) {
    const fs::path copy = app.path / name;
    fs::create_symlink(VEBRA_BINARY, copy);
    const std::string line = std::string(name) + ": cannot open an X11 display: DISPLAY is not set";
    ExpectFailureLine(copy.string(), Case{name, Clean(runtime.path, {}), line.c_str()},
                      runtime.path);
  }
}
