// Layer-internal: X atoms by name. Plain xcb, so the clipboard keeper builds
// it in too.
#pragma once

#include <xcb/xcb.h>

#include <cstddef>

// Interns `count` names in one round trip: out[i] is the atom of names[i], or
// XCB_ATOM_NONE where the server gave no answer.
void InternAtoms(xcb_connection_t* c, const char* const* names, size_t count, xcb_atom_t* out);
// The atom of one name, or XCB_ATOM_NONE.
xcb_atom_t InternAtom(xcb_connection_t* c, const char* name);
