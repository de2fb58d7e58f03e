// Picking one colour from the whole screen with no window of the program's
// own: the pointer and the keyboard are taken for the pick, the eyedropper
// cursor shows at once, the magnifier follows the pointer, the aiming keys
// of AimModel.h nudge it (the real pointer moves), a left click (or Enter)
// picks, Escape or a right click cancels.
#pragma once

#include <string>

#include "AimModel.h"
#include "Types.h"
#include "X11PickGrab.h"

// The pick on the X server the toolkit is connected to, its grabs held on a
// connection of their own. Grabs are released on every way out: the pick's
// end, a termination signal (which cancels it), and a crash signal, where
// the connection to the server is shut at once so the server drops them
// (then the signal takes its course). Early: the grab `velmora --pick` took
// before the toolkit started (X11PickGrab.h), which the pick takes over and
// goes on with; without one the pick grabs now.
// Its options and outcome are the main window's pick's too (AimModel.h).
TScreenPickOutcome PickFromX11Screen(const TScreenPickOptions& Options, TX11PickGrab* Early = nullptr);
