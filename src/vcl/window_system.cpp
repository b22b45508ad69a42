// The X11 side of window_system.h, through Qt's native interface and libxcb; elsewhere it knows
// nothing and asks nothing.
#include "window_system.h"

#include <QGuiApplication>
#include <QWidget>

#if VCL_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#endif

namespace vcl::window_system {

#if VCL_HAVE_XCB
namespace {
// Reads and sets a window's size on the X server itself, past Qt's own record of it. Both
// functions start from this connection, which is null without an application object or off X11,
// and then they do nothing.
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}
}  // namespace

std::optional<QSize> ActualSize(QWidget* window) {
  xcb_connection_t* connection = Connection();
  // winId would create a missing native window, so a widget without one is turned away first.
  if (!connection || !window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->winId());
  // Blocks until the server answers; an error, such as a window already gone, gives a null reply.
  xcb_get_geometry_reply_t* reply =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
  if (!reply) return std::nullopt;
  const QSize size(reply->width, reply->height);
  // libxcb allocates the reply with malloc and leaves freeing it to the caller.
  std::free(reply);
  return size;
}

void RequestSize(QWidget* window, QSize size) {
  xcb_connection_t* connection = Connection();
  if (!connection || !window->testAttribute(Qt::WA_WState_Created)) return;
  // The values must follow the order of the mask bits, width before height.
  const std::uint32_t values[] = {static_cast<std::uint32_t>(size.width()),
                                  static_cast<std::uint32_t>(size.height())};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  // Requests wait in libxcb's buffer until flushed; this does not wait for the resize to happen.
  xcb_flush(connection);
}
#else
std::optional<QSize> ActualSize(QWidget*) { return std::nullopt; }
void RequestSize(QWidget*, QSize) {}
#endif

}  // namespace vcl::window_system
