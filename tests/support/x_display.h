// The X server named by DISPLAY seen from outside, as a user and a window manager see it: its
// windows, their properties and frames, the screen's pixels, and the pointer and keyboard.
#pragma once

#include "support/polling.h"

// Xlib defines macros (None, Status, Bool, ...) that clash with other headers: include it last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct Point {
  int x = 0, y = 0;
};

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width; }    // exclusive
  int Bottom() const { return y + height; }  // exclusive
  bool Contains(const Rect& r) const {
    return r.x >= x && r.y >= y && r.Right() <= Right() && r.Bottom() <= Bottom();
  }
  bool Contains(int px, int py) const {
    return px >= x && py >= y && px < Right() && py < Bottom();
  }
  bool operator==(const Rect&) const = default;
};

inline std::string ToString(const Rect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
         "+" + std::to_string(r.y);
}

// Pixels of a part of the screen, as 0xRRGGBB.
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned long> pixels;
  unsigned long At(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  bool operator==(const Image&) const = default;
};

// Where two images of the same size first differ, or "" when they do not.
inline std::string FirstDifference(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height) return "sizes differ";
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) != b.At(x, y)) {
        char text[96];
        std::snprintf(text, sizeof text, "at %d,%d: %06lx, then %06lx", x, y, a.At(x, y),
                      b.At(x, y));
        return text;
      }
    }
  }
  return "";
}

class XDisplay {
 public:
  XDisplay() : display_(XOpenDisplay(nullptr)) {
    // Windows come and go while they are looked at (a program starting, a hint closing):
    // a request about one that is gone fails quietly and returns nothing.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~XDisplay() {
    if (display_) XCloseDisplay(display_);
  }
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;
  bool Open() const { return display_ != nullptr; }
  Window Root() const { return DefaultRootWindow(display_); }

  Rect ScreenRect() const {
    return {0, 0, DisplayWidth(display_, DefaultScreen(display_)),
            DisplayHeight(display_, DefaultScreen(display_))};
  }
  // The work area the window manager announces, or the whole screen.
  Rect WorkArea() {
    const std::vector<long> area = CardinalProperty(Root(), "_NET_WORKAREA");
    if (area.size() < 4) return ScreenRect();
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
            static_cast<int>(area[3])};
  }

  // A panel along one edge of the screen ('t'op, 'l'eft, 'b'ottom or 'r'ight), as a desktop's
  // task bar is: a dock window reserving `thickness` pixels there, which the window manager
  // leaves out of its work area. It stays as long as this connection.
  Window AddPanel(char edge, int thickness) {
    const Rect s = ScreenRect();
    Rect r = s;
    // _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then the start and end of each.
    long strut[12] = {};
    switch (edge) {
      case 't':
        r.height = thickness;
        strut[2] = thickness, strut[8] = 0, strut[9] = s.width - 1;
        break;
      case 'b':
        r.y = s.height - thickness, r.height = thickness;
        strut[3] = thickness, strut[10] = 0, strut[11] = s.width - 1;
        break;
      case 'l':
        r.width = thickness;
        strut[0] = thickness, strut[4] = 0, strut[5] = s.height - 1;
        break;
      default:
        r.x = s.width - thickness, r.width = thickness;
        strut[1] = thickness, strut[6] = 0, strut[7] = s.height - 1;
        break;
    }
    const Window panel =
        XCreateSimpleWindow(display_, Root(), r.x, r.y, static_cast<unsigned>(r.width),
                            static_cast<unsigned>(r.height), 0, 0, 0x303030);
    const long dock = static_cast<long>(Intern("_NET_WM_WINDOW_TYPE_DOCK"));
    SetCardinals(panel, "_NET_WM_WINDOW_TYPE", XA_ATOM, &dock, 1);
    SetCardinals(panel, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL, strut, 12);
    SetCardinals(panel, "_NET_WM_STRUT", XA_CARDINAL, strut, 4);
    // Where it asks to be, else the window manager places it as it places any new window.
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    XSetWMNormalHints(display_, panel, &hints);
    XMapWindow(display_, panel);
    XSync(display_, False);
    return panel;
  }

  // Whether a window manager manages the windows mapped on this server, within `limit`: a probe
  // window, mapped, is framed by it (reparented away from the root). A window manager announces
  // itself on the root window before it has loaded its settings and theme and taken the windows
  // already there; until then a window mapped, and the struts and size hints it carries, wait
  // unseen, which on a busy machine can take seconds.
  bool WaitForWindowManager(std::chrono::milliseconds limit) {
    const Window probe = XCreateSimpleWindow(display_, Root(), 0, 0, 64, 64, 0, 0, 0);
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    XSetWMNormalHints(display_, probe, &hints);
    XMapWindow(display_, probe);
    XSync(display_, False);
    const bool framed = WaitUntil([&] { return Parent(probe) != Root(); }, limit);
    XDestroyWindow(display_, probe);
    XSync(display_, False);
    return framed;
  }

  // The viewable client window titled `title`, searched through the whole tree.
  std::optional<Window> Find(const char* title) { return Find(Root(), title); }
  // The same, once it is there within `limit`.
  std::optional<Window> WaitForWindow(const char* title, std::chrono::milliseconds limit) {
    std::optional<Window> found;
    WaitUntil([&] { return (found = Find(title)).has_value(); }, limit);
    return found;
  }

  // The client area of `w` on the screen.
  Rect ClientRect(Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display_, w, &a)) return {};
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display_, w, Root(), 0, 0, &x, &y, &child);
    return {x, y, a.width, a.height};
  }
  // The window manager's frame round `w`: its ancestor just below the root.
  Window Frame(Window w) {
    Window top = w;
    for (;;) {
      Window root, parent, *children = nullptr;
      unsigned int count = 0;
      if (!XQueryTree(display_, top, &root, &parent, &children, &count)) break;
      if (children) XFree(children);
      if (parent == root || parent == 0) break;
      top = parent;
    }
    return top;
  }
  // That frame on the screen.
  Rect FrameRect(Window w) { return ClientRect(Frame(w)); }

  std::vector<long> CardinalProperty(Window w, const char* name) {
    std::vector<long> values;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, w, Intern(name), 0, 1 << 24, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
      if (format == 32) {
        const long* longs = reinterpret_cast<const long*>(data);
        values.assign(longs, longs + count);
      }
      XFree(data);
    }
    return values;
  }
  std::vector<std::string> AtomProperty(Window w, const char* name) {
    std::vector<std::string> names;
    for (long atom : CardinalProperty(w, name)) {
      char* text = XGetAtomName(display_, static_cast<Atom>(atom));
      if (text) {
        names.emplace_back(text);
        XFree(text);
      }
    }
    return names;
  }
  // WM_NORMAL_HINTS, the sizes the window tells the window manager it can take.
  std::optional<XSizeHints> NormalHints(Window w) {
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(display_, w, &hints, &supplied)) return std::nullopt;
    return hints;
  }
  // WM_CLASS as its instance and class names.
  std::pair<std::string, std::string> WindowClass(Window w) {
    XClassHint hint{};
    if (!XGetClassHint(display_, w, &hint)) return {};
    std::pair<std::string, std::string> result(hint.res_name ? hint.res_name : "",
                                               hint.res_class ? hint.res_class : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return result;
  }

  Image Grab(const Rect& r) {
    Image image;
    XImage* x = XGetImage(display_, Root(), r.x, r.y, static_cast<unsigned>(r.width),
                          static_cast<unsigned>(r.height), AllPlanes, ZPixmap);
    if (!x) return image;
    image.width = r.width;
    image.height = r.height;
    image.pixels.reserve(static_cast<std::size_t>(r.width * r.height));
    for (int y = 0; y < r.height; ++y)
      for (int xx = 0; xx < r.width; ++xx) image.pixels.push_back(XGetPixel(x, xx, y) & 0xFFFFFF);
    XDestroyImage(x);
    return image;
  }
  // The colour of screen pixel (x, y), or 0xFFFFFFFF where it cannot be read (off the screen).
  unsigned long Pixel(int x, int y) {
    const Image pixel = Grab({x, y, 1, 1});
    return pixel.pixels.empty() ? 0xFFFFFFFF : pixel.At(0, 0);
  }

  void MovePointer(int x, int y) {
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    XSync(display_, False);
  }
  void Button(bool down) {
    XTestFakeButtonEvent(display_, 1, down ? True : False, CurrentTime);
    XSync(display_, False);
  }
  void Click(int x, int y) {
    MovePointer(x, y);
    Pause();
    Button(true);
    Pause(30);
    Button(false);
  }
  void DoubleClick(int x, int y) {
    Click(x, y);
    Pause(60);
    Button(true);
    Pause(30);
    Button(false);
  }
  // Presses `key` with the modifier keys held, then lets them all go.
  void Key(KeySym key, const std::vector<KeySym>& modifiers = {}) {
    for (KeySym m : modifiers) KeyEvent(m, true);
    KeyEvent(key, true);
    KeyEvent(key, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) KeyEvent(*it, false);
  }
  // Asks the window manager to maximise or restore `w`, as a task bar does.
  void RequestMaximised(Window w, bool maximised) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = Intern("_NET_WM_STATE");
    event.xclient.format = 32;
    event.xclient.data.l[0] = maximised ? 1 : 0;  // add or remove
    event.xclient.data.l[1] = static_cast<long>(Intern("_NET_WM_STATE_MAXIMIZED_VERT"));
    event.xclient.data.l[2] = static_cast<long>(Intern("_NET_WM_STATE_MAXIMIZED_HORZ"));
    event.xclient.data.l[3] = 1;  // from an application
    XSendEvent(display_, Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display_, False);
  }
  bool IsMaximised(Window w) {
    int found = 0;
    for (const std::string& s : AtomProperty(w, "_NET_WM_STATE"))
      found += s == "_NET_WM_STATE_MAXIMIZED_VERT" || s == "_NET_WM_STATE_MAXIMIZED_HORZ";
    return found == 2;
  }

  // The same, in the client coordinates of window `w`.
  unsigned long Pixel(Window w, int x, int y) {
    const Rect r = ClientRect(w);
    return Pixel(r.x + x, r.y + y);
  }
  unsigned long Pixel(Window w, Point p) { return Pixel(w, p.x, p.y); }
  Image Grab(Window w) { return Grab(ClientRect(w)); }
  void MovePointer(Window w, int x, int y) {
    const Rect r = ClientRect(w);
    MovePointer(r.x + x, r.y + y);
  }
  void Click(Window w, int x, int y) {
    const Rect r = ClientRect(w);
    Click(r.x + x, r.y + y);
  }
  void Click(Window w, Point p) { Click(w, p.x, p.y); }

  // What a window manager sends for the close button, the system menu's Close and Alt+F4.
  void RequestClose(Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = Intern("WM_PROTOCOLS");
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, w, False, NoEventMask, &event);
    XSync(display_, False);
  }

  static void Pause(int ms = 80) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  Atom Intern(const char* name) { return XInternAtom(display_, name, False); }
  // The parent of `w`, or the root where it cannot be read.
  Window Parent(Window w) {
    Window root = Root(), parent = root, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, w, &root, &parent, &children, &count) && children) XFree(children);
    return parent;
  }
  void SetCardinals(Window w, const char* name, Atom type, const long* values, int count) {
    XChangeProperty(display_, w, Intern(name), type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
  }
  void KeyEvent(KeySym key, bool down) {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), down ? True : False, CurrentTime);
    XSync(display_, False);
  }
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

}  // namespace testing_support
