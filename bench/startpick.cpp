// Starts `velmora --pick` (or any command given) and reports how long it took
// until the pick was ready: the pointer grabbed with the eyedropper cursor
// showing. Seen by X events, not by polling: XFixes tells every change of the
// cursor on the screen (CursorNotify), and at each one a grab of our own is
// tried once; the server's "already grabbed" says that the cursor came with
// another client's grab of the pointer. Then the program is ended by
// SIGTERM. Usage: startpick COMMAND [ARGS...]
// Prints "ready_ms=<ms>"; exits 1 when the pick was not ready in 20 s.
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdio>
#include <cstdlib>

#include "StartTiming.h"

namespace {

// Whether another client holds the pointer: our own grab is refused.
bool PointerHeldElsewhere(xcb_connection_t* c, xcb_window_t root) {
  auto* r = xcb_grab_pointer_reply(
      c, xcb_grab_pointer(c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  const bool held = r && r->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
  if (r && r->status == XCB_GRAB_STATUS_SUCCESS) {
    xcb_ungrab_pointer(c, XCB_CURRENT_TIME);
    xcb_flush(c);
  }
  std::free(r);
  return held;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: startpick COMMAND [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "startpick: no X display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
  if (!xfixes || !xfixes->present) {
    std::fprintf(stderr, "startpick: the X server has no XFixes\n");
    return 2;
  }
  std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
  xcb_xfixes_select_cursor_input(c, root, XCB_XFIXES_CURSOR_NOTIFY_MASK_DISPLAY_CURSOR);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the selection is in place
  const uint8_t cursorNotify = xfixes->first_event + XCB_XFIXES_CURSOR_NOTIFY;

  const double start = NowMs();
  const pid_t pid = StartQuietly(argv + 1);
  double ready = -1;
  while (ready < 0 && NowMs() - start < 20000) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7F) == cursorNotify && ready < 0 && PointerHeldElsewhere(c, root))
        ready = NowMs() - start;
      std::free(e);
    }
    if (ready < 0) {
      pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
      poll(&p, 1, 100);  // wakes on the server's next event; the timeout only bounds the run
    }
  }
  EndProgram(pid);
  xcb_disconnect(c);
  if (ready < 0) {
    std::printf("ready_ms=none\n");
    return 1;
  }
  std::printf("ready_ms=%.1f\n", ready);
  return 0;
}
