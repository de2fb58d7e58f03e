// The handful of Win32 calls the program makes: window and device contexts,
// screen pixels, the pointer, mouse capture and cursors.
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

// The pointer's position in the screen's physical pixels (on a scaled
// screen these are not the toolkit's device-independent ones).
BOOL GetCursorPos(TPoint* pt);
// Moves the pointer to a point in physical pixels; the display server keeps
// it on the screen. During a capture GetCursorPos answers the new place at once.
BOOL SetCursorPos(int X, int Y);
// Sends all mouse input to the window until released or captured elsewhere.
HWND SetCapture(HWND wnd);
BOOL ReleaseCapture();
HWND GetCapture();

// The program's own module, where its resources live.
using HINSTANCE = const void*;
extern const HINSTANCE HInstance;
// Loads a cursor resource by name (names match without regard to case); 0 when there is none.
HCURSOR LoadCursorW(HINSTANCE instance, const char16_t* name);
BOOL DestroyCursor(HCURSOR cursor);
// Shows the cursor at once; a handle that is no cursor changes nothing. Returns the previous one.
HCURSOR SetCursor(HCURSOR cursor);
// Whether a handle names a live cursor.
bool IsCursorHandle(HCURSOR cursor);
