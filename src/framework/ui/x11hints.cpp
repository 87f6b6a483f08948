// The X11 window manager hints Qt does not set: the task bar states and the normal start state.
#include "framework/ui/x11hints.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fw::detail {
namespace {

// The connection, when the program runs on X11 (not on the offscreen platform, say).
xcb_connection_t* Connection() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

// The 32-bit items of a window's property of the given type.
std::vector<uint32_t> Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  std::vector<uint32_t> items;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 64), nullptr);
  if (reply && reply->format == 32 && reply->type == type) {
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    items.assign(data, data + xcb_get_property_value_length(reply) / 4);
  }
  std::free(reply);
  return items;
}

// ICCCM's WM_HINTS: the state flag and the start state's values.
constexpr uint32_t kStateHint = 1u << 1;
constexpr uint32_t kNormalState = 1;
constexpr std::size_t kHintItems = 9;

}  // namespace

void KeepOffTaskBar(QWidget* top) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  const auto w = static_cast<xcb_window_t>(top->winId());
  const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
  std::vector<uint32_t> states = Property(c, w, state, XCB_ATOM_ATOM);
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const xcb_atom_t atom = Atom(c, name);
    if (atom != XCB_ATOM_NONE && std::find(states.begin(), states.end(), atom) == states.end())
      states.push_back(atom);
  }
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(states.size()), states.data());
  xcb_flush(c);
}

void ResetIconicStart(QWidget* top) {
  xcb_connection_t* c = Connection();
  if (!c || !top->internalWinId()) return;
  const auto w = static_cast<xcb_window_t>(top->winId());
  std::vector<uint32_t> hints = Property(c, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
  if (hints.empty()) return;
  hints.resize(kHintItems, 0);
  if ((hints[0] & kStateHint) && hints[2] == kNormalState) return;
  hints[0] |= kStateHint;
  hints[2] = kNormalState;
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                      static_cast<uint32_t>(hints.size()), hints.data());
  xcb_flush(c);
}

}  // namespace fw::detail
