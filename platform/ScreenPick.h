// Picking one colour from the whole screen with no window of the program's
// own: the pointer and the keyboard are taken for the pick, the eyedropper
// cursor shows at once, the magnifier follows the pointer, the arrow keys
// nudge it, a left click (or Enter) picks, Escape or a right click cancels.
#pragma once

#include <string>

#include "Magnifier.h"
#include "Types.h"

enum class TScreenPickEnd { Picked, Cancelled, Unavailable };

struct TScreenPickOptions {
  int Average = 1;        // the side of the square a sample averages: 1, 3 or 5
  bool Magnifier = true;  // whether the magnifier follows the pointer
  TMagnifier::TTextFormatter MagnifierText;
  const char16_t* Cursor = nullptr;  // the program's cursor resource the pointer wears; none: the desktop's
};

struct TScreenPickOutcome {
  TScreenPickEnd End = TScreenPickEnd::Cancelled;
  TColor Color = clBlack;  // the colour picked
  std::string Problem;     // for Unavailable: what is missing, one line
};

// The pick on the X server the toolkit is connected to. Grabs are released
// on every way out: the pick's end, a termination signal (which cancels it),
// and a crash signal, where the connection to the server is shut at once so
// the server drops them (then the signal takes its course).
TScreenPickOutcome PickFromX11Screen(const TScreenPickOptions& Options);
