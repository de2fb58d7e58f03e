// The hold a pick takes on an X display, taken by `velmora --pick` before
// the toolkit starts: the eyedropper cursor shows as soon as the key that
// started it is let go, and the clicks and keys that come while the toolkit
// starts wait for the pick in order (X11Pick.h goes on with it).
#pragma once

#include <string>

class TX11PickGrab;

// Connects to the X display the toolkit will open and takes the pointer
// with the cursor of that name, and the keyboard, as the pick does once the
// toolkit is up. Platform and Display are the toolkit's -platform and
// -display options, empty when not given. Null where the toolkit will not
// run on X11 (a Wayland session, another platform) or no X display opens:
// the pick then does it all once the toolkit has started. From a grab held
// until the pick takes it over, a termination signal waits for the pick,
// which then cancels.
TX11PickGrab* GrabBeforeToolkit(const char16_t* Cursor, const std::string& Platform, const std::string& Display);

// Gives back what a grab taken before the toolkit holds, for a program
// that ends without starting the pick.
void DropGrab(TX11PickGrab* Grab);
