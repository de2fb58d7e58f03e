// Layer-internal parts of the Win32 calls.
#pragma once

#include <QCursor>
#include <functional>
#include <memory>

#include "WinApi.h"

IScreenReader& CurrentScreenReader();
// The X11 screen's reader, or null when the program does not run on X11.
std::unique_ptr<IScreenReader> MakeX11ScreenReader();

// Called once when the mouse capture next goes away, by release or by a capture elsewhere.
void OnCaptureLost(std::function<void()> listener);

HCURSOR RegisterCursor(const QCursor& c);
const QCursor* CursorOf(HCURSOR h);
// Hands the cursor back to the window under the pointer.
void RestoreWindowCursors();
