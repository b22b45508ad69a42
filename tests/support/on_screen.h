// The program's window as the tests that drive the real program see it on an X server: the
// colours of its pixels there, the points of the diagram they probe, and how they start it.
#pragma once

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
// Xlib last: its macros clash with the headers above.
#include "support/x_display.h"

namespace testing_support {

// Screen pixels as XDisplay reads them, 0xRRGGBB.
inline constexpr unsigned long kBlack = 0x000000;   // an idle wire
inline constexpr unsigned long kYellow = 0xFFFF00;  // a lit one
inline constexpr unsigned long kGrey = 0x808080;    // clGray, the window's background

// Points of the client area at 96 dpi, clear of every arrowhead, dot and caption: on the wires
// of the Ready line, of KB and of ACK(b) right of the PPI, and the centres of Start and Stop.
inline constexpr Point kReadyWire{650, 50};
inline constexpr Point kKbWire{650, 116};
inline constexpr Point kAckBWire{650, 178};
inline constexpr Point kStartButton{776 + 16 + 40, 24 + 184 + 12};
inline constexpr Point kStopButton{776 + 16 + 40, 24 + 224 + 12};

inline constexpr const char* kWindowTitle = "Vebra";

// The value of the environment variable `name`, or `fallback` where it is not set.
inline std::string Env(const char* name, const char* fallback = "") {
  const char* value = std::getenv(name);
  return value ? value : fallback;
}

// What the program is started with to open its window on the X server in DISPLAY, or on the
// Wayland compositor in WAYLAND_DISPLAY (and nowhere else), whatever the test runs on itself.
inline std::vector<EnvChange> OnX11() { return {{"QT_QPA_PLATFORM", "xcb"}}; }
inline std::vector<EnvChange> OnWayland() {
  return {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", std::nullopt}};
}

// The program's window once it shows its first picture (the Ready wire drawn, black) within
// `limit`.
inline std::optional<Window> WaitForFirstPicture(XDisplay& screen,
                                                 std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  const std::optional<Window> window = screen.WaitForWindow(kWindowTitle, limit);
  if (!window) return std::nullopt;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
  if (!WaitUntil([&] { return screen.Pixel(*window, kReadyWire) == kBlack; }, left))
    return std::nullopt;
  return window;
}

}  // namespace testing_support
