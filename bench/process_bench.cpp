// Start-up, memory and CPU of the real program, measured from outside on the X server in DISPLAY,
// beside a bare Qt window built in the same tree and measured in the same run:
//   process_bench VEBRA BARE [RUNS]
// Prints figures, not pass/fail.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

Display* g_display = nullptr;

unsigned long RootPixel(int x, int y) {
  XImage* image =
      XGetImage(g_display, DefaultRootWindow(g_display), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return 0xFFFFFFFF;
  const unsigned long p = XGetPixel(image, 0, 0) & 0xFFFFFF;
  XDestroyImage(image);
  return p;
}

// Clears the probe point to black so that a window drawn there is seen the moment it appears.
void ClearProbe(int x, int y) {
  Window root = DefaultRootWindow(g_display);
  XSetWindowBackground(g_display, root, BlackPixel(g_display, DefaultScreen(g_display)));
  XClearArea(g_display, root, x - 1, y - 1, 3, 3, False);
  XSync(g_display, False);
}

pid_t Launch(const char* path, const char* argument = nullptr) {
  const pid_t pid = fork();
  if (pid == 0) {
    execl(path, path, argument, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

void End(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

// Peak resident memory, in KiB.
long PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// CPU time the process has used, in nanoseconds, summed over its threads.
long long CpuNs(pid_t pid) {
  long long total = 0;
  const std::string base = "/proc/" + std::to_string(pid) + "/task";
  for (int tid = pid; tid < pid + 64; ++tid) {
    std::ifstream schedstat(base + "/" + std::to_string(tid) + "/schedstat");
    long long ns = 0;
    if (schedstat >> ns) total += ns;
  }
  return total;
}

// Clock ticks (user + system) the process has used.
long long CpuTicks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string skip;
  for (int i = 3; i < 14; ++i) fields >> skip;
  long long user = 0, system = 0;
  fields >> user >> system;
  return user + system;
}

// Window content lands at screen (296 + 600, 139 + 450) for both programs: grey.
constexpr int kProbeX = 296 + 600, kProbeY = 139 + 450;
constexpr unsigned long kGrey = 0x808080;

struct StartUp {
  double ms;
  long peakKiB;
};

StartUp MeasureStartUp(const char* path) {
  ClearProbe(kProbeX, kProbeY);
  const auto begin = Clock::now();
  const pid_t pid = Launch(path);
  while (RootPixel(kProbeX, kProbeY) != kGrey && Clock::now() - begin < 20s) {
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
  std::this_thread::sleep_for(300ms);
  const long peak = PeakKiB(pid);
  End(pid);
  return {ms, peak};
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void Key(KeySym key) {
  const KeyCode code = XKeysymToKeycode(g_display, key);
  XTestFakeKeyEvent(g_display, code, True, CurrentTime);
  XTestFakeKeyEvent(g_display, code, False, CurrentTime);
  XSync(g_display, False);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s VEBRA BARE [RUNS]\n", argv[0]);
    return 2;
  }
  g_display = XOpenDisplay(nullptr);
  if (!g_display) {
    std::fprintf(stderr, "%s: no X server in DISPLAY\n", argv[0]);
    return 1;
  }
  const int runs = argc > 3 ? std::atoi(argv[3]) : 15;

  // Start-up and peak memory, the two programs alternating so that both see the same machine.
  std::vector<double> vebraMs, bareMs, vebraKiB, bareKiB;
  MeasureStartUp(argv[1]);  // warm the caches for both
  MeasureStartUp(argv[2]);
  for (int i = 0; i < runs; ++i) {
    const StartUp v = MeasureStartUp(argv[1]);
    const StartUp b = MeasureStartUp(argv[2]);
    vebraMs.push_back(v.ms);
    bareMs.push_back(b.ms);
    vebraKiB.push_back(static_cast<double>(v.peakKiB));
    bareKiB.push_back(static_cast<double>(b.peakKiB));
  }
  const double vm = Median(vebraMs), bm = Median(bareMs);
  const double vk = Median(vebraKiB), bk = Median(bareKiB);
  std::printf(
      "first complete frame (median of %d): vebra %.1f ms, bare window %.1f ms, ratio %.3f\n", runs,
      vm, bm, vm / bm);
  std::printf(
      "peak memory (median of %d):          vebra %.0f KiB, bare window %.0f KiB, ratio %.3f\n",
      runs, vk, bk, vk / bk);

  // Idle: ten seconds after start-up with nothing clicked.
  ClearProbe(kProbeX, kProbeY);
  const pid_t pid = Launch(argv[1]);
  while (RootPixel(kProbeX, kProbeY) != kGrey) {
  }
  std::this_thread::sleep_for(1s);
  const long long idleTicks0 = CpuTicks(pid);
  const long long idleNs0 = CpuNs(pid);
  std::this_thread::sleep_for(10s);
  const long long idleTicks = CpuTicks(pid) - idleTicks0;
  const long long idleNs = CpuNs(pid) - idleNs0;
  std::printf("idle for 10 s:                        %lld CPU ticks (%.3f ms of CPU)\n", idleTicks,
              static_cast<double>(idleNs) / 1e6);

  // Running at 100 ms per step: Space starts (the focus is on Start), Tab Tab reaches the slider,
  // Home moves it to 100.
  XTestFakeMotionEvent(g_display, -1, 296 + 450, 139 + 450, CurrentTime);
  XSync(g_display, False);
  std::this_thread::sleep_for(200ms);
  Key(XK_space);
  Key(XK_Tab);
  Key(XK_Tab);
  Key(XK_Home);
  std::this_thread::sleep_for(1s);
  if (RootPixel(296 + 650, 139 + 50) != 0xFFFF00) {
    std::printf("running at 100 ms per step:           the run did not start\n");
  }
  const long long runNs0 = CpuNs(pid);
  constexpr int kSeconds = 20;
  std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
  const double perStepMs = static_cast<double>(CpuNs(pid) - runNs0) / 1e6 / (kSeconds * 10.0);
  End(pid);

  // The peer: one recolour and immediate redraw of one line of text every 100 ms.
  ClearProbe(kProbeX, kProbeY);
  const pid_t bare = Launch(argv[2], "--tick");
  while (RootPixel(kProbeX, kProbeY) != kGrey) {
  }
  std::this_thread::sleep_for(1s);
  const long long bareNs0 = CpuNs(bare);
  std::this_thread::sleep_for(std::chrono::seconds(kSeconds));
  const double barePerTickMs = static_cast<double>(CpuNs(bare) - bareNs0) / 1e6 / (kSeconds * 10.0);
  End(bare);
  std::printf(
      "running at 100 ms per step:           vebra %.3f ms of CPU per step, bare window "
      "redrawing its text %.3f ms per tick, ratio %.2f (over %d s)\n",
      perStepMs, barePerTickMs, perStepMs / barePerTickMs, kSeconds);
  XCloseDisplay(g_display);
  return 0;
}
