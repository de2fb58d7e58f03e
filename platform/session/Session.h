// What kind of desktop session the program runs in.
#pragma once

#include <initializer_list>

// Whether the desktop is a Wayland session, whether the program shows its
// windows natively there or through XWayland: no program may read the
// screen's pixels, and the compositor keeps no copy of a program's clipboard
// once the program has gone.
bool WaylandSession();

// Whether the desktop the session names (XDG_CURRENT_DESKTOP, a list split
// at colons) is one of these, by name without regard to case.
bool DesktopIs(std::initializer_list<const char*> Names);
