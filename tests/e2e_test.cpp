// The real vebra binary, driven from outside as a person would: on the X server named by DISPLAY
// (a private Xvfb started by the test command), with real clicks, keys and the close request a
// window manager sends, and the screen's own pixels read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// Xlib last: its macros clash with the headers above.
#include "support/on_screen.h"

namespace {

using testing_support::ChildProcess;
using testing_support::HoldsFor;
using testing_support::kAckBWire;
using testing_support::kBlack;
using testing_support::kReadyWire;
using testing_support::kStartButton;
using testing_support::kYellow;
using testing_support::Point;
using testing_support::WaitForFirstPicture;
using testing_support::WaitUntil;
using testing_support::XDisplay;
using namespace std::chrono_literals;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Open()) << "these tests need an X server in DISPLAY";
    program.emplace(VEBRA_BINARY, std::vector<std::string>{});
    window = WaitForFirstPicture(screen, 15s);
    ASSERT_TRUE(window) << "no window with its wires drawn: " << program->Stderr();
  }
  bool Lit(Point p) { return screen.Pixel(*window, p) == kYellow; }
  bool Dark(Point p) { return screen.Pixel(*window, p) == kBlack; }

  XDisplay screen;
  std::optional<ChildProcess> program;
  std::optional<Window> window;
};

}  // namespace

TEST_F(EndToEnd, StartLightsTheReadyLineOnePeriodLater) {
  screen.Click(*window, kStartButton);
  EXPECT_TRUE(HoldsFor([&] { return Dark(kReadyWire); }, 300ms)) << "nothing changes at once";
  ASSERT_TRUE(WaitUntil([&] { return Lit(kReadyWire); }, 5s));
  // Ten units on the CPU side still: the first pass has not reached its acknowledge.
  EXPECT_TRUE(Dark(kAckBWire)) << "ACK(b) is dark";
}

TEST_F(EndToEnd, SpaceStartsARunBecauseStartHasTheFocus) {
  // With no window manager the keys go to the window under the pointer: bare grey, no hint.
  screen.MovePointer(*window, 450, 450);
  screen.Key(XK_space);
  ASSERT_TRUE(WaitUntil([&] { return Lit(kReadyWire); }, 5s));
}

TEST_F(EndToEnd, ClosingDuringARunEndsTheProgramAtOnceWithStatusZero) {
  screen.Click(*window, kStartButton);
  ASSERT_TRUE(WaitUntil([&] { return Lit(kReadyWire); }, 5s));
  screen.RequestClose(*window);
  const auto status = program->Wait(3s);
  ASSERT_TRUE(status.has_value()) << "still running after the close request";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(program->Stdout() + program->Stderr(), "") << "nothing printed";
}
