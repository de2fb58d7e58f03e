// Cursors: the program's cursor resources loaded by name, and the one
// cursor shown over every window.
#pragma once

#include "Types.h"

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
