// The system colours, from the desktop's palette.
#pragma once

#include "Types.h"

// Resolves a system colour (top bit set) to the desktop theme's colour;
// plain colours pass unchanged.
TColor ColorToRGB(TColor c);
// The theme's colour for a COLOR_* index; 0 for an index with no colour.
DWORD GetSysColor(int index);
