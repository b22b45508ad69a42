// Which fonts a program that names its faces before the application starts leaves listed
// (OtherFonts::Hidden): only the files of those faces, where the default face is installed, and
// every font where it is not. Each case runs font-listing in a font folder of its own, made of
// copies of the Liberation files the build draws with (FACES_DIR).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

struct Listing {
  std::vector<std::string> files;     // base names, sorted
  std::vector<std::string> families;  // as Qt's database holds them, sorted
};

// font-listing's answer for `faces`, where fontconfig knows only `installed` (base names of
// the Liberation files in FACES_DIR, copied into a folder of their own).
Listing ListWith(const std::vector<std::string>& installed, const std::vector<std::string>& faces) {
  QTemporaryDir dir;
  EXPECT_TRUE(dir.isValid());
  const QString fonts = dir.filePath(QStringLiteral("fonts"));
  QDir().mkpath(fonts);
  for (const std::string& name : installed) {
    const QString file = QString::fromStdString(name);
    EXPECT_TRUE(QFile::copy(QStringLiteral(FACES_DIR "/") + file, fonts + QLatin1Char('/') + file))
        << "no " << name << " in " << FACES_DIR;
  }
  QFile config(dir.filePath(QStringLiteral("fonts.conf")));
  EXPECT_TRUE(config.open(QIODevice::WriteOnly));
  config.write("<fontconfig><dir>" + fonts.toUtf8() + "</dir><cachedir>" +
               dir.filePath(QStringLiteral("cache")).toUtf8() + "</cachedir></fontconfig>");
  config.close();

  testing_support::ChildProcess probe(
      FONT_LISTING, faces,
      {{"QT_QPA_PLATFORM", "offscreen"}, {"FONTCONFIG_FILE", config.fileName().toStdString()}});
  const auto status = probe.Wait(std::chrono::seconds(30));
  EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << probe.Stderr();
  Listing listing;
  std::istringstream lines(probe.Stdout());
  bool qt = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "qt")
      qt = true;
    else if (qt && (line == "Monospace" || line == "Sans Serif" || line == "Serif"))
      continue;  // the generic names Qt adds to any listing
    else if (qt)
      listing.families.push_back(line);
    else
      listing.files.push_back(line.substr(line.rfind('/') + 1));
  }
  std::sort(listing.files.begin(), listing.files.end());
  std::sort(listing.families.begin(), listing.families.end());
  return listing;
}

}  // namespace

TEST(FontListing, OnlyThePreparedFacesFilesStayListedWhereTheDefaultFaceIsInstalled) {
  using Names = std::vector<std::string>;
  const Names all = {"LiberationMono-Regular.ttf", "LiberationSans-Bold.ttf",
                     "LiberationSans-Regular.ttf", "LiberationSerif-Bold.ttf"};
  const struct {
    const char* what;
    Names installed;
    Names faces;
    Names listed;
    Names families;
  } cases[] = {
      {"the default face and a bold serif prepared",
       all,
       {"Liberation Sans", "Liberation Serif:bold"},
       {"LiberationSans-Regular.ttf", "LiberationSerif-Bold.ttf"},
       {"Liberation Sans", "Liberation Serif"}},
      // The default font is always among those kept, prepared or not.
      {"a face the system lacks prepared beside a bold sans",
       all,
       {"MS Sans Serif", "Liberation Sans:bold"},
       {"LiberationSans-Bold.ttf", "LiberationSans-Regular.ttf"},
       {"Liberation Sans"}},
      {"the default face missing: nothing hidden",
       {"LiberationMono-Regular.ttf", "LiberationSerif-Bold.ttf"},
       {"Liberation Serif:bold"},
       {"LiberationMono-Regular.ttf", "LiberationSerif-Bold.ttf"},
       {"Liberation Mono", "Liberation Serif"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Listing listing = ListWith(c.installed, c.faces);
    EXPECT_EQ(listing.files, c.listed);
    EXPECT_EQ(listing.families, c.families);
  }
}
