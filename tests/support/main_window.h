// The program's main window for tests: created once per test program the way the program creates
// it, shown, and put back to the state start-up leaves before each test that asks.
#pragma once

#include <QApplication>
#include <QRect>
#include <QRegion>
#include <QTest>

#include "narration.h"
#include "transfer.h"
#include "unit1.h"

namespace testing_support {

inline TForm1& MainWindow() {
  static vcl::TApplication* application = [] {
    auto* app = new vcl::TApplication;
    static int argc = 1;
    static char name[] = "vebra-test";
    static char* argv[] = {name, nullptr};
    app->Initialize(argc, argv);
    app->CreateForm(Form1);
    (void)QTest::qWaitForWindowExposed(Form1->Widget());
    QApplication::processEvents();
    return app;
  }();
  (void)application;
  return *Form1;
}

// The control's rectangle in window coordinates.
inline QRect WindowRect(const vcl::TControl* c) {
  QRect r = c->BoundsRect();
  for (const vcl::TWinControl* p = c->Parent(); p && p->Parent(); p = p->Parent()) {
    r.translate(p->Left(), p->Top());
  }
  return r;
}

// The part of a control of Form1 that no block, display, button or slider covers.
inline QRegion Uncovered(const vcl::TControl* c) {
  QRegion region(WindowRect(c));
  for (vcl::TControl* sibling : MainWindow().Controls()) {
    if (sibling->IsWindowed()) region -= QRegion(WindowRect(sibling));
  }
  return region;
}

// The state right after start-up: idle, all black, "10" and "0", slider and timer at 1000,
// the focus on the first control in tab order.
inline void ResetToStartUp() {
  TForm1& form = MainWindow();
  ResetTransfer();
  form.main->SetInterval(1000);
  form.TrackBar1->SetPosition(1000);
  form.Narrator->Reset();
  form.FirstTabStop()->Widget()->setFocus(Qt::OtherFocusReason);
  QApplication::processEvents();
}

}  // namespace testing_support
