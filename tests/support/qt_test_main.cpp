// GoogleTest entry for tests that need a Qt application: the offscreen platform unless the caller
// chose one, and the Fusion style, so that pixels read the same everywhere. VEBRA_TEST_PALETTE=dark
// runs the tests on a dark palette instead of Fusion's light one, as under a dark desktop theme.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleFactory>

#include "support/palette.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  if (testing_support::DarkPaletteAsked()) QApplication::setPalette(testing_support::DarkPalette());
  return RUN_ALL_TESTS();
}
