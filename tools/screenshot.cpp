// Renders the main window to a PNG the way the program draws it, for the README:
//   vebra-screenshot OUTPUT.png [TICKS]
// TICKS steps of a run are played first (default 5: the first unit on its way to the object).
#include <QApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "layout.h"
#include "transfer.h"
#include "unit1.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.png [TICKS]\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vcl::TApplication application;
  vcl::PrepareFonts(layout::PossibleFonts(),
                    vcl::OtherFonts::Hidden);  // as the program settles its faces' files
  application.Initialize(argc, argv);
  application.CreateForm(Form1);
  QApplication::processEvents();
  const int ticks = argc > 2 ? std::atoi(argv[2]) : 5;
  if (ticks > 0) Form1->Button1Click(Form1->Button1);
  for (int i = 0; i < ticks; ++i) Form1->mainTimer(Form1->main);
  if (!Form1->Widget()->grab().toImage().save(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
