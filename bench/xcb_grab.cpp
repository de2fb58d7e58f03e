// The floor for `velmora --pick` ready: what any picker must do before the
// user can aim, with no toolkit. It connects to the X server, makes a
// two-colour 32 x 32 cursor from bitmaps (the eyedropper's size and kind),
// takes the pointer with that cursor and the keyboard on the root window, and
// holds them until it is ended (startpick ends it by SIGTERM once it sees
// the grab). Plain xcb and libc: nothing is read from a file.
#include <signal.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 2;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  // A diagonal bar with an outline: two 32 x 32 bitmaps, 4 bytes a row.
  uint8_t source[32 * 4] = {}, mask[32 * 4] = {};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int d = x + y - 31;
      if (d >= -3 && d <= 3) mask[y * 4 + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
      if (d >= -1 && d <= 1) source[y * 4 + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
    }
  xcb_pixmap_t bitmaps[2];
  const uint8_t* bits[2] = {source, mask};
  for (int i = 0; i < 2; ++i) {
    bitmaps[i] = xcb_generate_id(c);
    xcb_create_pixmap(c, 1, bitmaps[i], root, 32, 32);
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, bitmaps[i], 0, nullptr);
    xcb_put_image(c, XCB_IMAGE_FORMAT_XY_BITMAP, bitmaps[i], gc, 32, 32, 0, 0, 0, 1, sizeof source, bits[i]);
    xcb_free_gc(c, gc);
  }
  const xcb_cursor_t cursor = xcb_generate_id(c);
  xcb_create_cursor(c, cursor, bitmaps[0], bitmaps[1], 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, 6, 25);
  const auto pointer = xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_POINTER_MOTION,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor, XCB_CURRENT_TIME);
  const auto keyboard = xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  std::free(xcb_grab_pointer_reply(c, pointer, nullptr));
  std::free(xcb_grab_keyboard_reply(c, keyboard, nullptr));
  pause();  // until a signal ends it; the server lets the grabs go with the connection
  return 0;
}
