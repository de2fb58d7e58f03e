// Drawing, as one header for the code that draws: the canvas with its fonts,
// pens and brushes (Canvas.h), bitmaps (Bitmap.h), the system colours
// (SystemColors.h), the edge and text routines (EdgesAndText.h) and the
// blits (Blits.h), each implemented in the .cpp of its name.
#pragma once

#include "Bitmap.h"
#include "Blits.h"
#include "Canvas.h"
#include "EdgesAndText.h"
#include "SystemColors.h"
