// window_system.h where Qt may run on X11 (Linux and other POSIX desktops): the X server is asked
// through Qt's native interface and libxcb. Under any other Qt platform (Wayland, offscreen) there
// is no X11 connection, and it asks nothing.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>

#include "window_system.h"

namespace vcl::window_system {

namespace {
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}
}  // namespace

std::optional<QSize> ActualSize(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (!connection || !window->testAttribute(Qt::WA_WState_Created)) return std::nullopt;
  const auto id = static_cast<xcb_window_t>(window->winId());
  xcb_get_geometry_reply_t* reply =
      xcb_get_geometry_reply(connection, xcb_get_geometry(connection, id), nullptr);
  if (!reply) return std::nullopt;
  const QSize size(reply->width, reply->height);
  std::free(reply);
  return size;
}

void RequestSize(QWidget* window, QSize size) {
  xcb_connection_t* connection = Connection();
  if (!connection || !window->testAttribute(Qt::WA_WState_Created)) return;
  const std::uint32_t values[] = {static_cast<std::uint32_t>(size.width()),
                                  static_cast<std::uint32_t>(size.height())};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(connection);
}

}  // namespace vcl::window_system
