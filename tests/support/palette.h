// The palettes the tests run on: Fusion's light one, or a dark one with these colours.
#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace testing_support {

inline bool DarkPaletteAsked() { return qgetenv("VEBRA_TEST_PALETTE") == "dark"; }

// Window background, text, boxes and the bevels' light and shadow of the dark palette.
inline const QColor kDarkWindow(45, 45, 48);
inline const QColor kDarkText(230, 230, 230);
inline const QColor kDarkBase(30, 30, 30);
inline const QColor kDarkButton(60, 60, 64);
inline const QColor kDarkLight(100, 100, 104);
inline const QColor kDarkShadow(20, 20, 20);
inline const QColor kDarkDisabledText(140, 140, 140);

// How the system colours clWindowText and clWindow look in the palette the tests run on.
inline QColor TextColor() { return DarkPaletteAsked() ? kDarkText : QColor(0, 0, 0); }
inline QColor BoxColor() { return DarkPaletteAsked() ? kDarkBase : QColor(255, 255, 255); }

inline QPalette DarkPalette() {
  QPalette p(kDarkButton, kDarkWindow);
  p.setColor(QPalette::WindowText, kDarkText);
  p.setColor(QPalette::Text, kDarkText);
  p.setColor(QPalette::ButtonText, kDarkText);
  p.setColor(QPalette::Base, kDarkBase);
  p.setColor(QPalette::Button, kDarkButton);
  p.setColor(QPalette::Light, kDarkLight);
  p.setColor(QPalette::Dark, kDarkShadow);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, kDarkDisabledText);
  }
  return p;
}

}  // namespace testing_support
