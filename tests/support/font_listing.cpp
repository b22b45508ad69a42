// Starts the window library's application as a program does, with the fonts named on the command
// line prepared before it (OtherFonts::Hidden), then prints every font file fontconfig still
// lists, one a line, and, after a line "qt", every family Qt's font database holds:
//   font-listing FAMILY[:bold]...
#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <cstdio>
#include <string>
#include <vector>

#include "vcl/forms.h"
#include "vcl/graphics.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::vector<vcl::TFont> fonts;
  for (int i = 1; i < argc; ++i) {
    std::string face = argv[i];
    vcl::TFont& font = fonts.emplace_back();
    if (const auto colon = face.rfind(":bold"); colon != std::string::npos) {
      face.erase(colon);
      font.SetStyle(vcl::TFontStyle::Bold);
    }
    font.SetName(QString::fromStdString(face));
  }
  int qtArgc = 1;
  vcl::TApplication application;
  vcl::PrepareFonts(fonts, vcl::OtherFonts::Hidden);
  application.Initialize(qtArgc, argv);

  FcPattern* everything = FcPatternCreate();
  FcObjectSet* fileOnly = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* set = FcFontList(nullptr, everything, fileOnly);
  for (int i = 0; set != nullptr && i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
      std::printf("%s\n", reinterpret_cast<const char*>(file));
  }
  if (set != nullptr) FcFontSetDestroy(set);
  FcObjectSetDestroy(fileOnly);
  FcPatternDestroy(everything);
  std::printf("qt\n");
  for (const QString& family : QFontDatabase::families())
    std::printf("%s\n", family.toUtf8().constData());
  return 0;
}
