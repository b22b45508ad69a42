// Helpers for tests of the window class library on its own: a bare grey form to put controls on,
// and a counter of the paint events a widget receives.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <memory>

#include "vcl/forms.h"

namespace testing_support {

// Counts the paint events a widget receives from the moment it is made.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

// A grey form of the given client size, not yet shown; each test adds its controls.
class BareForm : public ::testing::Test {
 protected:
  explicit BareForm(int width = 200, int height = 120) : width_(width), height_(height) {}
  void SetUp() override {
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetColor(vcl::clGray);
    form->SetClientSize(width_, height_);
  }
  // Shows the form and lets its first paint happen.
  void ShowAndSettle() {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    QApplication::processEvents();
  }
  std::unique_ptr<vcl::TForm> form;

 private:
  int width_, height_;
};

}  // namespace testing_support
