// The real vebra binary on Qt's Wayland platform under a real compositor, weston with its
// desktop shell (started by with-weston, its output a window on a private Xvfb), driven through
// weston's seat and watched through the output's pixels: maximise and restore with the title
// bar's button, a drag on the frame, a run going on through both, and no protocol error ending
// the program.
#include <gtest/gtest.h>

#include <cstdlib>

// Xlib last: its macros clash with the headers above.
#include "support/on_screen.h"

using testing_support::ChildProcess;
using testing_support::FirstDifference;
using testing_support::HoldsFor;
using testing_support::Image;
using testing_support::kBlack;
using testing_support::kGrey;
using testing_support::kReadyWire;
using testing_support::kStartButton;
using testing_support::kYellow;
using testing_support::OnWayland;
using testing_support::Point;
using testing_support::Rect;
using testing_support::Settled;
using testing_support::ToString;
using testing_support::WaitUntil;
using testing_support::XDisplay;
using namespace std::chrono_literals;

namespace {

constexpr int kClientWidth = 917, kClientHeight = 626;

// Where Qt's own title bar puts the maximise button: left of the client area's right edge and
// above its top.
constexpr int kButtonFromRight = 38, kButtonAboveClient = 15;

// The client area on the screen: the top-left pixel of a grey region whose top row and left
// column (never drawn on by the layout) are grey as far as the window goes.
std::optional<Rect> FindClient(const Image& screen) {
  const auto grey = [&](int x, int y) { return screen.At(x, y) == kGrey; };
  for (int y = 1; y + kClientHeight <= screen.height; ++y) {
    for (int x = 1; x + kClientWidth <= screen.width; ++x) {
      if (!grey(x, y) || grey(x - 1, y) || grey(x, y - 1)) continue;
      int width = 0, height = 0;
      while (x + width < screen.width && grey(x + width, y)) ++width;
      while (y + height < screen.height && grey(x, y + height)) ++height;
      if (width >= kClientWidth && height >= kClientHeight) return Rect{x, y, width, height};
    }
  }
  return std::nullopt;
}

class Wayland : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Open()) << "these tests need weston's X server in DISPLAY";
    ASSERT_NE(std::getenv("WAYLAND_DISPLAY"), nullptr) << "and weston in WAYLAND_DISPLAY";
    program.emplace(VEBRA_BINARY, std::vector<std::string>{}, OnWayland());
    ASSERT_TRUE(WaitUntil([&] { return Locate() && ClientPixel(kReadyWire) == kBlack; }, 10s))
        << program->Stderr();
    // Activated by a click on bare grey, as it will be by the clicks to come; then the pointer
    // goes off the window: no hint, no hover.
    screen.Click(client.x + 450, client.y + 450);
    screen.MovePointer(2, 2);
  }
  void TearDown() override {
    if (!program) return;
    const auto ended = program->Wait(0ms);
    EXPECT_FALSE(ended.has_value()) << "the program ended on its own: " << program->Stderr();
    program->Terminate(5s);
    EXPECT_EQ(program->Stderr().find("protocol error"), std::string::npos) << program->Stderr();
  }

  // Finds the window's client area anew; false while it cannot be seen whole.
  bool Locate() {
    const std::optional<Rect> found = FindClient(screen.Grab(screen.ScreenRect()));
    if (found) client = *found;
    return found.has_value();
  }
  unsigned long ClientPixel(Point p) { return screen.Pixel(client.x + p.x, client.y + p.y); }
  Image Diagram() { return screen.Grab({client.x, client.y, kClientWidth, kClientHeight}); }
  // The diagram once its drawing has settled after a change.
  Image SettledDiagram() {
    return Settled([&] { return Diagram(); }, 100ms, 2s);
  }
  bool Alive() { return !program->Wait(0ms).has_value(); }
  // Qt's title bar acts on the release where the pointer is then: the pointer stays until the
  // window has changed (or a while has passed, for the caller to see).
  void ClickMaximiseButton() {
    const Rect before = client;
    screen.Click(client.Right() - kButtonFromRight, client.y - kButtonAboveClient);
    WaitUntil([&] { return !Alive() || (Locate() && client != before); }, 5s);
    screen.MovePointer(2, 2);
  }
  // The client area fills the output but for Qt's title bar and its thin border.
  bool Maximised() {
    if (!Locate()) return false;
    const Rect s = screen.ScreenRect();
    return client.x <= 4 && client.Right() >= s.Right() - 4 && client.Bottom() >= s.Bottom() - 4 &&
           client.y < 80;
  }
  bool Normal() {
    return Locate() && client.width == kClientWidth && client.height == kClientHeight;
  }

  XDisplay screen;
  std::optional<ChildProcess> program;
  Rect client;
};

}  // namespace

TEST_F(Wayland, MaximiseAndRestoreWithTheTitleBarButtonAtRestAndDuringARun) {
  const Image before = SettledDiagram();
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "during a run" : "at rest");
    if (running) {
      screen.Click(client.x + kStartButton.x, client.y + kStartButton.y);
      ASSERT_TRUE(WaitUntil([&] { return ClientPixel(kReadyWire) == kYellow; }, 5s));
      screen.MovePointer(2, 2);
    }
    ClickMaximiseButton();
    ASSERT_TRUE(WaitUntil([&] { return !Alive() || Maximised(); }, 5s)) << ToString(client);
    // A protocol error ends the program within a second.
    ASSERT_TRUE(HoldsFor([&] { return Alive(); }, 1s)) << program->Stderr();
    ASSERT_TRUE(Maximised()) << "stays maximised: " << ToString(client);
    if (!running) {
      EXPECT_EQ(FirstDifference(before, SettledDiagram()), "")
          << "the diagram neither moves nor stretches";
      const Image all = screen.Grab(client);
      int other = 0;
      for (int y = 0; y < client.height; ++y) {
        for (int x = 0; x < client.width; ++x) {
          const bool inDiagram = x < kClientWidth && y < kClientHeight;
          const bool inSlider = x >= 96 && x < 96 + 561 && y < 584 + 45;
          if (!inDiagram && !inSlider && all.At(x, y) != kGrey) ++other;
        }
      }
      EXPECT_EQ(other, 0) << "pixels beyond the diagram that are not the window's grey";
    } else {
      EXPECT_EQ(ClientPixel(kReadyWire), kYellow) << "the run goes on";
    }
    ClickMaximiseButton();
    ASSERT_TRUE(WaitUntil([&] { return !Alive() || Normal(); }, 5s)) << ToString(client);
    ASSERT_TRUE(HoldsFor([&] { return Alive(); }, 1s)) << program->Stderr();
    EXPECT_TRUE(Normal()) << ToString(client);
    if (!running) {
      EXPECT_EQ(FirstDifference(before, SettledDiagram()), "") << "restored as it was";
    }
  }
}

TEST_F(Wayland, DraggingTheFrameDoesNotResizeTheWindow) {
  const struct {
    const char* what;
    int x, y, dx, dy;  // from the client area's bottom-right corner
  } drags[] = {{"corner outwards", 2, 2, 120, 90}, {"right edge outwards", 2, -200, 100, 0}};
  for (const auto& d : drags) {
    SCOPED_TRACE(d.what);
    const int x = client.Right() + d.x, y = client.Bottom() + d.y;
    screen.MovePointer(x, y);
    XDisplay::Pause();
    screen.Button(true);
    for (int step = 1; step <= 10; ++step) {
      screen.MovePointer(x + d.dx * step / 10, y + d.dy * step / 10);
      XDisplay::Pause(40);
    }
    screen.Button(false);
    screen.MovePointer(2, 2);
    ASSERT_TRUE(WaitUntil([&] { return !Alive() || Normal(); }, 3s)) << ToString(client);
    ASSERT_TRUE(HoldsFor([&] { return Alive(); }, 500ms)) << program->Stderr();
    EXPECT_TRUE(Normal()) << ToString(client);
  }
}
