// The cursor the X server shows right now, as XFixes reports it.
#pragma once

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

// Asks the X server, over a connection opened for this one call, for the current cursor's image
// and hotspot; if connecting or the request fails, the sizes stay 0 and the pixels empty.
struct ShownCursor {
  int width = 0, height = 0, hotX = 0, hotY = 0;
  std::vector<uint32_t> argb;
};
inline ShownCursor ReadShownCursor() {
  ShownCursor out;
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return out;
  // XFixes expects a client to state its version before its other requests; the reply is only
  // waited for and freed.
  std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 4, 0), nullptr));
  if (auto* r = xcb_xfixes_get_cursor_image_reply(c, xcb_xfixes_get_cursor_image(c), nullptr)) {
    out.width = r->width;
    out.height = r->height;
    out.hotX = r->xhot;
    out.hotY = r->yhot;
    const uint32_t* px = xcb_xfixes_get_cursor_image_cursor_image(r);
    out.argb.assign(px, px + r->width * r->height);
    std::free(r);
  }
  xcb_disconnect(c);
  return out;
}

