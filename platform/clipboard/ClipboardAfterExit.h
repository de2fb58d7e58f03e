// The copy that outlives the program: what it put on the clipboard, handed
// on at exit.
#pragma once

// A program's clipboard text on X11 lives in the program. At exit, hand what
// this program put there to the clipboard manager when one runs and takes it
// within a bound of our own, and otherwise to a small keeper process that
// serves it until another program takes the clipboard; the primary selection
// is let go. On a Wayland session, natively or through XWayland, wl-copy
// takes it over instead. Never waits long for any. False when there was a
// text to hand on and nothing took it (one line on standard error says so).
bool KeepClipboardAfterExit();
