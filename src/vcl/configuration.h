// What the library is configured with for the program it serves and the systems that program
// ships to: the one place to change when either changes. Nothing else in the library names a
// face or a package.
#pragma once

#ifndef VCL_INSIDE_LIBRARY
#error "a private header of the window class library: outside it, include its public headers"
#endif

namespace vcl::configuration {

// The face of a font that has been given none, and so of Qt's default font: one that every
// system the program runs on has, installed with it or shipped beside it.
inline constexpr char kDefaultFace[] = "Liberation Sans";

// Qt's platform plugins and the Debian packages that ship them, for the display failure line.
struct PluginPackage {
  const char* plugin;
  const char* package;
};
inline constexpr PluginPackage kPluginPackages[] = {
    {"xcb", "qt6-qpa-plugins"},     {"offscreen", "qt6-qpa-plugins"},
    {"minimal", "qt6-qpa-plugins"}, {"linuxfb", "qt6-qpa-plugins"},
    {"vnc", "qt6-qpa-plugins"},     {"vkkhrdisplay", "qt6-qpa-plugins"},
    {"wayland", "qt6-wayland"},     {"wayland-egl", "qt6-wayland"},
    {"eglfs", "libqt6opengl6"},     {"minimalegl", "libqt6opengl6"},
};

}  // namespace vcl::configuration
