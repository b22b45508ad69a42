// The real vebra binary under a real X11 window manager (openbox or xfwm4, named by
// VEBRA_WINDOW_MANAGER) on a private Xvfb, driven and watched from outside: where the window
// first appears, its icon and class, maximise and restore by the title-bar button, the window
// manager's own ways and a task bar's request, a drag on the frame, and a run going on through
// all of that; with panels along the screen's edges (VEBRA_PANELS) where asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

// Xlib last: its macros clash with the headers above.
#include "support/on_screen.h"

using testing_support::ChildProcess;
using testing_support::Env;
using testing_support::FirstDifference;
using testing_support::HoldsFor;
using testing_support::Image;
using testing_support::kAckBWire;
using testing_support::kBlack;
using testing_support::kGrey;
using testing_support::kReadyWire;
using testing_support::kYellow;
using testing_support::OnX11;
using testing_support::Point;
using testing_support::Rect;
using testing_support::Settled;
using testing_support::ToString;
using testing_support::WaitUntil;
using testing_support::XDisplay;
using namespace std::chrono_literals;

namespace {

// The designed first position of the window, in screen pixels.
constexpr int kDesignedLeft = 296, kDesignedTop = 139;

// Where each window manager's default theme puts the maximise button: its centre lies halfway
// up the title bar and this many title-bar heights left of the client area's right edge,
// normal or maximised, at any density; and the window manager's own other way to maximise.
struct WindowManager {
  double buttonFromRight;
  bool maximiseByDoubleClick;  // on the title bar; else by Alt+F10
};
const std::map<std::string, WindowManager> kWindowManagers = {
    {"openbox", {1.25, true}},
    {"xfwm4", {1.17, false}},
};

// Where each window the window manager puts on the root window (a frame) stands when it is first
// mapped: read from the server's own reports of creation, configuration and mapping, on a
// connection of its own opened before the program starts.
class FirstMaps {
 public:
  FirstMaps() : display_(XOpenDisplay(nullptr)) {
    if (!display_) return;
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~FirstMaps() {
    if (display_) XCloseDisplay(display_);
  }
  FirstMaps(const FirstMaps&) = delete;
  FirstMaps& operator=(const FirstMaps&) = delete;

  // Where `frame` stood when it was first mapped, once it has been.
  std::optional<Rect> At(Window frame) {
    if (!display_) return std::nullopt;
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      switch (event.type) {
        case CreateNotify: {
          const XCreateWindowEvent& e = event.xcreatewindow;
          latest_[e.window] = {e.x, e.y, e.width, e.height};
          break;
        }
        case ConfigureNotify: {
          const XConfigureEvent& e = event.xconfigure;
          latest_[e.window] = {e.x, e.y, e.width, e.height};
          break;
        }
        case MapNotify:
          if (!first_.count(event.xmap.window) && latest_.count(event.xmap.window)) {
            first_[event.xmap.window] = latest_[event.xmap.window];
          }
          break;
        default:
          break;
      }
    }
    const auto found = first_.find(frame);
    if (found == first_.end()) return std::nullopt;
    return found->second;
  }

 private:
  Display* display_;
  std::map<Window, Rect> latest_, first_;
};

class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Open()) << "these tests need an X server in DISPLAY";
    // The window manager's own start ends once it frames a window, which can take many seconds
    // on a busy machine; the waits below are for what the program and the test do.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(screen.WaitForWindowManager(60s))
        << "no window manager frames a new window; its log:\n"
        << WindowManagerLog();
    const auto took = std::chrono::steady_clock::now() - start;
    if (took > 1s)
      std::printf("the window manager framed its first window after %lld ms\n",
                  static_cast<long long>(
                      std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
    const auto wm = kWindowManagers.find(Env("VEBRA_WINDOW_MANAGER"));
    ASSERT_NE(wm, kWindowManagers.end()) << "VEBRA_WINDOW_MANAGER names openbox or xfwm4";
    manager = wm->second;
    const std::string size = Env("VEBRA_EXPECT_CLIENT", "917x626");
    normal = {0, 0, std::stoi(size), std::stoi(size.substr(size.find('x') + 1))};
    AddPanels(Env("VEBRA_PANELS"));

    firstMaps.emplace();
    program.emplace(VEBRA_BINARY, std::vector<std::string>{}, OnX11());
    window = screen.WaitForWindow(testing_support::kWindowTitle, 10s);
    ASSERT_TRUE(window) << program->Stderr();
    // Shown, framed by the window manager, settled where it will stay, and drawn.
    Rect previous;
    ASSERT_TRUE(WaitUntil(
        [&] {
          const Rect frame = screen.FrameRect(*window);
          return frame != screen.ClientRect(*window) && frame == std::exchange(previous, frame);
        },
        10s));
    ASSERT_TRUE(WaitUntil([&] { return ClientPixel(kReadyWire) == kBlack; }, 5s)) << "Ready wire";
  }
  // What the window manager has written to its log (tests/with-wm keeps it in the home folder).
  static std::string WindowManagerLog() {
    std::ifstream log(Env("HOME") + "/wm.log");
    std::ostringstream text;
    text << log.rdbuf();
    return text.str();
  }
  void TearDown() override {
    if (program) {
      EXPECT_FALSE(program->Wait(0ms).has_value()) << "the program ended on its own";
      program->Terminate(5s);
    }
  }

  // Panels along the screen's edges before the program starts, as "t120,l300": an edge
  // (t, l, b, r) and its thickness each; then the work area the window manager announces is
  // what they leave.
  void AddPanels(const std::string& panels) {
    const Rect s = screen.ScreenRect();
    int reserved[4] = {};  // left, top, right, bottom
    std::istringstream list(panels);
    for (std::string panel; std::getline(list, panel, ',');) {
      const std::size_t edge = std::string("ltrb").find(panel[0]);
      ASSERT_NE(edge, std::string::npos) << "VEBRA_PANELS: " << panels;
      const int thickness = std::stoi(panel.substr(1));
      screen.AddPanel(panel[0], thickness);
      reserved[edge] += thickness;
    }
    if (panels.empty()) return;
    const Rect left{reserved[0], reserved[1], s.width - reserved[0] - reserved[2],
                    s.height - reserved[1] - reserved[3]};
    ASSERT_TRUE(WaitUntil([&] { return screen.WorkArea() == left; }, 5s))
        << "work area " << ToString(screen.WorkArea()) << ", not " << ToString(left);
  }

  Rect Client() { return screen.ClientRect(*window); }
  Rect Frame() { return screen.FrameRect(*window); }
  // A pixel of the client area at the layout's coordinates.
  unsigned long ClientPixel(Point p) {
    const Rect c = Client();
    return screen.Pixel(c.x + Scale(p.x), c.y + Scale(p.y));
  }
  int Scale(int v) const { return v * normal.width / 917; }
  // The diagram: the part of the client area the layout covers in the normal state.
  Image Diagram() {
    const Rect c = Client();
    return screen.Grab({c.x, c.y, normal.width, normal.height});
  }
  // The height of the title bar, from the frame extents the window manager announces.
  int TitleBar() {
    const std::vector<long> extents = screen.CardinalProperty(*window, "_NET_FRAME_EXTENTS");
    return extents.size() == 4 ? static_cast<int>(extents[2]) : 0;
  }
  void ClickMaximiseButton() {
    const Rect c = Client();
    const int title = TitleBar();
    const bool maximised = screen.IsMaximised(*window);
    screen.Click(c.Right() - static_cast<int>(manager.buttonFromRight * title), c.y - title / 2);
    PointerAwayOnceToggled(maximised);
  }
  void WindowManagersOwnWay() {
    const Rect c = Client();
    if (manager.maximiseByDoubleClick) {
      const bool maximised = screen.IsMaximised(*window);
      screen.DoubleClick(c.x + c.width / 2, c.y - TitleBar() / 2);
      PointerAwayOnceToggled(maximised);
    } else {
      screen.Key(XK_F10, {XK_Alt_L});
    }
  }
  // The window manager acts on the release where the pointer is then: the pointer stays until
  // the window's state is no longer `maximised` (or a while has passed, for the caller to see).
  void PointerAwayOnceToggled(bool maximised) {
    WaitUntil([&] { return screen.IsMaximised(*window) != maximised; }, 5s);
    PointerAway();
  }
  // To the screen's bottom-right corner, on bare grey or beside the window: no hint shows.
  void PointerAway() {
    const Rect s = screen.ScreenRect();
    screen.MovePointer(s.Right() - 1, s.Bottom() - 1);
  }
  bool MaximisedAndFilling() { return screen.IsMaximised(*window) && Frame() == screen.WorkArea(); }
  bool Normal() {
    const Rect c = Client();
    return !screen.IsMaximised(*window) && c.width == normal.width && c.height == normal.height;
  }
  // The diagram once its drawing has settled after a change of size.
  Image SettledDiagram() {
    return Settled([&] { return Diagram(); }, 100ms, 2s);
  }

  XDisplay screen;
  std::optional<FirstMaps> firstMaps;
  WindowManager manager{};
  Rect normal;
  std::optional<ChildProcess> program;
  std::optional<Window> window;
};

}  // namespace

TEST_F(Desktop, FirstPositionPutsTheWholeWindowOnTheScreenAndKeepsItsPlaceWhereItFits) {
  const Rect area = screen.WorkArea();
  const Rect frame = Frame();
  const Rect client = Client();
  EXPECT_EQ(client.width, normal.width);
  EXPECT_EQ(client.height, normal.height);
  EXPECT_TRUE(area.Contains(frame)) << "frame " << ToString(frame) << ", area " << ToString(area);
  // Moved the least from the designed place that makes it fit, the screen pixel exactly; but
  // moved at a scale above 1 once its frame is known, where Qt places windows in
  // device-independent pixels, it may land one screen pixel beside.
  const auto least = [](int designed, int length, int start, int available) {
    return std::clamp(designed, start, std::max(start, start + available - length));
  };
  const int slack = normal.width == 917 ? 0 : 1;
  EXPECT_NEAR(frame.x, least(kDesignedLeft, frame.width, area.x, area.width), slack);
  EXPECT_NEAR(frame.y, least(kDesignedTop, frame.height, area.y, area.height), slack);
  if (Env("VEBRA_EXPECT_DESIGNED_PLACE") == "1") {
    EXPECT_EQ(frame.x, kDesignedLeft);
    EXPECT_EQ(frame.y, kDesignedTop);
  }
  // Where it first appeared: already fitted, but for the frame's borders, which the fit can
  // only allow for once the window manager has put them round the window.
  const std::optional<Rect> first = firstMaps->At(screen.Frame(*window));
  ASSERT_TRUE(first.has_value()) << "the frame's first mapping was seen";
  const int beyondLeft = std::max(0, area.x - first->x);
  const int beyondRight = std::max(0, first->Right() - area.Right());
  const int beyondTop = std::max(0, area.y - first->y);
  const int beyondBottom = std::max(0, first->Bottom() - area.Bottom());
  const int across = frame.width - client.width, down = frame.height - client.height;
  EXPECT_LE(beyondLeft + beyondRight, across)
      << "first shown at " << ToString(*first) << " in the work area " << ToString(area);
  EXPECT_LE(beyondTop + beyondBottom, down)
      << "first shown at " << ToString(*first) << " in the work area " << ToString(area);
}

TEST_F(Desktop, TheSizeHintsAllowTheClientSize) {
  // A window manager that honours a resize increment gives the window only the sizes it counts
  // out, from the base size (or else the minimum size, ICCCM 4.1.2.3).
  const std::optional<XSizeHints> hints = screen.NormalHints(*window);
  ASSERT_TRUE(hints.has_value());
  if (!(hints->flags & PResizeInc)) return;
  const bool based = hints->flags & PBaseSize;
  const int baseWidth = based ? hints->base_width : hints->min_width;
  const int baseHeight = based ? hints->base_height : hints->min_height;
  ASSERT_GT(hints->width_inc, 0);
  ASSERT_GT(hints->height_inc, 0);
  EXPECT_EQ((normal.width - baseWidth) % hints->width_inc, 0)
      << "increment " << hints->width_inc << " from " << baseWidth;
  EXPECT_EQ((normal.height - baseHeight) % hints->height_inc, 0)
      << "increment " << hints->height_inc << " from " << baseHeight;
}

TEST_F(Desktop, IconAndClassAreTheOnesTheDesktopEntryNames) {
  // _NET_WM_ICON: width, height, then ARGB pixels, for each size. The window carries one size
  // from the start and the others from just after its first frame.
  std::vector<long> icon;
  const auto images = [&] {
    icon = screen.CardinalProperty(*window, "_NET_WM_ICON");
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 <= icon.size(); ++count)
      i += 2 + static_cast<std::size_t>(std::max(0L, icon[i] * icon[i + 1]));
    return count;
  };
  WaitUntil([&] { return images() >= 5; }, 5s);
  std::map<long, std::vector<unsigned long>> sizes;
  for (std::size_t i = 0; i + 2 <= icon.size();) {
    const long w = icon[i], h = icon[i + 1];
    const auto n = static_cast<std::size_t>(w * h);
    ASSERT_LE(i + 2 + n, icon.size());
    std::vector<unsigned long>& pixels = sizes[w];
    for (std::size_t k = 0; k < n; ++k)
      pixels.push_back(static_cast<unsigned long>(icon[i + 2 + k]));
    EXPECT_EQ(w, h);
    i += 2 + n;
  }
  // Qt gives the sizes times the screen's scale; at least five, up to 128 before scaling.
  EXPECT_GE(sizes.size(), 5u);
  ASSERT_FALSE(sizes.empty());
  const long big = sizes.rbegin()->first;
  EXPECT_GE(big, 128) << "a large icon for switchers and docks";
  // The project's icon: a grey rounded square, the lit wire yellow, transparent corners.
  const auto at = [&](int x, int y) {
    return sizes[big][static_cast<std::size_t>(y * big / 128 * big + x * big / 128)];
  };
  EXPECT_EQ(at(64, 10) & 0xFFFFFFFF, 0xFF808080u) << "grey body";
  EXPECT_EQ(at(82, 48) & 0xFFFFFFFF, 0xFFFFFF00u) << "yellow wire";
  EXPECT_EQ(at(1, 1) >> 24 & 0xFF, 0u) << "transparent corner";

  std::ifstream entry(VEBRA_DESKTOP_ENTRY);
  std::string line, startupClass;
  while (std::getline(entry, line)) {
    if (line.rfind("StartupWMClass=", 0) == 0) startupClass = line.substr(15);
  }
  ASSERT_FALSE(startupClass.empty()) << "the desktop entry names the window class";
  const auto [instance, windowClass] = screen.WindowClass(*window);
  EXPECT_EQ(windowClass, startupClass);
  EXPECT_EQ(instance, "vebra");
}

TEST_F(Desktop, MaximiseFillsTheWorkAreaWithTheDiagramInPlaceAndRestoreGivesItsSizeBack) {
  const Image before = SettledDiagram();
  struct Way {
    const char* what;
    std::function<void()> maximise, restore;
  };
  const Way ways[] = {
      {"the title-bar button", [&] { ClickMaximiseButton(); }, [&] { ClickMaximiseButton(); }},
      {"the window manager's own way", [&] { WindowManagersOwnWay(); },
       [&] { WindowManagersOwnWay(); }},
      {"a task bar's request", [&] { screen.RequestMaximised(*window, true); },
       [&] { screen.RequestMaximised(*window, false); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.what);
    way.maximise();
    ASSERT_TRUE(WaitUntil([&] { return MaximisedAndFilling(); }, 5s))
        << "frame " << ToString(Frame()) << ", work area " << ToString(screen.WorkArea());
    // A window that put itself back would do so at once.
    ASSERT_TRUE(HoldsFor([&] { return MaximisedAndFilling(); }, 300ms))
        << "stays maximised: " << ToString(Client());
    const Image maximised = SettledDiagram();
    EXPECT_EQ(FirstDifference(before, maximised), "") << "the diagram neither moves nor stretches";
    // Beyond the diagram: the window's grey, but for the slider's last rows, now shown.
    const Rect c = Client();
    const Image rest = screen.Grab(c);
    int other = 0;
    for (int y = 0; y < c.height; ++y) {
      for (int x = 0; x < c.width; ++x) {
        const bool inDiagram = x < normal.width && y < normal.height;
        const bool inSlider = x >= Scale(96) && x < Scale(96 + 561) && y < Scale(584 + 45);
        if (!inDiagram && !inSlider && rest.At(x, y) != kGrey) ++other;
      }
    }
    EXPECT_EQ(other, 0) << "pixels beyond the diagram that are not the window's grey";
    EXPECT_GE(c.height, Scale(584 + 45)) << "the whole slider is inside the client area";

    way.restore();
    ASSERT_TRUE(WaitUntil([&] { return Normal(); }, 5s)) << ToString(Client());
    EXPECT_TRUE(HoldsFor([&] { return Normal(); }, 300ms)) << ToString(Client());
    EXPECT_EQ(FirstDifference(before, SettledDiagram()), "") << "restored as it was";
  }
}

TEST_F(Desktop, DraggingTheFrameNeverResizesTheWindow) {
  struct Drag {
    const char* what;
    int fromX, fromY;  // relative to the frame's bottom-right corner
    int dx, dy;
    int holdMs;  // kept still, the button down, before the release
  };
  // Held still, the window has time to ask for its size back while the window manager is
  // still dragging, which a window manager may ignore, or apply and undo at the release.
  const Drag drags[] = {
      {"corner outwards, held still", -2, -2, 120, 90, 1000},
      {"corner outwards", -2, -2, 120, 90, 0},
      {"corner inwards", -2, -2, -150, -120, 0},
      {"right edge outwards", -2, -200, 100, 0, 0},
      {"bottom edge outwards, held still", -300, -2, 0, 80, 1000},
  };
  for (const Drag& d : drags) {
    SCOPED_TRACE(d.what);
    const Rect before = Client();
    const Rect f = Frame();
    const int x = f.Right() + d.fromX, y = f.Bottom() + d.fromY;
    screen.MovePointer(x, y);
    XDisplay::Pause();
    screen.Button(true);
    for (int step = 1; step <= 10; ++step) {
      screen.MovePointer(x + d.dx * step / 10, y + d.dy * step / 10);
      XDisplay::Pause(40);
    }
    XDisplay::Pause(d.holdMs);
    screen.Button(false);
    // Where the window manager and the window leave the frame once both are done with the drag.
    const Rect c = Settled([&] { return Client(); }, 500ms, 5s);
    EXPECT_EQ(ToString(c), ToString(before)) << "the same size, in the same place";
    EXPECT_FALSE(screen.IsMaximised(*window));
  }
}

TEST_F(Desktop, ARunStartedWithReturnGoesOnAcrossMaximiseAndRestore) {
  // Start has the focus; Tab twice reaches the slider, Home sets 100 ms per step.
  PointerAway();
  screen.Key(XK_Return);
  ASSERT_TRUE(WaitUntil([&] { return ClientPixel(kReadyWire) == kYellow; }, 5s)) << "Ready lit";
  screen.Key(XK_Tab);
  screen.Key(XK_Tab);
  screen.Key(XK_Home);
  // The acknowledge of each output pass lights and darkens again while the run goes on.
  const auto passGoesBy = [&] {
    return WaitUntil([&] { return ClientPixel(kAckBWire) == kYellow; }, 5s) &&
           WaitUntil([&] { return ClientPixel(kAckBWire) == kBlack; }, 5s);
  };
  ASSERT_TRUE(passGoesBy()) << "the run goes at its pace";
  screen.RequestMaximised(*window, true);
  ASSERT_TRUE(WaitUntil([&] { return MaximisedAndFilling(); }, 5s));
  EXPECT_TRUE(passGoesBy()) << "maximised";
  EXPECT_EQ(ClientPixel(kReadyWire), kYellow) << "Ready stays lit";
  screen.RequestMaximised(*window, false);
  ASSERT_TRUE(WaitUntil([&] { return Normal(); }, 5s));
  EXPECT_TRUE(passGoesBy()) << "restored";
  EXPECT_EQ(ClientPixel(kReadyWire), kYellow);
}
