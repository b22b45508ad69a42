// The window where the older generation of the Liberation faces (fonts-liberation 1.07) is
// installed beside the newer one (fonts-liberation2) that the layout was measured with. fontconfig
// prefers the newer; Qt alone would draw some faces from the older. Run by
// tests/with-older-liberation, which adds the older faces through FONTCONFIG_FILE and names
// VEBRA_OLDER_FACES (their folder) and VEBRA_NEWER_ONLY_FONTCONFIG (the system without them).
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "vcl/graphics.h"

namespace {

// The faces the window draws with where its designed faces are missing.
struct Face {
  const char* family;
  bool bold;
};
constexpr Face kFaces[] = {
    {"Liberation Sans", false}, {"Liberation Sans", true}, {"Liberation Serif", true}};

std::string OlderFolder() {
  const char* folder = std::getenv("VEBRA_OLDER_FACES");
  return folder ? std::string(folder) + "/" : std::string();
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}

// Every file fontconfig lists for the face, upright.
std::vector<std::string> ListedFiles(const Face& face) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.family));
  FcPatternAddInteger(pattern, FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcObjectSet* fileOnly = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, fileOnly);
  std::vector<std::string> files;
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
      files.emplace_back(reinterpret_cast<const char*>(file));
  }
  if (set != nullptr) FcFontSetDestroy(set);
  FcObjectSetDestroy(fileOnly);
  FcPatternDestroy(pattern);
  return files;
}

// The font files this process has mapped (FreeType maps each face it draws from).
std::vector<std::string> MappedFontFiles() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  std::vector<std::string> files;
  if (!maps.open(QIODevice::ReadOnly)) return files;
  for (const QByteArray& line : maps.readAll().split('\n')) {
    const qsizetype slash = line.indexOf('/');
    if (slash < 0 || !line.endsWith(".ttf")) continue;
    const std::string file = line.mid(slash).toStdString();
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return files;
}

// The window as the screenshot tool draws it after `ticks` steps of a run, under the font
// configuration `fontconfig` (this process's own where empty), saved as `out` on the way.
QImage Window(int ticks, const char* fontconfig, const QString& out) {
  std::vector<testing_support::EnvChange> env = {{"QT_QPA_PLATFORM", "offscreen"}};
  if (fontconfig != nullptr) env.emplace_back("FONTCONFIG_FILE", fontconfig);
  testing_support::ChildProcess tool(VEBRA_SCREENSHOT_TOOL,
                                     {out.toStdString(), std::to_string(ticks)}, env);
  const auto status = tool.Wait(std::chrono::seconds(30));
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << tool.Stderr();
  return QImage(out).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

TEST(FontGenerations, BothGenerationsAreListedForEveryFaceTheWindowDrawsWith) {
  ASSERT_FALSE(OlderFolder().empty()) << "run by tests/with-older-liberation";
  for (const Face& face : kFaces) {
    SCOPED_TRACE(std::string(face.family) + (face.bold ? " bold" : ""));
    const std::vector<std::string> files = ListedFiles(face);
    const auto older = std::count_if(files.begin(), files.end(), [](const std::string& f) {
      return StartsWith(f, OlderFolder());
    });
    EXPECT_EQ(older, 1) << "the older generation is not visible, so nothing here can fail";
    EXPECT_GE(files.size() - static_cast<std::size_t>(older), 1u) << "no newer generation";
  }
}

// Fonts prepared together, as the program prepares its window's: every face's older file is
// hidden from fontconfig's lists, whatever order fontconfig lists the files in. (Which file a
// face is then drawn from can be right by that order's luck; what is listed cannot.)
TEST(FontGenerations, FontsPreparedTogetherLeaveOnlyTheNewerFilesListed) {
  ASSERT_FALSE(OlderFolder().empty()) << "run by tests/with-older-liberation";
  std::vector<vcl::TFont> fonts(std::size(kFaces));
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    fonts[i].SetName(QString::fromUtf8(kFaces[i].family));
    fonts[i].SetStyle(kFaces[i].bold ? vcl::TFontStyle::Bold : vcl::TFontStyle::Regular);
  }
  vcl::PrepareFonts(fonts);
  for (const Face& face : kFaces) {
    SCOPED_TRACE(std::string(face.family) + (face.bold ? " bold" : ""));
    const std::vector<std::string> files = ListedFiles(face);
    std::string list;
    for (const std::string& file : files) list += "\n  " + file;
    EXPECT_EQ(files.size(), 1u) << "listed:" << list;
    for (const std::string& file : files)
      EXPECT_FALSE(StartsWith(file, OlderFolder())) << "the older file is still listed:" << list;
  }
}

TEST(FontGenerations, EveryFaceIsDrawnFromTheNewerFile) {
  ASSERT_FALSE(OlderFolder().empty()) << "run by tests/with-older-liberation";
  const struct {
    Face face;
    const char* newerFile;
  } cases[] = {{kFaces[0], "/LiberationSans-Regular.ttf"},
               {kFaces[1], "/LiberationSans-Bold.ttf"},
               {kFaces[2], "/LiberationSerif-Bold.ttf"}};
  QImage canvas(200, 100, QImage::Format_RGB32);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newerFile);
    vcl::TFont font;
    font.SetName(QString::fromUtf8(c.face.family));
    font.SetStyle(c.face.bold ? vcl::TFontStyle::Bold : vcl::TFontStyle::Regular);
    font.SetHeight(40);
    QPainter painter(&canvas);
    painter.setFont(font.ToQFont());
    painter.drawText(10, 60, QStringLiteral("KB.<>"));
    // While the font is alive, the face it draws from stays mapped.
    const std::vector<std::string> mapped = MappedFontFiles();
    std::string list;
    for (const std::string& file : mapped) list += "\n  " + file;
    for (const std::string& file : mapped)
      EXPECT_FALSE(StartsWith(file, OlderFolder())) << "drawn from the older generation:" << list;
    EXPECT_TRUE(std::any_of(mapped.begin(), mapped.end(),
                            [&](const std::string& file) { return file.ends_with(c.newerFile); }))
        << "not among the files drawn from:" << list;
  }
}

// What a user sees: the window at rest and with a unit on its way, pixel for pixel as where
// only the newer generation is installed.
TEST(FontGenerations, TheWindowIsDrawnAsWithTheNewerGenerationAlone) {
  const char* newerOnly = std::getenv("VEBRA_NEWER_ONLY_FONTCONFIG");
  ASSERT_NE(newerOnly, nullptr) << "run by tests/with-older-liberation";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const int ticks : {0, 5}) {
    SCOPED_TRACE(ticks);
    const QImage both = Window(ticks, nullptr, folder.filePath(QStringLiteral("both.png")));
    const QImage newer = Window(ticks, newerOnly, folder.filePath(QStringLiteral("newer.png")));
    ASSERT_FALSE(both.isNull());
    ASSERT_EQ(both.size(), newer.size());
    int differing = 0;
    for (int y = 0; y < both.height(); ++y)
      for (int x = 0; x < both.width(); ++x)
        if (both.pixel(x, y) != newer.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0) << "pixels that differ from the window without the older faces";
  }
}
