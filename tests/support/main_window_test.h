// A test of the program's main window: before it, the window as start-up leaves it and active
// (so that focus and keys go to it); after it, put back so for the next test.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "support/main_window.h"

namespace testing_support {

class ActiveMainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetToStartUp();
    form.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
  }
  void TearDown() override { ResetToStartUp(); }

  TForm1& form = MainWindow();
};

}  // namespace testing_support
