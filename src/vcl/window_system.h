// What the window system itself holds for a top-level window. Qt keeps the geometry it last
// asked for; a window manager may have ignored that request (X11 ones do during a drag). Each
// platform answers in its own file, which the build picks: window_system_x11.cpp where Qt may run
// on X11, window_system_none.cpp where it never does.
#pragma once

#ifndef VCL_INSIDE_LIBRARY
#error "a private header of the window class library: outside it, include its public headers"
#endif

#include <QSize>
#include <optional>

class QWidget;

namespace vcl::window_system {

// The size of the window's client area on the X server now, in device pixels; nullopt where
// the window system is not X11.
std::optional<QSize> ActualSize(QWidget* window);
// Asks for that size of the client area (device pixels) again, whatever Qt believes it is.
void RequestSize(QWidget* window, QSize size);

}  // namespace vcl::window_system
