// What kind of desktop session the program runs in.
#pragma once

// Whether the desktop is a Wayland session, whether the program shows its
// windows natively there or through XWayland: no program may read the
// screen's pixels, and the compositor keeps no copy of a program's clipboard
// once the program has gone.
bool WaylandSession();
