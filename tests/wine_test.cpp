// The Windows build (vebra.exe from scripts/windows) under Wine, driven from outside as a person
// would, on the X server named by DISPLAY (a private Xvfb): it opens its window at its designed
// size, draws the diagram where the Linux build draws it, runs, stops, closes, and its installer
// installs and uninstalls silently, for all users or for one. Run by tests/with-wine, which
// provides the Wine prefix. Wine sees none of this machine's faces, only a bitmap "MS Sans Serif"
// as Windows has, so the window is drawn in those the folder ships.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

// Xlib last: its macros clash with the headers above.
#include <X11/keysym.h>

#include "support/on_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::Env;
using testing_support::HoldsFor;
using testing_support::Image;
using testing_support::kAckBWire;
using testing_support::kBlack;
using testing_support::kKbWire;
using testing_support::kReadyWire;
using testing_support::kStartButton;
using testing_support::kStopButton;
using testing_support::kYellow;
using testing_support::Rect;
using testing_support::Settled;
using testing_support::WaitForFirstPicture;
using testing_support::WaitUntil;
using testing_support::XDisplay;

// A Windows program under Wine, seeing only the faces of the Wine prefix and its own.
std::unique_ptr<ChildProcess> StartWine(const std::vector<std::string>& args,
                                        std::vector<testing_support::EnvChange> env = {}) {
  env.emplace_back("FONTCONFIG_FILE", Env("VEBRA_WINE_FONTCONFIG"));
  return std::make_unique<ChildProcess>(Env("VEBRA_WINE"), args, env);
}

// A part of the window, named as in the layout, in client coordinates.
struct Part {
  const char* name;
  Rect box;
};

// An image as a binary PPM, for a person to look at the two builds side by side.
void SavePpm(const Image& image, const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "P6 %d %d 255\n", image.width, image.height);
  for (unsigned long p : image.pixels) {
    const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                  static_cast<unsigned char>(p >> 8),
                                  static_cast<unsigned char>(p)};
    std::fwrite(rgb, 1, 3, f);
  }
  std::fclose(f);
}

// The largest image of the window's icon (_NET_WM_ICON: width, height, then that many pixels, for
// each size), as 0xAARRGGBB values.
std::vector<std::uint32_t> LargestIcon(XDisplay& screen, Window w) {
  const std::vector<long> values = screen.CardinalProperty(w, "_NET_WM_ICON");
  std::vector<std::uint32_t> largest;
  for (std::size_t i = 0; i + 2 <= values.size();) {
    const auto size = static_cast<std::size_t>(values[i] * values[i + 1]);
    if (i + 2 + size > values.size()) break;
    if (size > largest.size()) {
      largest.clear();
      for (std::size_t k = 0; k < size; ++k)
        largest.push_back(static_cast<std::uint32_t>(values[i + 2 + k]));
    }
    i += 2 + size;
  }
  return largest;
}

// Every wire of the window, in client coordinates: the grouped ones and the three overline bars
// inside the PPI block (at 376, 24).
const Part kWires[] = {
    {"Shape2", {152, 49, 225, 3}},   {"Shape4", {512, 49, 265, 3}},
    {"Shape5", {144, 97, 233, 3}},   {"Shape8", {336, 129, 41, 3}},
    {"Shape10", {144, 153, 233, 3}}, {"Shape11", {320, 185, 57, 3}},
    {"Shape13", {176, 193, 65, 3}},  {"Shape14", {192, 281, 49, 3}},
    {"Shape15", {192, 200, 4, 81}},  {"Shape17", {296, 225, 81, 3}},
    {"Shape19", {512, 273, 265, 3}}, {"Shape34", {512, 177, 265, 3}},
    {"Shape41", {512, 82, 265, 5}},  {"Shape1", {512, 114, 265, 5}},
    {"Shape3", {512, 241, 265, 3}},  {"Shape9", {512, 209, 265, 3}},
    {"Shape12", {320, 154, 4, 31}},  {"Shape16", {336, 106, 4, 25}},
    {"Shape18", {176, 155, 4, 38}},  {"Shape6", {384, 89, 33, 3}},
    {"Shape7", {384, 121, 25, 3}},   {"Shape22", {384, 217, 25, 3}},
};

// The boxes of the arrowheads and of the junction and ellipsis dots.
const Part kGlyphs[] = {
    {"Label5", {360, 32, 21, 37}},   {"Label6", {144, 32, 21, 37}},
    {"Label12", {512, 32, 21, 37}},  {"Label11", {360, 80, 21, 37}},
    {"Label16", {360, 112, 21, 37}}, {"Label19", {360, 136, 21, 37}},
    {"Label20", {360, 168, 21, 37}}, {"Label23", {224, 176, 21, 37}},
    {"Label24", {224, 264, 21, 37}}, {"Label26", {360, 208, 21, 37}},
    {"Label77", {512, 56, 24, 53}},  {"Label8", {752, 88, 24, 53}},
    {"Label10", {760, 192, 21, 37}}, {"Label28", {760, 256, 21, 37}},
    {"Label31", {512, 160, 21, 37}}, {"Label32", {512, 224, 21, 37}},
    {"Label60", {328, 32, 19, 97}},  {"Label64", {184, 128, 19, 97}},
    {"Label66", {312, 88, 19, 97}},  {"Label9", {208, 152, 19, 97}},
    {"Label22", {208, 168, 19, 97}}, {"Label73", {208, 184, 19, 97}},
};

// The blocks, windows of their own over the wires of the window.
const Part kBlocks[] = {{"Panel1", {64, 24, 81, 153}},
                        {"Panel2", {376, 24, 137, 281}},
                        {"Panel3", {776, 24, 113, 273}},
                        {"Panel4", {240, 176, 57, 121}}};

// Dark enough to be the inside of a black glyph rather than its anti-aliased rim.
bool Ink(unsigned long rgb) {
  return ((rgb >> 16) & 0xFF) + ((rgb >> 8) & 0xFF) + (rgb & 0xFF) < 3 * 64;
}

// The window's first picture, once the program has drawn it whole: the Ready wire drawn and
// the picture unchanged for a while.
std::optional<Image> FirstScreen(XDisplay& screen,
                                 const std::function<std::unique_ptr<ChildProcess>()>& start,
                                 std::pair<int, int>* size = nullptr) {
  auto program = start();
  const std::optional<Window> window = WaitForFirstPicture(screen, 70s);
  if (!window) return {};
  Image shot = Settled([&] { return screen.Grab(*window); }, 300ms, 10s);
  if (size) *size = {screen.ClientRect(*window).width, screen.ClientRect(*window).height};
  screen.RequestClose(*window);
  program->Wait(10s);
  WaitUntil([&] { return !screen.Find(testing_support::kWindowTitle).has_value(); }, 10s);
  return shot;
}

std::unique_ptr<ChildProcess> StartWindowsBuild() {
  return StartWine({Env("VEBRA_WINDOWS_BUILD") + "/Vebra/vebra.exe"});
}

class UnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Open()) << "these tests need an X server in DISPLAY";
    ASSERT_TRUE(
        WaitUntil([&] { return !screen.Find(testing_support::kWindowTitle).has_value(); }, 20s))
        << "the window of an earlier test is still there";
  }
  // Starts the Windows build and waits for its window with the wires drawn.
  void Start() {
    program = StartWindowsBuild();
    window = WaitForFirstPicture(screen, 70s);
    ASSERT_TRUE(window) << "no window with its wires drawn: " << program->Stderr();
  }
  bool Lit(testing_support::Point p) { return screen.Pixel(*window, p) == kYellow; }
  bool Dark(testing_support::Point p) { return screen.Pixel(*window, p) == kBlack; }
  XDisplay screen;
  std::unique_ptr<ChildProcess> program;
  std::optional<Window> window;
};

}  // namespace

TEST_F(UnderWine, DrawsWiresDotsAndArrowheadsWhereTheLinuxBuildDoes) {
  std::pair<int, int> size;
  const auto windows = FirstScreen(screen, StartWindowsBuild, &size);
  ASSERT_TRUE(windows) << "vebra.exe showed no window with its wires drawn";
  EXPECT_EQ(size, std::make_pair(917, 626)) << "the client area at 96 dpi";
  const auto linux_build = FirstScreen(screen, [] {
    return std::make_unique<ChildProcess>(VEBRA_BINARY, std::vector<std::string>{});
  });
  ASSERT_TRUE(linux_build) << "the Linux build showed no window";
  if (const std::string dir = Env("VEBRA_WINE_SHOTS"); !dir.empty()) {
    SavePpm(*windows, dir + "/windows.ppm");
    SavePpm(*linux_build, dir + "/linux.ppm");
  }
  ASSERT_EQ(windows->width, linux_build->width);
  ASSERT_EQ(windows->height, linux_build->height);

  // Wires: every pixel that neither an arrowhead, a dot nor a block lies over is the same in both,
  // and black.
  for (const auto& [name, wire] : kWires) {
    int differing = 0, notBlack = 0;
    for (int y = wire.y; y < wire.Bottom(); ++y)
      for (int x = wire.x; x < wire.Right(); ++x) {
        const auto over = [&](const Part& part) { return part.box.Contains(x, y); };
        const auto overOnlyHere = [&](const Part& block) {
          return block.box.Contains(x, y) && !block.box.Contains(wire);
        };
        if (std::any_of(std::begin(kGlyphs), std::end(kGlyphs), over) ||
            std::any_of(std::begin(kBlocks), std::end(kBlocks), overOnlyHere))
          continue;
        differing += windows->At(x, y) != linux_build->At(x, y);
        notBlack += windows->At(x, y) != kBlack;
      }
    EXPECT_EQ(differing, 0) << name;
    EXPECT_EQ(notBlack, 0) << name;
  }

  // Arrowheads and dots: the glyphs are rasterised by Windows' font engine here and by FreeType
  // on Linux, so their anti-aliased rims may differ; their ink must cover the same pixels, give
  // or take that rim.
  for (const auto& [name, glyph] : kGlyphs) {
    int differing = 0, inkBoth = 0, inkOnlyOne = 0;
    for (int y = glyph.y; y < glyph.Bottom(); ++y)
      for (int x = glyph.x; x < glyph.Right(); ++x) {
        const unsigned long w = windows->At(x, y), l = linux_build->At(x, y);
        differing += w != l;
        if (Ink(w) && Ink(l))
          ++inkBoth;
        else if (Ink(w) != Ink(l))
          ++inkOnlyOne;
      }
    std::printf("%-8s %4d of %4d pixels differ; ink in both %4d, in one only %3d\n", name,
                differing, glyph.width * glyph.height, inkBoth, inkOnlyOne);
    EXPECT_GT(inkBoth, 0) << name << " drawn";
    EXPECT_LE(inkOnlyOne * 10, inkBoth) << name;
  }
}

TEST_F(UnderWine, StartLightsTheReadyLineOnePeriodLater) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const auto clicked = Clock::now();
  screen.Click(*window, kStartButton);
  EXPECT_TRUE(HoldsFor([&] { return Dark(kReadyWire); }, 300ms)) << "nothing changes at once";
  ASSERT_TRUE(WaitUntil([&] { return Lit(kReadyWire); }, 5s));
  EXPECT_GE(Clock::now() - clicked, 900ms) << "one period of 1000 ms after Start";
}

TEST_F(UnderWine, StopEndsTheRunAtTheEndOfItsPass) {
  ASSERT_NO_FATAL_FAILURE(Start());
  screen.Click(*window, kStartButton);
  // Tick 3 lights KB: the first pass has begun. Stop now lets it light ACK(b) on tick 5 and
  // darkens everything on tick 6, the end of the pass; then nothing lights again.
  ASSERT_TRUE(WaitUntil([&] { return Lit(kKbWire); }, 8s));
  screen.Click(*window, kStopButton);
  EXPECT_TRUE(WaitUntil([&] { return Lit(kAckBWire); }, 5s)) << "the pass runs to its end";
  ASSERT_TRUE(WaitUntil([&] { return Dark(kReadyWire); }, 5s));
  EXPECT_TRUE(Dark(kKbWire));
  EXPECT_TRUE(Dark(kAckBWire));
  // Two and a half periods: a run going on would light KB again within one.
  EXPECT_TRUE(HoldsFor([&] { return Dark(kReadyWire) && Dark(kKbWire); }, 2500ms))
      << "the run has ended";
}

TEST_F(UnderWine, TheWindowCarriesTheProjectsIcon) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<std::uint32_t> icon = LargestIcon(screen, *window);
  ASSERT_FALSE(icon.empty()) << "no icon";
  // The project's icon: a grey (#808080) tile with a yellow (#FFFF00) wire.
  const auto grey = std::count(icon.begin(), icon.end(), 0xFF808080u);
  const auto yellow = std::count_if(icon.begin(), icon.end(), [](std::uint32_t p) {
    return (p >> 24) == 0xFF && ((p >> 16) & 0xFF) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 &&
           (p & 0xFF) < 0x40;
  });
  EXPECT_GT(grey * 10, static_cast<long>(icon.size())) << "a tenth of the icon or more is grey";
  EXPECT_GT(yellow, 0) << "with its yellow wire";
}

TEST_F(UnderWine, ClosingTheWindowEndsTheProcessWithStatusZero) {
  ASSERT_NO_FATAL_FAILURE(Start());
  screen.Click(*window, kStartButton);
  ASSERT_TRUE(WaitUntil([&] { return Lit(kReadyWire); }, 5s));
  screen.RequestClose(*window);
  const auto status = program->WaitForExit(10s);
  ASSERT_TRUE(status.has_value()) << "still running after the close request";
  EXPECT_EQ(*status, 0);
}

// What vebra.exe prints on standard output when started with `arg` in the language `lang`, and
// its exit status (-1 when it did not end).
std::pair<std::string, int> RunFromTerminal(const std::string& lang, const std::string& arg) {
  const auto program =
      StartWine({Env("VEBRA_WINDOWS_BUILD") + "/Vebra/vebra.exe", arg}, {{"LANG", lang}});
  const std::optional<int> status = program->WaitForExit(60s);
  return {program->Stdout(), status.value_or(-1)};
}

// A windowed Windows program has no console of its own: what it prints for --help, --version
// and a wrong option still reaches the terminal it was started from, in the user's language.
TEST(FromATerminal, HelpVersionAndAWrongOptionAnswerInTheUsersLanguage) {
  struct Case {
    const char* lang;
    const char* arg;
    const char* printed;  // a line of what it prints; "" for nothing
    int status;
    const char* absent = "";  // what it must not print
  } const cases[] = {
      {"C.UTF-8", "--help", "Usage: vebra.exe [OPTION]...", 0},
      // X11's -display is no option of Qt on Windows.
      {"C.UTF-8", "--help", "-style NAME and -reverse.", 0, "-display"},
      {"ru_RU.UTF-8", "--help", "-style ИМЯ и -reverse.", 0, "-display"},
      {"C.UTF-8", "-v", "vebra.exe 1.0.0", 0},
      {"ru_RU.UTF-8", "--version", "Copyright (C) 2026 разработчики Vebra", 0},
      {"C.UTF-8", "--bogus", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.arg);
    const auto [out, status] = RunFromTerminal(c.lang, c.arg);
    EXPECT_EQ(status, c.status);
    if (*c.printed)
      EXPECT_NE(out.find(c.printed), std::string::npos) << out;
    else
      EXPECT_EQ(out, "");
    if (*c.absent) {
      EXPECT_EQ(out.find(c.absent), std::string::npos) << out;
    }
  }
}

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// ASCII `text` as Windows stores it in version resources and shortcuts: UTF-16, little-endian.
std::string Utf16(std::string_view text) {
  std::string wide;
  for (char c : text) wide += {c, '\0'};
  return wide;
}

}  // namespace

// What Windows reads from vebra.exe before it runs it: its manifest (made for Windows 10 and 11,
// aware of each monitor's DPI as Qt makes it, run with its user's rights), its mark as aware of
// Terminal Services and the copyright of its version information.
TEST(WindowsFiles, VebraExeDeclaresWhatWindowsAppliesBeforeItRuns) {
  const std::string exe = ReadFile(Env("VEBRA_WINDOWS_BUILD") + "/Vebra/vebra.exe");
  ASSERT_GT(exe.size(), 0x40u);
  const char* const declarations[] = {
      R"(<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>)",
      R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">)"
      "true/pm</dpiAware>",
      R"(<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">)"
      "PerMonitorV2</dpiAwareness>",
      R"(<requestedExecutionLevel level="asInvoker" uiAccess="false"/>)",
  };
  for (const char* declared : declarations)
    EXPECT_NE(exe.find(declared), std::string::npos) << declared;

  // The PE header's DLL characteristics, 70 bytes into the optional header, which follows the
  // 4-byte signature and the 20-byte file header.
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(exe.at(at)); };
  const std::size_t pe = byte(0x3C) | byte(0x3D) << 8 | byte(0x3E) << 16 | byte(0x3F) << 24;
  ASSERT_EQ(exe.substr(pe, 4), std::string("PE\0\0", 4));
  const unsigned characteristics = byte(pe + 24 + 70) | byte(pe + 24 + 71) << 8;
  EXPECT_TRUE(characteristics & 0x8000) << "IMAGE_DLLCHARACTERISTICS_TERMINAL_SERVER_AWARE";

  EXPECT_NE(exe.find(Utf16("LegalCopyright") + std::string(2, '\0') + Utf16(VEBRA_COPYRIGHT)),
            std::string::npos)
      << "the version information's copyright";
}

namespace {

std::optional<fs::path> Installer() {
  for (const auto& entry : fs::directory_iterator(Env("VEBRA_WINDOWS_BUILD")))
    if (entry.path().filename().string().ends_with("-setup.exe")) return entry.path();
  return {};
}

std::uintmax_t FolderBytes(const fs::path& folder) {
  std::uintmax_t bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += entry.file_size();
  return bytes;
}

// What `reg query KEY` prints, and its status: 0 where the key exists.
std::pair<std::string, int> RegQuery(const std::string& key) {
  const auto reg = StartWine({"reg", "query", key});
  const std::optional<int> status = reg->WaitForExit(60s);
  return {reg->Stdout(), status.value_or(-1)};
}

const std::string kUninstallKey = R"(\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vebra)";

fs::path DriveC() { return fs::path(Env("WINEPREFIX")) / "drive_c"; }
fs::path UserFolder() { return DriveC() / "users" / getpwuid(getuid())->pw_name; }

// An installation as the installer makes it, for all users or for the current user alone.
struct Installation {
  const char* name;
  const char* option;  // the installer's switch that chooses it
  fs::path folder, startMenu;
  std::string hive, otherHive;
  const char* folderOption = "";  // the installer's /D=, last on its line; "" for its default
};

std::vector<Installation> Installations() {
  return {
      {"all users", "/AllUsers", DriveC() / "Program Files" / "Vebra",
       DriveC() / "ProgramData/Microsoft/Windows/Start Menu/Programs", "HKLM", "HKCU"},
      {"current user", "/CurrentUser", UserFolder() / "AppData/Local/Programs/Vebra",
       UserFolder() / "AppData/Roaming/Microsoft/Windows/Start Menu/Programs", "HKCU", "HKLM"},
      {"all users, in a folder of the administrator's choice", "/AllUsers", DriveC() / "Apps/Vebra",
       DriveC() / "ProgramData/Microsoft/Windows/Start Menu/Programs", "HKLM", "HKCU",
       R"(/D=C:\Apps\Vebra)"},
      // Given with spaces, the folder reaches the installer quoted, as scripts quote it.
      {"all users, in a folder whose name has spaces", "/AllUsers",
       DriveC() / "Учебные программы/Установлено/Vebra",
       DriveC() / "ProgramData/Microsoft/Windows/Start Menu/Programs", "HKLM", "HKCU",
       R"(/D=C:\Учебные программы\Установлено\Vebra)"},
  };
}

// The folders above an installation's that do not exist yet: those the installer makes.
std::vector<fs::path> FoldersToBeMade(const fs::path& folder) {
  std::vector<fs::path> made;
  for (fs::path above = folder.parent_path(); !fs::exists(above); above = above.parent_path())
    made.push_back(above);
  return made;
}

// Wine reads its command line in the locale's encoding: UTF-8, for the folders' Russian names.
const std::vector<testing_support::EnvChange> kUtf8 = {{"LANG", "C.UTF-8"}};

// What lies in the user's temporary folder, where an uninstaller may leave a copy of itself.
std::vector<std::string> TemporaryFiles() {
  std::vector<std::string> names;
  std::error_code missing;
  for (const auto& entry : fs::directory_iterator(UserFolder() / "Temp", missing))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

const char* const kInstalledFiles[] = {"vebra.exe",
                                       "Qt6Core.dll",
                                       "Qt6Gui.dll",
                                       "Qt6Widgets.dll",
                                       "libstdc++-6.dll",
                                       "libgcc_s_seh-1.dll",
                                       "libwinpthread-1.dll",
                                       "libssp-0.dll",
                                       "platforms/qwindows.dll",
                                       "fonts/LiberationSans-Regular.ttf",
                                       "fonts/LiberationSans-Bold.ttf",
                                       "fonts/LiberationSerif-Bold.ttf",
                                       "uninstall.exe"};

}  // namespace

// The installer installs silently for all users or for the current user alone, in the folder an
// administrator chooses too, each with a Start menu entry that describes the program and an entry
// among the installed programs that gives the size installed; the installed program starts. Asked
// to uninstall, it returns only once all of it is gone, and leaves nothing in the temporary folder
// either, so that a script can go straight on.
TEST_F(UnderWine, InstallsForAllUsersOrOneAndUninstallsCompletelyBeforeReturning) {
  const std::optional<fs::path> setup = Installer();
  ASSERT_TRUE(setup) << "no installer in the Windows build";
  for (const Installation& mode : Installations()) {
    SCOPED_TRACE(mode.name);
    const fs::path shortcut = mode.startMenu / "Vebra.lnk";
    fs::remove_all(mode.folder);  // left by an earlier run that failed half-way
    fs::remove(shortcut);
    const std::vector<std::string> temporaryBefore = TemporaryFiles();
    const std::vector<fs::path> made = FoldersToBeMade(mode.folder);

    std::vector<std::string> install = {setup->string(), "/S", mode.option};
    if (*mode.folderOption) install.push_back(mode.folderOption);
    ASSERT_EQ(StartWine(install, kUtf8)->WaitForExit(120s), std::optional<int>(0));
    for (const char* file : kInstalledFiles) EXPECT_TRUE(fs::exists(mode.folder / file)) << file;
    EXPECT_NE(ReadFile(shortcut).find(Utf16("Vebra: Animated 8255 PPI handshake teaching aid")),
              std::string::npos)
        << "a Start menu entry with the program's description";
    const auto [entry, listed] = RegQuery(mode.hive + kUninstallKey);
    EXPECT_EQ(listed, 0) << "listed among the installed programs";
    std::smatch size;
    if (std::regex_search(entry, size,
                          std::regex(R"(EstimatedSize\s+REG_DWORD\s+0x([0-9a-fA-F]+))"))) {
      const double kib = static_cast<double>(std::stoul(size[1].str(), nullptr, 16));
      const double folderKib = static_cast<double>(FolderBytes(mode.folder)) / 1024;
      EXPECT_NEAR(kib, folderKib, folderKib / 100) << "the size installed, in KiB";
    } else {
      ADD_FAILURE() << "no EstimatedSize in " << entry;
    }
    EXPECT_NE(RegQuery(mode.otherHive + kUninstallKey).second, 0) << "listed where not installed";

    program = StartWine({(mode.folder / "vebra.exe").string()}, kUtf8);
    window = WaitForFirstPicture(screen, 70s);
    ASSERT_TRUE(window) << "the installed program showed no window with its wires drawn";
    screen.RequestClose(*window);
    ASSERT_EQ(program->WaitForExit(10s), std::optional<int>(0));
    // Its manifest declares the DPI awareness Qt would set, so Qt has nothing to warn about.
    EXPECT_EQ(program->Stderr().find("Dpi"), std::string::npos) << program->Stderr();
    ASSERT_TRUE(
        WaitUntil([&] { return !screen.Find(testing_support::kWindowTitle).has_value(); }, 10s));

    ASSERT_EQ(StartWine({setup->string(), "/S", mode.option, "/Uninstall"})->WaitForExit(120s),
              std::optional<int>(0));
    // Read at once, not polled: all of it is gone by the time the installer returns.
    EXPECT_FALSE(fs::exists(mode.folder)) << "left behind in the installation folder";
    for (const fs::path& folder : made) EXPECT_FALSE(fs::exists(folder)) << "made, and left";
    EXPECT_FALSE(fs::exists(shortcut)) << "Start menu entry left behind";
    EXPECT_NE(RegQuery(mode.hive + kUninstallKey).second, 0) << "still listed";
    EXPECT_EQ(TemporaryFiles(), temporaryBefore) << "left behind in the temporary folder";
    EXPECT_EQ(StartWine({setup->string(), "/S", mode.option, "/Uninstall"})->WaitForExit(120s),
              std::optional<int>(0))
        << "uninstalling where nothing is installed";
  }
}

// Shown page by page, as a person installs it: the installer asks whether for all users or for the
// user alone (all users first, where the account has the rights), then for the folder, installs,
// and its last page's "Run Vebra", ticked, starts the installed program. (Nothing is elevated
// under Wine, so that Vebra starts without the installer's rights cannot show here.)
TEST_F(UnderWine, ShownPageByPageTheInstallerInstallsAndItsLastPageStartsVebra) {
  const Installation mode = Installations()[0];
  const std::optional<fs::path> setup = Installer();
  ASSERT_TRUE(setup) << "no installer in the Windows build";
  for (const Installation& earlier : Installations()) fs::remove_all(earlier.folder);
  const auto installer = StartWine({setup->string()});
  ASSERT_TRUE(screen.WaitForWindow("Vebra Setup ", 60s)) << "no installer window";
  // Enter presses each page's default button, Next, Install and Finish (it does nothing while the
  // files are copied), once a click on the page's heading has given the installer the keyboard;
  // none reaches Vebra once it is there, where it would press Start.
  const auto end = Clock::now() + 120s;
  while (!installer->Wait(1s) && Clock::now() < end) {
    const std::optional<Window> page = screen.Find("Vebra Setup ");
    if (!page || screen.Find(testing_support::kWindowTitle)) continue;
    screen.Click(*page, 10, 10);
    screen.Key(XK_Return);
  }
  ASSERT_EQ(installer->WaitForExit(0s), std::optional<int>(0)) << "the installer did not finish";

  const std::optional<Window> started = screen.WaitForWindow(testing_support::kWindowTitle, 70s);
  ASSERT_TRUE(started) << "the last page started no Vebra";
  window = WaitForFirstPicture(screen, 70s);
  EXPECT_TRUE(window) << "Vebra showed no window with its wires drawn";
  screen.RequestClose(*started);
  EXPECT_TRUE(
      WaitUntil([&] { return !screen.Find(testing_support::kWindowTitle).has_value(); }, 10s));
  for (const char* file : kInstalledFiles) EXPECT_TRUE(fs::exists(mode.folder / file)) << file;
  EXPECT_EQ(StartWine({setup->string(), "/S", "/Uninstall"})->WaitForExit(120s),
            std::optional<int>(0));
  EXPECT_FALSE(fs::exists(mode.folder));
}

namespace {

// A value of `reg query`'s answer.
std::string RegValue(const std::string& answer, const std::string& name) {
  std::smatch value;
  if (!std::regex_search(answer, value, std::regex("\\b" + name + R"(\s+REG_SZ\s+([^\r\n]*))")))
    return "";
  return value[1].str();
}

// Runs a command line as Windows starts one from the registry: written into a batch file, which
// hands it to Windows as it is (Wine's own launcher would quote it again).
std::optional<int> RunCommandLine(const std::string& line) {
  const fs::path batch = DriveC() / "vebra-command.bat";
  std::ofstream(batch, std::ios::binary) << line << "\r\n";
  std::optional<int> status =
      StartWine({"cmd", "/c", R"(C:\vebra-command.bat)"})->WaitForExit(120s);
  fs::remove(batch);
  return status;
}

}  // namespace

// The uninstall commands of the installed programs' entry, which the list and deployment tools
// run, return only once all that the installer put there is gone, the folders it made for it too,
// and leave nothing in the temporary folder, so that a tool can check at once; while Vebra runs
// they change nothing and end with status 2.
TEST_F(UnderWine, TheListedUninstallCommandsReturnOnceAllIsGone) {
  const std::optional<fs::path> setup = Installer();
  ASSERT_TRUE(setup) << "no installer in the Windows build";
  // The installations whose folder names `reg query` prints as they are (it prints them in the
  // console's code page, which has no Cyrillic here).
  std::vector<Installation> modes = Installations();
  modes.pop_back();
  for (const Installation& mode : modes) {
    SCOPED_TRACE(mode.name);
    const fs::path shortcut = mode.startMenu / "Vebra.lnk";
    fs::remove_all(mode.folder);
    const std::vector<std::string> temporaryBefore = TemporaryFiles();
    const std::vector<fs::path> made = FoldersToBeMade(mode.folder);
    std::vector<std::string> install = {setup->string(), "/S", mode.option};
    if (*mode.folderOption) install.push_back(mode.folderOption);
    ASSERT_EQ(StartWine(install)->WaitForExit(120s), std::optional<int>(0));
    const auto [entry, listed] = RegQuery(mode.hive + kUninstallKey);
    ASSERT_EQ(listed, 0);
    const std::string quiet = RegValue(entry, "QuietUninstallString");
    std::string interactive = quiet;
    const std::size_t silent = interactive.find(" /S ");
    ASSERT_NE(silent, std::string::npos) << quiet;
    interactive.erase(silent, 3);
    EXPECT_EQ(RegValue(entry, "UninstallString"), interactive) << "the same, not silent";

    program = StartWine({(mode.folder / "vebra.exe").string()});
    window = WaitForFirstPicture(screen, 70s);
    ASSERT_TRUE(window) << "the installed program showed no window with its wires drawn";
    EXPECT_EQ(RunCommandLine(quiet), std::optional<int>(2)) << "uninstalling a running Vebra";
    for (const char* file : kInstalledFiles) EXPECT_TRUE(fs::exists(mode.folder / file)) << file;
    EXPECT_EQ(RegQuery(mode.hive + kUninstallKey).second, 0) << "no longer listed";
    screen.RequestClose(*window);
    ASSERT_EQ(program->WaitForExit(10s), std::optional<int>(0));
    ASSERT_TRUE(
        WaitUntil([&] { return !screen.Find(testing_support::kWindowTitle).has_value(); }, 10s));

    EXPECT_EQ(RunCommandLine(quiet), std::optional<int>(0));
    // Read at once, not polled.
    EXPECT_FALSE(fs::exists(mode.folder)) << "left behind in the installation folder";
    for (const fs::path& folder : made) EXPECT_FALSE(fs::exists(folder)) << "made, and left";
    EXPECT_FALSE(fs::exists(shortcut)) << "Start menu entry left behind";
    EXPECT_NE(RegQuery(mode.hive + kUninstallKey).second, 0) << "still listed";
    EXPECT_EQ(TemporaryFiles(), temporaryBefore) << "left behind in the temporary folder";
  }
}

namespace {

std::optional<fs::path> Msi() {
  for (const auto& entry : fs::directory_iterator(Env("VEBRA_WINDOWS_BUILD")))
    if (entry.path().filename().string().ends_with("-x64.msi")) return entry.path();
  return {};
}

// An MSI's ProductCode, as msitools reads it: the key of its entry among the installed programs.
std::string ProductCode(const fs::path& msi) {
  ChildProcess msiinfo("/usr/bin/msiinfo", {"export", msi.string(), "Property"});
  msiinfo.WaitForExit(60s);
  std::smatch code;
  const std::string properties = msiinfo.Stdout();
  if (!std::regex_search(properties, code, std::regex(R"(ProductCode\t(\{[0-9A-F-]+\}))")))
    return "";
  return code[1].str();
}

// Runs msiexec on an MSI copied to C:\, as an administrator's script runs it; its status.
std::optional<int> Msiexec(const char* action, const fs::path& msi) {
  fs::copy_file(msi, DriveC() / msi.filename(), fs::copy_options::overwrite_existing);
  const std::string windowsPath = "C:\\" + msi.filename().string();
  std::optional<int> status = StartWine({"msiexec", action, windowsPath, "/qn"})->WaitForExit(180s);
  fs::remove(DriveC() / msi.filename());
  return status;
}

}  // namespace

// The MSI installs silently for all users in Program Files\Vebra the same files as the installer,
// with the same Start menu entry and an entry among the installed programs; installed over an
// older version it replaces it; msiexec /x removes all of it.
TEST_F(UnderWine, TheMsiInstallsReplacesAnOlderVersionAndUninstalls) {
  const std::optional<fs::path> msi = Msi();
  ASSERT_TRUE(msi) << "no MSI in the Windows build";
  const Installation mode = Installations()[0];
  // Windows puts an all-users MSI's Start menu entry in the all-users Start menu; Wine's msiexec
  // puts it in the user's.
  const fs::path shortcuts[] = {mode.startMenu / "Vebra.lnk",
                                Installations()[1].startMenu / "Vebra.lnk"};
  fs::remove_all(mode.folder);
  for (const fs::path& shortcut : shortcuts) fs::remove(shortcut);
  const std::string uninstallKeys = R"(HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\)";

  // An older version of the same folder, made as the build makes the MSI.
  const fs::path older = fs::path(Env("WINEPREFIX")).parent_path() / "vebra-0.9.0-x64.msi";
  const std::string windows = Env("VEBRA_WINDOWS_BUILD");
  ChildProcess make(VEBRA_CMAKE, {"-D", "FOLDER=" + windows + "/Vebra", "-D", "VERSION=0.9.0", "-D",
                                  "DESCRIPTION=Vebra: older", "-D",
                                  "ICON=" + windows + "/cmake/packaging/windows/vebra.ico", "-D",
                                  "OUTPUT=" + older.string(), "-P", VEBRA_MAKE_MSI});
  ASSERT_EQ(make.WaitForExit(120s), std::optional<int>(0)) << make.Stdout() << make.Stderr();
  const std::string olderCode = ProductCode(older), code = ProductCode(*msi);
  ASSERT_NE(olderCode, "");
  ASSERT_NE(code, "");
  ASSERT_NE(olderCode, code);

  ASSERT_EQ(Msiexec("/i", older), std::optional<int>(0));
  EXPECT_NE(RegQuery(uninstallKeys + olderCode).first.find("0.9.0"), std::string::npos);
  ASSERT_EQ(Msiexec("/i", *msi), std::optional<int>(0));
  EXPECT_NE(RegQuery(uninstallKeys + olderCode).second, 0) << "the older version still listed";
  const auto [entry, listed] = RegQuery(uninstallKeys + code);
  ASSERT_EQ(listed, 0) << "not listed among the installed programs";
  EXPECT_EQ(RegValue(entry, "DisplayName"), "Vebra");
  EXPECT_EQ(RegValue(entry, "Publisher"), "Vebra developers");
  EXPECT_EQ(RegValue(entry, "DisplayVersion"), "1.0.0");
  for (const char* file : kInstalledFiles)
    if (std::string_view(file) != "uninstall.exe") {
      EXPECT_TRUE(fs::exists(mode.folder / file)) << file;
    }
  EXPECT_EQ(std::count_if(std::begin(shortcuts), std::end(shortcuts),
                          [](const fs::path& shortcut) {
                            return ReadFile(shortcut).find(
                                       Utf16("Vebra: Animated 8255 PPI handshake teaching aid")) !=
                                   std::string::npos;
                          }),
            1)
      << "a Start menu entry with the program's description";

  ASSERT_EQ(Msiexec("/x", *msi), std::optional<int>(0));
  EXPECT_FALSE(fs::exists(mode.folder)) << "left behind in the installation folder";
  for (const fs::path& shortcut : shortcuts)
    EXPECT_FALSE(fs::exists(shortcut)) << "Start menu entry left behind";
  EXPECT_NE(RegQuery(uninstallKeys + code).second, 0) << "still listed";
  fs::remove(older);
}

// While Vebra runs from the installation, installing over it or uninstalling it silently changes
// nothing and ends with status 2 (where not silent, the installer asks to close Vebra); once Vebra
// is closed, both go ahead. Without /AllUsers or /CurrentUser it installs for all users, as the
// rights allow (Wine's user has them).
TEST_F(UnderWine, InstallingOrUninstallingOverARunningVebraChangesNothing) {
  const Installation mode = Installations()[0];
  const std::optional<fs::path> setup = Installer();
  ASSERT_TRUE(setup) << "no installer in the Windows build";
  fs::remove_all(Installations()[1].folder);
  ASSERT_EQ(StartWine({setup->string(), "/S"})->WaitForExit(120s), std::optional<int>(0));
  ASSERT_TRUE(fs::exists(mode.folder / "vebra.exe")) << "installed for all users by default";
  program = StartWine({(mode.folder / "vebra.exe").string()});
  window = WaitForFirstPicture(screen, 70s);
  ASSERT_TRUE(window) << "the installed program showed no window with its wires drawn";

  // An installer that went ahead would put the face back.
  const fs::path face = mode.folder / "fonts" / "LiberationSans-Bold.ttf";
  fs::remove(face);
  EXPECT_EQ(StartWine({setup->string(), "/S"})->WaitForExit(120s), std::optional<int>(2))
      << "installing over a running Vebra";
  EXPECT_FALSE(fs::exists(face)) << "installed over a running Vebra";
  EXPECT_EQ(StartWine({setup->string(), "/S", "/Uninstall"})->WaitForExit(120s),
            std::optional<int>(2))
      << "uninstalling a running Vebra";
  for (const char* file : kInstalledFiles)
    if (mode.folder / file != face) {
      EXPECT_TRUE(fs::exists(mode.folder / file)) << file;
    }
  EXPECT_EQ(RegQuery(mode.hive + kUninstallKey).second, 0) << "no longer listed";

  screen.RequestClose(*window);
  ASSERT_EQ(program->WaitForExit(10s), std::optional<int>(0));
  EXPECT_EQ(StartWine({setup->string(), "/S"})->WaitForExit(120s), std::optional<int>(0));
  EXPECT_TRUE(fs::exists(face)) << "installed once Vebra is closed";
  EXPECT_EQ(StartWine({setup->string(), "/S", "/Uninstall"})->WaitForExit(120s),
            std::optional<int>(0));
  EXPECT_FALSE(fs::exists(mode.folder)) << "uninstalled once Vebra is closed";
}

// What Windows reads from the installer before it runs it: its manifest declares DPI awareness and
// asks for administrator rights only where the user has them, for the all-users install.
TEST(WindowsFiles, TheInstallerIsDpiAwareAndAsksForAdministratorRightsOnlyWhereTheUserHasThem) {
  const std::optional<fs::path> setup = Installer();
  ASSERT_TRUE(setup) << "no installer in the Windows build";
  const std::string installer = ReadFile(*setup);
  EXPECT_NE(
      installer.find(R"(<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">)"
                     "true</dpiAware>"),
      std::string::npos)
      << "the installer's manifest declares DPI awareness";
  EXPECT_NE(installer.find(R"(level="highestAvailable")"), std::string::npos)
      << "the installer asks for administrator rights only where the user has them";
  EXPECT_EQ(installer.find(R"(level="requireAdministrator")"), std::string::npos);
}
