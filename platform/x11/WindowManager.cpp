// Frame extents and Motif hints on the toolkit's own X connection. The frame
// of a window is known only once a window manager has decided it; asking
// before the first map (_NET_REQUEST_FRAME_EXTENTS) lets a window be placed by
// its outer frame without a visible jump, where the manager answers truly.
// After the map, the frame is what the manager names or, where it names
// nothing, what its frame window adds in the window tree. The server's word
// on frames that change and windows that are destroyed is heard here too.
#include "WindowManager_p.h"

#include "X11Screen_p.h"
#include "XAtoms_p.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>
#include <xcb/xcb.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kAnswerWaitMs = 250;  // how long a window manager may take to answer a request
constexpr int kPollIntervalUs = 1000;

// Motif window manager hints: flags, functions, decorations, input mode, status.
constexpr uint32_t kMotifHintsLength = 5;
constexpr uint32_t kMotifFunctionsFlag = 1u << 0, kMotifDecorationsFlag = 1u << 1;
constexpr uint32_t kMotifFunctionAll = 1u << 0, kMotifFunctionResize = 1u << 1, kMotifFunctionMaximize = 1u << 4;
constexpr uint32_t kMotifDecorAll = 1u << 0, kMotifDecorResizeHandle = 1u << 2, kMotifDecorMaximize = 1u << 6;

struct Atoms {
  xcb_atom_t supportingWmCheck = XCB_ATOM_NONE, supported = XCB_ATOM_NONE, requestFrameExtents = XCB_ATOM_NONE,
             frameExtents = XCB_ATOM_NONE, motifHints = XCB_ATOM_NONE;
};

struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};

const Atoms& AtomsOf(xcb_connection_t* c) {
  static xcb_connection_t* interned = nullptr;
  static Atoms atoms;
  if (interned == c) return atoms;
  const char* names[] = {"_NET_SUPPORTING_WM_CHECK", "_NET_SUPPORTED", "_NET_REQUEST_FRAME_EXTENTS",
                         "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS"};
  xcb_atom_t* targets[] = {&atoms.supportingWmCheck, &atoms.supported, &atoms.requestFrameExtents, &atoms.frameExtents,
                         &atoms.motifHints};
  xcb_atom_t found[std::size(names)];
  InternAtoms(c, names, std::size(names), found);
  for (size_t i = 0; i < std::size(names); ++i) *targets[i] = found[i];
  interned = c;
  return atoms;
}

// A property of 32-bit items; empty when the window or the property is not
// there, or the property has another type or format.
std::vector<uint32_t> Property32(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                                 uint32_t maxItems) {
  const auto cookie = xcb_get_property(c, 0, w, property, type, 0, maxItems);
  std::unique_ptr<xcb_get_property_reply_t, FreeReply> r(xcb_get_property_reply(c, cookie, nullptr));
  if (!r || r->format != 32 || r->type != type) return {};
  const auto* items = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
  return std::vector<uint32_t>(items, items + xcb_get_property_value_length(r.get()) / 4);
}

xcb_window_t RootOf(xcb_connection_t* c, xcb_window_t w) {
  std::unique_ptr<xcb_get_geometry_reply_t, FreeReply> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
  return g ? g->root : xcb_window_t{XCB_WINDOW_NONE};
}

// A window manager that runs names a window of its own on the root, and that
// window names itself; a property left behind by one that has gone names a
// window that no longer exists.
// Its check window, or none.
xcb_window_t RunningWindowManager(xcb_connection_t* c, xcb_window_t root, const Atoms& a) {
  const auto check = Property32(c, root, a.supportingWmCheck, XCB_ATOM_WINDOW, 1);
  if (check.size() != 1) return XCB_WINDOW_NONE;
  const auto self = Property32(c, check[0], a.supportingWmCheck, XCB_ATOM_WINDOW, 1);
  return self.size() == 1 && self[0] == check[0] ? check[0] : xcb_window_t{XCB_WINDOW_NONE};
}

bool WindowManagerRuns(xcb_connection_t* c, xcb_window_t root, const Atoms& a) {
  return RunningWindowManager(c, root, a) != XCB_WINDOW_NONE;
}

// The manager, by its check window, that let its first request go unanswered
// (fluxbox lists the request and never answers it): not asked again, so no
// window waits for it a second time. One that has answered once is only slow.
xcb_window_t silentManager = XCB_WINDOW_NONE, answeringManager = XCB_WINDOW_NONE;

bool Supports(xcb_connection_t* c, xcb_window_t root, const Atoms& a, xcb_atom_t feature) {
  for (uint32_t atom : Property32(c, root, a.supported, XCB_ATOM_ATOM, 4096))
    if (atom == feature) return true;
  return false;
}

// _NET_FRAME_EXTENTS is left, right, top, bottom in the server's pixels.
QMargins Logical(const std::vector<uint32_t>& e, const QWindow* window) {
  if (e.size() != 4) return {};
  const double ratio = window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1.0;
  auto l = [ratio](uint32_t v) { return static_cast<int>(std::lround(v / ratio)); };
  return QMargins(l(e[0]), l(e[2]), l(e[1]), l(e[3]));
}

}  // namespace

QMargins FrameBeforeMap(QWindow* window) {
  xcb_connection_t* c = ToolkitX11Connection();
  if (!c || !window) return {};
  const auto w = static_cast<xcb_window_t>(window->winId());
  const Atoms& a = AtomsOf(c);
  const xcb_window_t root = RootOf(c, w);
  if (root == XCB_WINDOW_NONE || a.requestFrameExtents == XCB_ATOM_NONE) return {};
  const xcb_window_t manager = RunningWindowManager(c, root, a);
  if (manager == XCB_WINDOW_NONE || manager == silentManager || !Supports(c, root, a, a.requestFrameExtents)) return {};
  // A frame left from an earlier showing would pass for the answer.
  xcb_delete_property(c, w, a.frameExtents);
  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = w;
  request.type = a.requestFrameExtents;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(c);
  // The toolkit's own thread reads this connection's events, so the answer is
  // looked for as the property, not waited for as an event.
  const QDeadlineTimer deadline(kAnswerWaitMs);
  for (;;) {
    const auto extents = Property32(c, w, a.frameExtents, XCB_ATOM_CARDINAL, 4);
    if (extents.size() == 4) {
      answeringManager = manager;
      return Logical(extents, window);
    }
    if (deadline.hasExpired()) {
      if (manager != answeringManager) silentManager = manager;
      return {};
    }
    QThread::usleep(kPollIntervalUs);
  }
}

namespace {

double RatioOf(const QWindow* window) { return window->devicePixelRatio() > 0 ? window->devicePixelRatio() : 1.0; }

// The frame as the window tree shows it, for a manager that names no extents
// (i3): the client's ancestor that is a child of the root is the manager's
// frame window, its border included, and the frame is what it adds around the
// client. None when the client is a child of the root itself.
std::vector<uint32_t> FrameInTree(xcb_connection_t* c, xcb_window_t w) {
  xcb_window_t top = w;
  xcb_window_t root = XCB_WINDOW_NONE;
  for (int depth = 0; depth < 16; ++depth) {
    std::unique_ptr<xcb_query_tree_reply_t, FreeReply> t(xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr));
    if (!t) return {};
    root = t->root;
    if (t->parent == root || t->parent == XCB_WINDOW_NONE) break;
    top = t->parent;
  }
  if (top == w) return {};
  std::unique_ptr<xcb_get_geometry_reply_t, FreeReply> frame(xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr));
  std::unique_ptr<xcb_get_geometry_reply_t, FreeReply> client(xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
  std::unique_ptr<xcb_translate_coordinates_reply_t, FreeReply> at(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
  if (!frame || !client || !at) return {};
  const int border = frame->border_width;
  const int left = at->dst_x - frame->x, top_ = at->dst_y - frame->y;
  const int right = frame->x + frame->width + 2 * border - (at->dst_x + client->width);
  const int bottom = frame->y + frame->height + 2 * border - (at->dst_y + client->height);
  if (left < 0 || top_ < 0 || right < 0 || bottom < 0) return {};
  return {static_cast<uint32_t>(left), static_cast<uint32_t>(right), static_cast<uint32_t>(top_),
          static_cast<uint32_t>(bottom)};
}

}  // namespace

QMargins CurrentFrame(QWindow* window) {
  xcb_connection_t* c = ToolkitX11Connection();
  if (!c || !window || !window->handle()) return {};
  const auto w = static_cast<xcb_window_t>(window->winId());
  const Atoms& a = AtomsOf(c);
  const auto extents = Property32(c, w, a.frameExtents, XCB_ATOM_CARDINAL, 4);
  if (extents.size() == 4) return Logical(extents, window);
  const xcb_window_t root = RootOf(c, w);
  if (root == XCB_WINDOW_NONE || !WindowManagerRuns(c, root, a)) return {};
  return Logical(FrameInTree(c, w), window);
}

bool WindowManagerRuns(QWindow* window) {
  xcb_connection_t* c = ToolkitX11Connection();
  if (!c || !window || !window->handle()) return false;
  const xcb_window_t root = RootOf(c, static_cast<xcb_window_t>(window->winId()));
  return root != XCB_WINDOW_NONE && WindowManagerRuns(c, root, AtomsOf(c));
}

std::optional<QPoint> ClientOrigin(QWindow* window) {
  xcb_connection_t* c = ToolkitX11Connection();
  if (!c || !window || !window->handle()) return std::nullopt;
  const auto w = static_cast<xcb_window_t>(window->winId());
  const xcb_window_t root = RootOf(c, w);
  if (root == XCB_WINDOW_NONE) return std::nullopt;
  std::unique_ptr<xcb_translate_coordinates_reply_t, FreeReply> at(
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, w, root, 0, 0), nullptr));
  if (!at) return std::nullopt;
  const double ratio = RatioOf(window);
  return QPoint(static_cast<int>(std::lround(at->dst_x / ratio)), static_cast<int>(std::lround(at->dst_y / ratio)));
}

void MoveClient(QWindow* window, QPoint at) {
  xcb_connection_t* c = ToolkitX11Connection();
  if (!c || !window || !window->handle()) return;
  const double ratio = RatioOf(window);
  const uint32_t xy[] = {static_cast<uint32_t>(static_cast<int32_t>(std::lround(at.x() * ratio))),
                         static_cast<uint32_t>(static_cast<int32_t>(std::lround(at.y() * ratio)))};
  xcb_configure_window(c, static_cast<xcb_window_t>(window->winId()), XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, xy);
  xcb_flush(c);
}

namespace {

// Sees the toolkit's X events before the toolkit does, and passes them all on.
class X11Watch : public QAbstractNativeEventFilter {
 public:
  static X11Watch& Get() {
    static X11Watch* watch = [] {
      auto* w = new X11Watch;
      QCoreApplication::instance()->installNativeEventFilter(w);
      return w;
    }();
    return *watch;
  }
  std::function<void(uintptr_t)> destroyed;
  std::map<xcb_window_t, std::function<void()>> frameChanged;
  xcb_atom_t frameExtents = XCB_ATOM_NONE;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    switch (e->response_type & 0x7f) {
      case XCB_DESTROY_NOTIFY: {
        // Heard on the window itself, not as a child of one of ours.
        const auto* d = reinterpret_cast<const xcb_destroy_notify_event_t*>(e);
        if (d->event == d->window && destroyed) destroyed(d->window);
        break;
      }
      case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if (p->atom != frameExtents) break;
        auto it = frameChanged.find(p->window);
        if (it != frameChanged.end()) {
          const auto changed = it->second;  // the call may end the watch
          changed();
        }
        break;
      }
    }
    return false;
  }
};

}  // namespace

void WhenWindowDestroyed(std::function<void(uintptr_t window)> destroyed) {
  if (!ToolkitX11Connection() || !QCoreApplication::instance()) return;
  X11Watch::Get().destroyed = std::move(destroyed);
}

void WhenFrameChanges(uintptr_t window, std::function<void()> changed) {
  xcb_connection_t* c = ToolkitX11Connection();
  if (!c || !QCoreApplication::instance()) return;
  X11Watch& watch = X11Watch::Get();
  watch.frameExtents = AtomsOf(c).frameExtents;
  const auto w = static_cast<xcb_window_t>(window);
  if (changed) watch.frameChanged[w] = std::move(changed);
  else watch.frameChanged.erase(w);
}

void MarkFixedSize(QWindow* window) {
  xcb_connection_t* c = ToolkitX11Connection();
  if (!c || !window) return;
  const auto w = static_cast<xcb_window_t>(window->winId());
  const Atoms& a = AtomsOf(c);
  auto hints = Property32(c, w, a.motifHints, a.motifHints, kMotifHintsLength);
  if (hints.size() != kMotifHintsLength) return;
  // With the "all" bit set, the bits that follow name what is left out.
  auto without = [](uint32_t& set, uint32_t all, uint32_t unwanted) {
    if (set & all) set |= unwanted;
    else set &= ~unwanted;
  };
  if (!(hints[0] & kMotifFunctionsFlag)) {
    hints[0] |= kMotifFunctionsFlag;
    hints[1] = kMotifFunctionAll;
  }
  without(hints[1], kMotifFunctionAll, kMotifFunctionResize | kMotifFunctionMaximize);
  if (hints[0] & kMotifDecorationsFlag) without(hints[2], kMotifDecorAll, kMotifDecorResizeHandle | kMotifDecorMaximize);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, a.motifHints, a.motifHints, 32, kMotifHintsLength, hints.data());
  xcb_flush(c);
}
