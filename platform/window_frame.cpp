#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#if TOLVEK_HAVE_XCB
#include <xcb/xcb.h>
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>
#endif

namespace tolvek {

#if TOLVEK_HAVE_XCB
namespace {

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, false, std::strlen(name), name), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The 32-bit values of a window's property, or none.
std::vector<std::uint32_t> Property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name,
                                    xcb_atom_t type) {
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
      c, xcb_get_property(c, false, window, name, type, 0, 1024), nullptr));
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return std::vector<std::uint32_t>(values, values + xcb_get_property_value_length(reply.get()) / 4);
}

// The frame extents as the window manager gives them (device pixels: left,
// right, top, bottom) in the window's logical pixels; empty unless all four
// are there.
std::optional<QMarginsF> Extents(xcb_connection_t* c, QWidget* window, xcb_atom_t extents) {
  const std::vector<std::uint32_t> e =
      Property(c, static_cast<xcb_window_t>(window->winId()), extents, XCB_ATOM_CARDINAL);
  if (e.size() != 4) return std::nullopt;
  const double ratio = window->devicePixelRatioF();
  return QMarginsF(e[0] / ratio, e[2] / ratio, e[1] / ratio, e[3] / ratio);
}

// Watches one window for the frame extents the window manager sets on it,
// and hands them on once.
class FrameWatch : public QObject, public QAbstractNativeEventFilter {
 public:
  FrameWatch(QWidget* window, xcb_connection_t* c, xcb_atom_t extents,
             std::function<void(const QMarginsF&)> arrived)
      : QObject(window), window_(window), c_(c), extents_(extents),
        id_(static_cast<xcb_window_t>(window->winId())), arrived_(std::move(arrived)) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The answer may have come since the last look.
    QTimer::singleShot(0, this, [this] { Look(); });
    // An answer this late would move a window that the user is reading.
    QTimer::singleShot(5000, this, [this] { deleteLater(); });
  }
  ~FrameWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    // Looked at once the event is handled: the window may move then.
    if (change->window == id_ && change->atom == extents_)
      QTimer::singleShot(0, this, [this] { Look(); });
    return false;
  }

 private:
  void Look() {
    if (!arrived_ || !window_) return;
    const std::optional<QMarginsF> frame = Extents(c_, window_, extents_);
    if (!frame) return;
    auto arrived = std::move(arrived_);
    arrived_ = nullptr;
    deleteLater();
    arrived(*frame);
  }

  QPointer<QWidget> window_;
  xcb_connection_t* c_;
  xcb_atom_t extents_;
  xcb_window_t id_;
  std::function<void(const QMarginsF&)> arrived_;
};

}  // namespace
#endif

FrameAnswer ExpectedFrame(QWidget* window, std::chrono::milliseconds wait) {
  if (window->isVisible()) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return {QMarginsF(inner.left() - outer.left(), inner.top() - outer.top(),
                      outer.right() - inner.right(), outer.bottom() - inner.bottom()),
            false};
  }
#if TOLVEK_HAVE_XCB
  xcb_connection_t* c = Connection();
  if (!c) return {};
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return {};
  // Only a window manager that says it answers is asked: without one the
  // question would go unanswered. That is looked up on the screen, before
  // the native window is made, so that a window that nobody answers for is
  // made where it is then placed (XWayland's compositor takes that place).
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const std::vector<std::uint32_t> supported =
      Property(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  if (std::find(supported.begin(), supported.end(), request) == supported.end()) return {};

  // The native window carries the title, buttons and size limits that the
  // window manager decides its frame by.
  const auto id = static_cast<xcb_window_t>(window->winId());
  if (const auto known = Extents(c, window, extents)) return {*known, false};
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = id;
  event.type = request;
  xcb_send_event(c, false, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
  // The window manager answers by setting the property.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  do {
    if (const auto known = Extents(c, window, extents)) return {*known, false};
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < deadline);
  return {{}, true};
#else
  (void)wait;
  return {};
#endif
}

void WhenFrameArrives(QWidget* window, std::function<void(const QMarginsF&)> arrived) {
#if TOLVEK_HAVE_XCB
  xcb_connection_t* c = Connection();
  if (!c) return;
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  if (extents == XCB_ATOM_NONE) return;
  new FrameWatch(window, c, extents, std::move(arrived));
#else
  (void)window;
  (void)arrived;
#endif
}

}  // namespace tolvek
