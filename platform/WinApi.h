// The handful of Win32 window and device-context calls the program makes.
#pragma once

#include "Types.h"

// The desktop window: the whole screen, origin at the screen's top-left.
HWND GetDesktopWindow();
// A device context covering the window (for the desktop: the whole screen).
// Each one obtained must be given back with ReleaseDC.
HDC GetWindowDC(HWND wnd);
// Gives a device context back; 1 on success, 0 for one that is not held.
int ReleaseDC(HWND wnd, HDC dc);
// How many device contexts obtained with GetWindowDC are held right now.
int HeldDeviceContexts();
