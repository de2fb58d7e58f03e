/*
 * Steps through a connection's setup data to one screen.
 */
#include "XScreens_p.h"

const xcb_screen_t* ScreenOf(xcb_connection_t* c, int number) {
  // xcb_connect returns non-null even on failure, hence the error check.
  if (!c || xcb_connection_has_error(c)) return nullptr;
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int i = 0; i < number && it.rem; ++i) xcb_screen_next(&it);
  return it.rem ? it.data : nullptr;
}
