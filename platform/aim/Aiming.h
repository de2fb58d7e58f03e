// The arithmetic of aiming the eyedropper, plain C++: blocks of screen pixels
// and the mean colour of a square of them, the magnifier's blocks at a
// scale, and where it goes beside a hot spot. Screen positions are the
// display server's physical pixels, as GetCursorPos answers them.
#pragma once

#include <vector>

#include "Types.h"

// A rectangle of pixels, row by row from its top-left corner (Left, Top);
// CLR_INVALID where a pixel could not be read (off the screen).
struct TPixelBlock {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<DWORD> Pixels;

  // The pixel at a screen position; CLR_INVALID outside the block.
  DWORD At(int X, int Y) const;
  // Each channel's mean over the pixels of the square of side Size centred on
  // (X, Y) that hold a colour, rounded to the nearest whole number (a half
  // up); CLR_INVALID when none does. An even Size counts as the next odd one.
  DWORD Mean(int X, int Y, int Size) const;
};

// The magnifier's window, in device pixels of a screen at the given scale.
struct TMagnifierLayout {
  int Block;           // the side of one screen pixel's block
  int Border;          // the frame around the blocks
  int GridLeft, GridTop;
  int Ring;            // the width of each of the two rings around the centre block
  int TextTop, TextHeight;
  int Width, Height;   // the whole window
};
constexpr int kMagnifierSpan = 11;  // screen pixels across and down; odd, so one is the centre
TMagnifierLayout MagnifierLayout(double Scale);

// Where the magnifier goes for a hot spot: Gap pixels right of and below it,
// or on the other side of it on an axis where the window would leave the
// screen's rectangle, so it never covers the hot spot or the pixels it shows.
// All in physical pixels; the result is the window's rectangle.
TRect MagnifierBounds(TPoint HotSpot, int Width, int Height, const TRect& ScreenRect, int Gap);
