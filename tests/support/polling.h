// Waits that look at the state a test reads, again and again, instead of sleeping for a guessed
// time: until a condition holds, while it holds, or until a reading stops changing.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace testing_support {

// Waits until `condition` holds, up to `limit`; returns whether it held.
inline bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// Whether `condition` holds every time it is looked at during `span`: false at the first time it
// does not. For what must not happen ("nothing lights again"), watched throughout.
inline bool HoldsFor(const std::function<bool()>& condition, std::chrono::milliseconds span) {
  const auto end = std::chrono::steady_clock::now() + span;
  while (std::chrono::steady_clock::now() < end) {
    if (!condition()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// What `read` gives once it has given the same for `quiet`; the last reading if that has not
// happened within `limit`. For a picture still being drawn, or a frame a window manager is
// still moving.
template <typename Read>
auto Settled(Read read, std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  const auto start = std::chrono::steady_clock::now();
  const auto interval = std::min(quiet, std::chrono::milliseconds(50));
  auto last = read();
  auto unchangedSince = start;
  while (std::chrono::steady_clock::now() < start + limit) {
    std::this_thread::sleep_for(interval);
    auto next = read();
    const auto now = std::chrono::steady_clock::now();
    if (!(next == last)) {
      last = std::move(next);
      unchangedSince = now;
    } else if (now - unchangedSince >= quiet) {
      break;
    }
  }
  return last;
}

}  // namespace testing_support
