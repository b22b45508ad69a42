// window_system.h where Qt may run on X11 (Linux and other POSIX desktops): the X server is asked
// through Qt's native interface and libxcb. Under any other Qt platform (Wayland, offscreen) there
// is no X11 connection, and it asks nothing.
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "window_system.h"

namespace vcl::window_system {

namespace {
xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}
// Notes when Qt handles the server's report of a new geometry of one window.
class ConfigureWatch final : public QAbstractNativeEventFilter {
 public:
  explicit ConfigureWatch(xcb_window_t window) : window_(window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
  }
  ~ConfigureWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
  bool Seen() const { return seen_; }
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY &&
        reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == window_) {
      seen_ = true;
    }
    return false;
  }

 private:
  xcb_window_t window_;
  bool seen_ = false;
};

// How long the start waits, at most, for the server's report of the first position: a window
// manager that does not pass the request on is not waited for longer.
constexpr int kReportWait = 500;  // milliseconds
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

bool RequestSize(QWidget* window, QSize size) {
  xcb_connection_t* connection = Connection();
  if (!connection || !window->testAttribute(Qt::WA_WState_Created)) return false;
  const std::uint32_t values[] = {static_cast<std::uint32_t>(size.width()),
                                  static_cast<std::uint32_t>(size.height())};
  xcb_configure_window(connection, static_cast<xcb_window_t>(window->winId()),
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
  xcb_flush(connection);
  return true;
}

void DropSizeIncrement(QWidget* window) {
  xcb_connection_t* connection = Connection();
  if (!connection || !window->testAttribute(Qt::WA_WState_Created)) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  // WM_NORMAL_HINTS (ICCCM 4.1.2.3): 18 numbers, the flags first; the increment is numbers 9 and
  // 10, flagged PResizeInc, and the base size it counts from 15 and 16, flagged PBaseSize.
  constexpr std::uint32_t kResizeIncrement = 1u << 6, kBaseSize = 1u << 8;
  constexpr int kCount = 18;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS,
                                              XCB_ATOM_WM_SIZE_HINTS, 0, kCount),
                             nullptr);
  if (!reply) return;
  if (reply->format == 32 && xcb_get_property_value_length(reply) == kCount * 4) {
    std::uint32_t hints[kCount];
    std::memcpy(hints, xcb_get_property_value(reply), sizeof hints);
    if (hints[0] & (kResizeIncrement | kBaseSize)) {
      hints[0] &= ~(kResizeIncrement | kBaseSize);
      hints[9] = hints[10] = hints[15] = hints[16] = 0;
      xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
                          XCB_ATOM_WM_SIZE_HINTS, 32, kCount, hints);
      xcb_flush(connection);
    }
  }
  std::free(reply);
}

void RequestFirstPosition(QWidget* window, QPoint topLeft) {
  xcb_connection_t* connection = Connection();
  if (!connection) return;
  // Not yet shown, so the window manager, which does not manage it yet, lets the request through;
  // when the window is shown it puts the frame's corner there (Qt gives the corner's gravity).
  const auto id = static_cast<xcb_window_t>(window->winId());
  const std::uint32_t values[] = {static_cast<std::uint32_t>(topLeft.x()),
                                  static_cast<std::uint32_t>(topLeft.y())};
  ConfigureWatch watch(id);
  xcb_configure_window(connection, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
  xcb_flush(connection);
  // Qt takes in the server's report of the move before the window is shown. Read later, while
  // the window manager is framing the window, it would give Qt a passing position (the client's
  // place in a frame not yet moved), on which the fit to the screen would act.
  QTimer limit;
  limit.setSingleShot(true);
  limit.start(kReportWait);
  while (!watch.Seen() && limit.isActive()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
}

}  // namespace vcl::window_system
