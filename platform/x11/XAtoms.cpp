/*
 * Turns names into X atoms by sending a batch of requests, then collecting the replies in the same
 * order.
 */
#include "XAtoms_p.h"

#include <cstdlib>
#include <cstring>
#include <vector>

void InternAtoms(xcb_connection_t* c, const char* const* names, size_t count, xcb_atom_t* out) {
  // Every request goes out before the first answer is waited for.
  std::vector<xcb_intern_atom_cookie_t> cookies(count);
  // The 0 is only_if_exists, so the server creates an atom for a name it does not know yet.
  for (size_t i = 0; i < count; ++i)
    cookies[i] = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
  for (size_t i = 0; i < count; ++i) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, cookies[i], nullptr);
    out[i] = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
  }
}

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  xcb_atom_t atom = XCB_ATOM_NONE;
  InternAtoms(c, &name, 1, &atom);
  return atom;
}
