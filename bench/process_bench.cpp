// Start-up, memory, idle CPU, CPU per step and the pace of the steps, measured from outside on the
// X server in DISPLAY, for Vebra beside a bare Qt window built in the same tree and, optionally,
// beside Vebra built from an earlier commit:
//   process_bench [--core N] [--rounds N] [--run-rounds N] [--against-name NAME --against PATH]
//                 VEBRA BARE
// The programs run in interleaved rounds (each round runs every program once, starting with a
// different one each time), each pinned to the same core. Every figure is the median over the
// runs with its interquartile range; ratios are the median of the rounds' own ratios.
// What the screen shows is read from the server: a run's first complete frame is the moment the
// window's whole client area first equals the settled picture that program draws (taken once
// beforehand), and a step is a change of that picture, seen through XDamage. Prints figures, not
// pass/fail.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Where both programs put their client area: the designed first position and size.
constexpr int kLeft = 296, kTop = 139, kWidth = 917, kHeight = 626;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// ---- The X server: the window's area of the screen, its changes, input.

class Screen {
 public:
  bool Open() {
    display_ = XOpenDisplay(nullptr);
    if (!display_) return false;
    int error = 0;
    if (!XDamageQueryExtension(display_, &damageEvent_, &error) || !XShmQueryExtension(display_))
      return false;
    root_ = DefaultRootWindow(display_);
    const int screen = DefaultScreen(display_);
    image_ = XShmCreateImage(display_, DefaultVisual(display_, screen),
                             static_cast<unsigned>(DefaultDepth(display_, screen)), ZPixmap,
                             nullptr, &shm_, kWidth, kHeight);
    shm_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line * kHeight),
                        IPC_CREAT | 0600);
    shm_.shmaddr = image_->data = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
    shm_.readOnly = False;
    XShmAttach(display_, &shm_);
    shmctl(shm_.shmid, IPC_RMID, nullptr);  // freed once both sides have detached
    // A black root, so that where no window is the area reads black at once.
    XSetWindowBackground(display_, root_, BlackPixel(display_, screen));
    XClearWindow(display_, root_);
    XTestFakeMotionEvent(display_, -1, 0, 0, CurrentTime);  // the pointer out of the way
    damage_ = XDamageCreate(display_, root_, XDamageReportNonEmpty);
    XSync(display_, False);
    return true;
  }

  void Close() {
    XDamageDestroy(display_, damage_);
    XShmDetach(display_, &shm_);
    XDestroyImage(image_);
    shmdt(shm_.shmaddr);
    XCloseDisplay(display_);
  }

  // The window's client area as the server shows it now, 24 bits a pixel.
  std::vector<std::uint32_t> Grab() {
    XShmGetImage(display_, root_, image_, kLeft, kTop, 0xFFFFFF);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(image_->data + y * image_->bytes_per_line);
      std::copy(row, row + kWidth, pixels.begin() + static_cast<std::ptrdiff_t>(y) * kWidth);
    }
    return pixels;
  }

  // Waits until the server reports drawing anywhere on the screen, or until `deadline`. Returns
  // when the report arrived, the report itself being taken off so that the next drawing makes a
  // new one.
  std::optional<Clock::time_point> NextDrawing(Clock::time_point deadline) {
    for (;;) {
      while (XPending(display_)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == damageEvent_ + XDamageNotify) {
          const auto when = Clock::now();
          XDamageSubtract(display_, damage_, None, None);
          XSync(display_, False);
          return when;
        }
      }
      const auto left = deadline - Clock::now();
      if (left <= 0s) return std::nullopt;
      pollfd fd{ConnectionNumber(display_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(std::ceil(Ms(left))));
    }
  }

  // Waits until nothing has been drawn for `quiet`, at most until `deadline`.
  void WaitQuiet(Clock::duration quiet, Clock::time_point deadline) {
    while (Clock::now() < deadline && NextDrawing(std::min(deadline, Clock::now() + quiet))) {
    }
  }

  // Gives the keyboard focus to the mapped top-level window that covers the client area, as a
  // window manager would when the user clicks it.
  bool FocusTheWindow() {
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display_, root_, &rootReturn, &parent, &children, &count);
    Window found = None;
    for (unsigned i = 0; i < count; ++i) {
      XWindowAttributes a;
      if (XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable &&
          a.x == kLeft && a.y == kTop && a.width == kWidth && a.height == kHeight)
        found = children[i];
    }
    if (children) XFree(children);
    if (found == None) return false;
    XSetInputFocus(display_, found, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
    return true;
  }

  void Key(KeySym key) {
    const KeyCode code = XKeysymToKeycode(display_, key);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_ = nullptr;
  Window root_ = None;
  int damageEvent_ = 0;
  Damage damage_ = None;
  XShmSegmentInfo shm_{};
  XImage* image_ = nullptr;
};

Screen g_screen;

// ---- The process under measurement.

// Starts `path` pinned to `core`, with its standard output and error left to ours.
pid_t Launch(const std::string& path, int core) {
  const pid_t pid = fork();
  if (pid == 0) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    sched_setaffinity(0, sizeof set, &set);
    execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Ends the program and waits until its window has left the screen.
void End(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  g_screen.WaitQuiet(100ms, Clock::now() + 2s);
}

// Peak resident memory so far, in KiB.
double PeakKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6);
  }
  return NAN;
}

// CPU time the process has used so far, all its threads together, in milliseconds.
double CpuMs(pid_t pid) {
  clockid_t clock;
  timespec t{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return NAN;
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// ---- Figures.

struct Summary {
  double median = NAN, q1 = NAN, q3 = NAN;
  std::size_t n = 0;
};

Summary Summarise(std::vector<double> values) {
  values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }),
               values.end());
  std::sort(values.begin(), values.end());
  Summary s;
  s.n = values.size();
  if (values.empty()) return s;
  const auto at = [&](double q) {  // linear between the closest ranks
    const double position = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] +
           (values[above] - values[below]) * (position - static_cast<double>(below));
  };
  s.median = at(0.5);
  s.q1 = at(0.25);
  s.q3 = at(0.75);
  return s;
}

// One program's series of one figure, a value per round (NaN where a run failed).
using Series = std::vector<double>;

struct Program {
  Program(std::string n, std::string p, bool b = false)
      : name(std::move(n)), path(std::move(p)), bare(b) {}
  std::string name, path;
  bool bare = false;                   // the peer: its Space starts a 100 ms tick
  std::vector<std::uint32_t> settled;  // its picture once start-up is over
  Series firstFrameMs, firstFrameCpuMs, startUpCpuMs, peakMiB, idleCpuMs, idleDrawings, stepCpuMs,
      steps, paceFast, paceFastWorst, paceSlow, paceSlowWorst;
};

// ---- One run.

struct FirstFrame {
  double ms;     // from the launch to the report of the drawing that completed it
  double cpuMs;  // the CPU the program had used when that report arrived
};

// Launches the program and waits for its first complete frame, at most 10 s.
std::optional<FirstFrame> StartUp(const Program& program, int core, pid_t& pid) {
  const auto begin = Clock::now();
  pid = Launch(program.path, core);
  const auto deadline = begin + 10s;
  while (const auto drawn = g_screen.NextDrawing(deadline)) {
    // Read before the picture is taken and compared, while the program has gone on the least.
    const double cpu = CpuMs(pid);
    if (g_screen.Grab() == program.settled) return FirstFrame{Ms(*drawn - begin), cpu};
  }
  return std::nullopt;
}

// The moments the window's picture changed, over `span`: drawing reported within `merge` of a
// change belongs to it (a step's immediate redraw and the count displays' redraw after it).
std::vector<Clock::time_point> Changes(Clock::duration span, Clock::duration merge) {
  std::vector<Clock::time_point> changes;
  std::vector<std::uint32_t> last = g_screen.Grab();
  const auto deadline = Clock::now() + span;
  while (const auto drawn = g_screen.NextDrawing(deadline)) {
    std::vector<std::uint32_t> now = g_screen.Grab();
    if (now == last) continue;
    last = std::move(now);
    if (changes.empty() || *drawn - changes.back() > merge) changes.push_back(*drawn);
  }
  return changes;
}

// Median and worst distance of the intervals between changes from `period`, in ms.
std::pair<double, double> PaceError(const std::vector<Clock::time_point>& changes, double period) {
  std::vector<double> errors;
  for (std::size_t i = 1; i < changes.size(); ++i)
    errors.push_back(std::abs(Ms(changes[i] - changes[i - 1]) - period));
  if (errors.empty()) return {NAN, NAN};
  return {Summarise(errors).median, *std::max_element(errors.begin(), errors.end())};
}

struct Timing {
  int core;
  Clock::duration idle, slow, fast;
};

// Start-up and peak memory.
void StartUpRun(Program& program, int core) {
  pid_t pid = 0;
  const auto frame = StartUp(program, core, pid);
  if (!frame)
    std::fprintf(stderr, "%s: no complete first frame within 10 s\n", program.name.c_str());
  g_screen.WaitQuiet(300ms, Clock::now() + 2s);
  program.firstFrameMs.push_back(frame ? frame->ms : NAN);
  program.firstFrameCpuMs.push_back(frame ? frame->cpuMs : NAN);
  // With what a program leaves until after its first frame.
  program.startUpCpuMs.push_back(frame ? CpuMs(pid) : NAN);
  program.peakMiB.push_back(PeakKiB(pid) / 1024);
  End(pid);
}

// Idle, then a run: Vebra at its first pace of 1000 ms per step, then at 100 ms; the bare window
// redrawing its line of text every 100 ms.
void RunningRun(Program& program, const Timing& timing) {
  pid_t pid = 0;
  const bool started = StartUp(program, timing.core, pid).has_value();
  g_screen.WaitQuiet(300ms, Clock::now() + 2s);
  const double idle0 = CpuMs(pid);
  const auto drawnWhileIdle = Changes(timing.idle, 0ms);
  program.idleCpuMs.push_back(started ? CpuMs(pid) - idle0 : NAN);
  program.idleDrawings.push_back(started ? static_cast<double>(drawnWhileIdle.size()) : NAN);

  // Space presses the focused Start button (the bare window starts its tick).
  const bool focused = started && g_screen.FocusTheWindow();
  std::this_thread::sleep_for(300ms);
  g_screen.WaitQuiet(100ms, Clock::now() + 1s);  // the focus ring
  g_screen.Key(XK_space);
  if (!program.bare) {
    const auto [median, worst] = PaceError(Changes(timing.slow, 300ms), 1000);
    program.paceSlow.push_back(focused ? median : NAN);
    program.paceSlowWorst.push_back(focused ? worst : NAN);
    // Tab Tab reaches the slider, Home moves it to 100.
    g_screen.Key(XK_Tab);
    g_screen.Key(XK_Tab);
    g_screen.Key(XK_Home);
  }
  std::this_thread::sleep_for(500ms);
  const double run0 = CpuMs(pid);
  const auto changes = Changes(timing.fast, 30ms);
  const double cpu = CpuMs(pid) - run0;
  const auto [median, worst] = PaceError(changes, 100);
  const bool ran = focused && changes.size() > 2;
  if (!ran) std::fprintf(stderr, "%s: the run did not start\n", program.name.c_str());
  program.steps.push_back(ran ? static_cast<double>(changes.size()) : NAN);
  program.stepCpuMs.push_back(ran ? cpu / static_cast<double>(changes.size()) : NAN);
  program.paceFast.push_back(ran ? median : NAN);
  program.paceFastWorst.push_back(ran ? worst : NAN);
  End(pid);
}

// The settled picture of a program: launched once, left until nothing has been drawn for 0.7 s.
bool TakeSettledPicture(Program& program, int core) {
  const pid_t pid = Launch(program.path, core);
  g_screen.NextDrawing(Clock::now() + 10s);
  g_screen.WaitQuiet(700ms, Clock::now() + 10s);
  program.settled = g_screen.Grab();
  End(pid);
  const auto drawn = std::count_if(program.settled.begin(), program.settled.end(),
                                   [](std::uint32_t p) { return p != 0; });
  return drawn > static_cast<long>(program.settled.size() / 2);
}

// ---- Report.

void PrintRow(const char* label, const Summary& s, const char* unit, int decimals) {
  std::printf("  %-22s %8.*f %-3s [IQR %.*f-%.*f, n %zu]\n", label, decimals, s.median, unit,
              decimals, s.q1, decimals, s.q3, s.n);
}

void PrintRatio(const std::string& label, const Series& a, const Series& b) {
  Series ratios;
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) ratios.push_back(a[i] / b[i]);
  const Summary s = Summarise(ratios);
  std::printf("  %-22s %8.3f     [IQR %.3f-%.3f, n %zu]\n", label.c_str(), s.median, s.q1, s.q3,
              s.n);
}

// A figure for every program, then Vebra's ratio to each of the others.
void PrintFigure(const std::string& title, std::vector<Program>& programs, Series Program::*series,
                 const char* unit, int decimals, bool ratios = true) {
  std::printf("%s\n", title.c_str());
  for (const Program& p : programs) {
    if (!(p.*series).empty()) PrintRow(p.name.c_str(), Summarise(p.*series), unit, decimals);
  }
  if (!ratios) return;
  const Program& vebra = programs.front();
  for (std::size_t i = 1; i < programs.size(); ++i) {
    if (!(programs[i].*series).empty())
      PrintRatio(vebra.name + " / " + programs[i].name, vebra.*series, programs[i].*series);
  }
}

[[noreturn]] void Usage(const char* self) {
  std::fprintf(stderr,
               "usage: %s [--core N] [--rounds N] [--run-rounds N] [--against-name NAME "
               "--against PATH] VEBRA BARE\n",
               self);
  std::exit(2);
}
}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is known
  int core = 0, rounds = 20, runRounds = 5;
  std::string againstName = "earlier", againstPath;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(argv[0]);
      return argv[++i];
    };
    if (a == "--core")
      core = std::atoi(value().c_str());
    else if (a == "--rounds")
      rounds = std::atoi(value().c_str());
    else if (a == "--run-rounds")
      runRounds = std::atoi(value().c_str());
    else if (a == "--against-name")
      againstName = value();
    else if (a == "--against")
      againstPath = value();
    else if (a.rfind("--", 0) == 0)
      Usage(argv[0]);
    else
      paths.push_back(a);
  }
  if (paths.size() != 2) Usage(argv[0]);
  if (!g_screen.Open()) {
    std::fprintf(stderr, "%s: needs an X server in DISPLAY with XDamage and MIT-SHM\n", argv[0]);
    return 1;
  }

  std::vector<Program> programs;
  programs.emplace_back("vebra", paths[0]);
  programs.emplace_back("bare window", paths[1], true);
  if (!againstPath.empty()) programs.emplace_back(againstName, againstPath);
  for (Program& p : programs) {
    if (!TakeSettledPicture(p, core)) {
      std::fprintf(stderr, "%s: %s drew no window at %d,%d\n", argv[0], p.name.c_str(), kLeft,
                   kTop);
      return 1;
    }
  }
  if (programs.size() > 2) {
    const auto& a = programs[0].settled;
    const auto& b = programs[2].settled;
    const auto differ = std::inner_product(a.begin(), a.end(), b.begin(), 0L, std::plus<>(),
                                           [](std::uint32_t x, std::uint32_t y) { return x != y; });
    // Each program's first frame is judged against its own settled picture; this only tells
    // whether the two draw the window alike.
    std::printf("the settled window of %s differs from vebra's in %ld pixels\n",
                againstName.c_str(), differ);
  }

  // Each round starts with the next program, so that no program always follows the same one.
  const auto interleaved = [&](int count, auto&& run) {
    for (int round = 0; round < count; ++round) {
      for (std::size_t k = 0; k < programs.size(); ++k)
        run(programs[(static_cast<std::size_t>(round) + k) % programs.size()]);
    }
  };
  interleaved(rounds, [&](Program& p) { StartUpRun(p, core); });
  PrintFigure("first complete frame after exec", programs, &Program::firstFrameMs, "ms", 1);
  PrintFigure("CPU used up to the first complete frame", programs, &Program::firstFrameCpuMs, "ms",
              1);
  PrintFigure("CPU used by the end of start-up (nothing drawn for 300 ms)", programs,
              &Program::startUpCpuMs, "ms", 1);
  PrintFigure("peak memory after start-up", programs, &Program::peakMiB, "MiB", 1);

  const Timing timing{core, 2s, 5500ms, 3s};
  interleaved(runRounds, [&](Program& p) { RunningRun(p, timing); });
  if (runRounds == 0) {
    g_screen.Close();
    return 0;
  }
  const auto title = [](const char* format, Clock::duration span) {
    char text[120];
    std::snprintf(text, sizeof text, format, Ms(span) / 1000);
    return std::string(text);
  };
  PrintFigure(title("CPU while idle for %.0f s", timing.idle), programs, &Program::idleCpuMs, "ms",
              3, false);
  PrintFigure(title("picture changes while idle for %.0f s", timing.idle), programs,
              &Program::idleDrawings, "", 0, false);
  PrintFigure("CPU per step at 100 ms (bare window: per redraw of its text)", programs,
              &Program::stepCpuMs, "ms", 3);
  PrintFigure(title("steps seen on the screen in %.0f s at 100 ms", timing.fast), programs,
              &Program::steps, "", 0, false);
  PrintFigure("pace at 100 ms: median error of a run's intervals", programs, &Program::paceFast,
              "ms", 2, false);
  PrintFigure("pace at 100 ms: worst error of a run's intervals", programs, &Program::paceFastWorst,
              "ms", 2, false);
  PrintFigure("pace at 1000 ms: median error of a run's intervals", programs, &Program::paceSlow,
              "ms", 2, false);
  PrintFigure("pace at 1000 ms: worst error of a run's intervals", programs,
              &Program::paceSlowWorst, "ms", 2, false);
  g_screen.Close();
  return 0;
}
