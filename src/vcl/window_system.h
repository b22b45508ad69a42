// What the window system itself holds for a top-level window. Qt keeps the geometry it last
// asked for; a window manager may have ignored that request (X11 ones do during a drag). Each
// platform answers in its own file, which the build picks: window_system_x11.cpp where Qt may run
// on X11, window_system_none.cpp where it never does.
#pragma once

#ifndef VCL_INSIDE_LIBRARY
#error "a private header of the window class library: outside it, include its public headers"
#endif

#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;

namespace vcl::window_system {

// The size of the window's client area on the X server now, in device pixels; nullopt where
// the window system is not X11.
std::optional<QSize> ActualSize(QWidget* window);
// Asks for that size of the client area (device pixels), whatever Qt believes it is, and
// nothing of the position; returns false where it cannot be asked (not X11). The window keeps
// the gravity its position was given with, which Qt's own resize would change.
bool RequestSize(QWidget* window, QSize size);
// Takes back the resize increment Qt declares to the window manager for a shown window that asked
// for none: one device-independent pixel, which at 144 dpi rounds to 2 device pixels, so that a
// window manager honouring it (mutter, kwin) could give the window only even sizes.
void DropSizeIncrement(QWidget* window);
// Before the window is first shown: asks for its top-left corner at `topLeft` in device pixels,
// which Qt, placing in device-independent pixels, cannot say at every scale, and returns once Qt
// has taken the move in. Creates the native window if need be; does nothing where the window
// system is not X11.
void RequestFirstPosition(QWidget* window, QPoint topLeft);

}  // namespace vcl::window_system
