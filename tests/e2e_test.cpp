// The real vebra binary, driven from outside as a person would: on the X server named by DISPLAY
// (a private Xvfb started by the test command), with real clicks, keys and the close request a
// window manager sends, and the screen's own pixels read back.
#include <gtest/gtest.h>

// Xlib defines macros (None, Status, ...) that clash with GoogleTest: it comes after it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

const char* VebraPath() { return VEBRA_BINARY; }

// The program as a child process with its standard output and error captured.
class Program {
 public:
  explicit Program(
      const std::vector<std::pair<std::string, std::optional<std::string>>>& env = {}) {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(out[1], STDERR_FILENO);
      close(out[0]);
      close(out[1]);
      for (const auto& [name, value] : env) {
        if (value)
          setenv(name.c_str(), value->c_str(), 1);
        else
          unsetenv(name.c_str());
      }
      execl(VebraPath(), "vebra", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(out[1]);
    output_ = out[0];
    fcntl(output_, F_SETFL, O_NONBLOCK);
  }
  ~Program() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }
  // The exit status, once the program has ended within `limit`.
  std::optional<int> Wait(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (!status_ && Clock::now() < end) {
      Drain();
      int raw = 0;
      if (waitpid(pid_, &raw, WNOHANG) == pid_)
        status_ = raw;
      else
        std::this_thread::sleep_for(10ms);
    }
    Drain();
    return status_;
  }
  const std::string& Output() const { return text_; }
  pid_t Pid() const { return pid_; }

 private:
  void Drain() {
    char buffer[512];
    ssize_t n;
    while ((n = read(output_, buffer, sizeof buffer)) > 0)
      text_.append(buffer, static_cast<size_t>(n));
  }
  pid_t pid_ = -1;
  int output_ = -1;
  std::optional<int> status_;
  std::string text_;
};

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return condition();
}

// The X server side: finds the window, reads its pixels, clicks, types and asks it to close.
class Screen {
 public:
  Screen() : display_(XOpenDisplay(nullptr)) {}
  ~Screen() {
    if (display_) XCloseDisplay(display_);
  }
  bool Open() const { return display_ != nullptr; }

  // The top-level window titled `title`, searched through the whole tree.
  std::optional<Window> Find(const char* title) { return Find(DefaultRootWindow(display_), title); }

  // Position of the window's client area on the screen.
  std::pair<int, int> Origin(Window w) {
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y};
  }

  // The colour of client pixel (x, y) of `w`, as 0xRRGGBB.
  unsigned long Pixel(Window w, int x, int y) {
    const auto [ox, oy] = Origin(w);
    XImage* image =
        XGetImage(display_, DefaultRootWindow(display_), ox + x, oy + y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFF;
    const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return p;
  }

  void Click(Window w, int x, int y) {
    const auto [ox, oy] = Origin(w);
    XTestFakeMotionEvent(display_, -1, ox + x, oy + y, CurrentTime);
    XTestFakeButtonEvent(display_, 1, True, CurrentTime);
    XTestFakeButtonEvent(display_, 1, False, CurrentTime);
    XSync(display_, False);
  }

  void Key(KeySym key) {
    const KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
  }

  void MovePointer(Window w, int x, int y) {
    const auto [ox, oy] = Origin(w);
    XTestFakeMotionEvent(display_, -1, ox + x, oy + y, CurrentTime);
    XSync(display_, False);
  }

  // What a window manager sends for the close button, the system menu's Close and Alt+F4.
  void RequestClose(Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &event);
    XSync(display_, False);
  }

 private:
  std::optional<Window> Find(Window w, const char* title) {
    char* name = nullptr;
    if (XFetchName(display_, w, &name) && name) {
      const bool match = std::strcmp(name, title) == 0;
      XFree(name);
      XWindowAttributes attributes;
      if (match && XGetWindowAttributes(display_, w, &attributes) &&
          attributes.map_state == IsViewable) {
        return w;
      }
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) found = Find(children[i], title);
    if (children) XFree(children);
    return found;
  }

  Display* display_;
};

constexpr unsigned long kBlack = 0x000000;
constexpr unsigned long kYellow = 0xFFFF00;
// A point on the Ready wire, and the centres of the Start and Stop buttons (client coordinates).
constexpr int kReadyX = 650, kReadyY = 50;
constexpr int kStartX = 776 + 16 + 40, kStartY = 24 + 184 + 12;

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(screen.Open()) << "these tests need an X server in DISPLAY";
    program.emplace();
    ASSERT_TRUE(WaitFor([&] { return (window = screen.Find("Vebra")).has_value(); }, 10s))
        << program->Output();
    ASSERT_TRUE(WaitFor([&] { return screen.Pixel(*window, kReadyX, kReadyY) == kBlack; }, 5s));
  }
  Screen screen;
  std::optional<Program> program;
  std::optional<Window> window;
};

}  // namespace

TEST_F(EndToEnd, StartLightsTheReadyLineOnePeriodLater) {
  const auto clicked = Clock::now();
  screen.Click(*window, kStartX, kStartY);
  std::this_thread::sleep_until(clicked + 400ms);
  EXPECT_EQ(screen.Pixel(*window, kReadyX, kReadyY), kBlack) << "nothing changes at once";
  ASSERT_TRUE(WaitFor([&] { return screen.Pixel(*window, kReadyX, kReadyY) == kYellow; }, 5s));
  // Ten units on the CPU side still: the first pass has not reached its acknowledge.
  EXPECT_EQ(screen.Pixel(*window, 700, 178), kBlack) << "ACK(b) is dark";
}

TEST_F(EndToEnd, SpaceStartsARunBecauseStartHasTheFocus) {
  screen.MovePointer(*window, 450, 450);
  std::this_thread::sleep_for(200ms);
  screen.Key(XK_space);
  ASSERT_TRUE(WaitFor([&] { return screen.Pixel(*window, kReadyX, kReadyY) == kYellow; }, 5s));
}

TEST_F(EndToEnd, ClosingDuringARunEndsTheProgramAtOnceWithStatusZero) {
  screen.Click(*window, kStartX, kStartY);
  ASSERT_TRUE(WaitFor([&] { return screen.Pixel(*window, kReadyX, kReadyY) == kYellow; }, 5s));
  screen.RequestClose(*window);
  const auto status = program->Wait(3s);
  ASSERT_TRUE(status.has_value()) << "still running after the close request";
  EXPECT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
  EXPECT_EQ(program->Output(), "") << "nothing printed";
}
