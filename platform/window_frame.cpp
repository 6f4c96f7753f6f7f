#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#if TOLVEK_HAVE_XCB
#include <xcb/xcb.h>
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

// Frame extents in device pixels: left, right, top, bottom.
std::vector<std::uint32_t> AskFrameExtents(xcb_connection_t* c, xcb_window_t window) {
  Reply<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!geometry) return {};
  const xcb_window_t root = geometry->root;
  const xcb_atom_t supported = Atom(c, "_NET_SUPPORTED");
  const xcb_atom_t request = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
  if (request == XCB_ATOM_NONE || extents == XCB_ATOM_NONE) return {};

  std::vector<std::uint32_t> known = Property(c, window, extents, XCB_ATOM_CARDINAL);
  if (known.size() == 4) return known;
  // Only a window manager that says it answers is asked: without one the
  // question would go unanswered.
  const std::vector<std::uint32_t> atoms = Property(c, root, supported, XCB_ATOM_ATOM);
  if (std::find(atoms.begin(), atoms.end(), request) == atoms.end()) return {};

  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = request;
  xcb_send_event(c, false, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(c);
  // The window manager answers by setting the property, within a few
  // milliseconds; a window manager that never does costs a quarter second.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
  do {
    known = Property(c, window, extents, XCB_ATOM_CARDINAL);
    if (known.size() == 4) return known;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (std::chrono::steady_clock::now() < deadline);
  return {};
}

}  // namespace
#endif

QMarginsF ExpectedFrame(QWidget* window) {
  if (window->isVisible()) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return QMarginsF(inner.left() - outer.left(), inner.top() - outer.top(),
                     outer.right() - inner.right(), outer.bottom() - inner.bottom());
  }
#if TOLVEK_HAVE_XCB
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return {};
  // The native window carries the title, buttons and size limits that the
  // window manager decides its frame by.
  const auto id = static_cast<xcb_window_t>(window->winId());
  const std::vector<std::uint32_t> e = AskFrameExtents(x11->connection(), id);
  if (e.size() != 4) return {};
  const double ratio = window->devicePixelRatioF();
  return QMarginsF(e[0] / ratio, e[2] / ratio, e[1] / ratio, e[3] / ratio);
#else
  return {};
#endif
}

}  // namespace tolvek
