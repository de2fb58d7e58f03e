// The pointer: its position in physical pixels, moving it, and capturing
// it for one window.
#pragma once

#include "Types.h"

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
