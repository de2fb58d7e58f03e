// Layer-internal: an X server's screen by its number. Plain xcb, so the
// clipboard keeper builds it in too.
#pragma once

#include <xcb/xcb.h>

// Screen `number` of the connection (the number xcb_connect gave for the
// display's name); null when the connection failed or has no such screen.
const xcb_screen_t* ScreenOf(xcb_connection_t* c, int number);
