// The real vebra binary, driven from outside as a person would: on the X server named by DISPLAY
// (a private Xvfb started by the test command), with real clicks, keys and the close request a
// window manager sends, and the screen's own pixels read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
// Xlib last: its macros clash with the headers above.
#include "support/x_display.h"

namespace {

using testing_support::ChildProcess;
using testing_support::WaitUntil;
using testing_support::XDisplay;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr unsigned long kBlack = 0x000000;
constexpr unsigned long kYellow = 0xFFFF00;
// A point on the Ready wire, and the centres of the Start and Stop buttons (client coordinates).
constexpr int kReadyX = 650, kReadyY = 50;
constexpr int kStartX = 776 + 16 + 40, kStartY = 24 + 184 + 12;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Open()) << "these tests need an X server in DISPLAY";
    program.emplace(VEBRA_BINARY, std::vector<std::string>{});
    ASSERT_TRUE(WaitUntil([&] { return (window = screen.Find("Vebra")).has_value(); }, 10s))
        << program->Stderr();
    ASSERT_TRUE(WaitUntil([&] { return screen.Pixel(*window, kReadyX, kReadyY) == kBlack; }, 5s));
  }
  XDisplay screen;
  std::optional<ChildProcess> program;
  std::optional<Window> window;
};

}  // namespace

TEST_F(EndToEnd, StartLightsTheReadyLineOnePeriodLater) {
  const auto clicked = Clock::now();
  screen.Click(*window, kStartX, kStartY);
  std::this_thread::sleep_until(clicked + 400ms);
  EXPECT_EQ(screen.Pixel(*window, kReadyX, kReadyY), kBlack) << "nothing changes at once";
  ASSERT_TRUE(WaitUntil([&] { return screen.Pixel(*window, kReadyX, kReadyY) == kYellow; }, 5s));
  // Ten units on the CPU side still: the first pass has not reached its acknowledge.
  EXPECT_EQ(screen.Pixel(*window, 700, 178), kBlack) << "ACK(b) is dark";
}

TEST_F(EndToEnd, SpaceStartsARunBecauseStartHasTheFocus) {
  screen.MovePointer(*window, 450, 450);
  std::this_thread::sleep_for(200ms);
  screen.Key(XK_space);
  ASSERT_TRUE(WaitUntil([&] { return screen.Pixel(*window, kReadyX, kReadyY) == kYellow; }, 5s));
}

TEST_F(EndToEnd, ClosingDuringARunEndsTheProgramAtOnceWithStatusZero) {
  screen.Click(*window, kStartX, kStartY);
  ASSERT_TRUE(WaitUntil([&] { return screen.Pixel(*window, kReadyX, kReadyY) == kYellow; }, 5s));
  screen.RequestClose(*window);
  const auto status = program->Wait(3s);
  ASSERT_TRUE(status.has_value()) << "still running after the close request";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(program->Stdout() + program->Stderr(), "") << "nothing printed";
}
