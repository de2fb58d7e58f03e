// Device contexts over windows and the desktop, and the desktop's pixels,
// which come from the screen reader in use.
#pragma once

#include <memory>

#include "ScreenReader.h"
#include "Types.h"

// The desktop window: the whole screen in physical pixels, origin at the screen's top-left.
HWND GetDesktopWindow();
// A device context covering the window (for the desktop: the whole screen).
// Each one obtained must be given back with ReleaseDC.
HDC GetWindowDC(HWND wnd);
// Gives a device context back; 1 on success, 0 for one that is not held.
int ReleaseDC(HWND wnd, HDC dc);
// How many device contexts obtained with GetWindowDC are held right now.
int HeldDeviceContexts();

// The colour of one pixel, 0x00BBGGRR, or CLR_INVALID where none can be read.
DWORD GetPixel(HDC dc, int x, int y);

// Where the screen's pixels come from (ScreenReader.h). The X11 one reads the
// real screen; tests on a platform without a screen can put one of their own
// in its place.
// Installs a reader; null goes back to the platform's own. Returns the previous one.
std::unique_ptr<IScreenReader> SetScreenReader(std::unique_ptr<IScreenReader> reader);
