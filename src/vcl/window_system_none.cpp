// window_system.h where Qt never runs on X11 (Windows, and the browser, where the page is the
// window's frame): the window system holds the size Qt asked for, so there is nothing to ask it.
#include "window_system.h"

namespace vcl::window_system {

std::optional<QSize> ActualSize(QWidget*) { return std::nullopt; }

bool RequestSize(QWidget*, QSize) { return false; }

void DropSizeIncrement(QWidget*) {}

void RequestFirstPosition(QWidget*, QPoint) {}

}  // namespace vcl::window_system
