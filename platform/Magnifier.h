// Aiming the eyedropper: blocks of screen pixels read in one request, the
// mean colour of a square of them, and the magnifier, a small window that
// follows the pointer during a pick and shows the pixels around it enlarged.
// Screen positions are the display server's physical pixels, as GetCursorPos
// answers them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Classes.h"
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

// Reads Width x Height pixels from (Left, Top) of the context with one request.
void GetPixelBlock(HDC dc, int Left, int Top, int Width, int Height, TPixelBlock& Block);
// What an eyedropper takes at (X, Y): the pixel itself for Size 1 (one
// GetPixel), else the mean of the square of side Size around it, read at once.
DWORD GetPixelMean(HDC dc, int X, int Y, int Size);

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

// The window that shows a pick. Show makes it part of the ticks that follow:
// each Sample reads the whole square it shows in one request, takes the
// sample from it and shows both beside the pointer; the window appears with
// the first of them. Hidden, a Sample reads only what it takes.
class TMagnifier : public TComponent {
 public:
  explicit TMagnifier(TComponent* AOwner);
  ~TMagnifier() override;

  void Show();
  void Hide();
  bool Visible() const { return visible_; }
  // Whether the window, where it stands now, covers any pixel of the square
  // of side Size centred on (X, Y).
  bool Covers(int X, int Y, int Size) const;

  // The colour the eyedropper takes at the hot spot (X, Y): the pixel itself
  // for Size 1, else the mean of the Size x Size square around it (see
  // GetPixelMean); CLR_INVALID when nothing could be read.
  DWORD Sample(HDC dc, int X, int Y, int Size);
  // The text beside the sample's swatch: what the formatter makes of the
  // sample's channels (an unreadable sample as black, as the channels take
  // it). The layer writes no colour text of its own: with no formatter set
  // the swatch shows alone and the text is empty.
  using TTextFormatter = std::function<String(int R, int G, int B)>;
  void SetTextFormatter(TTextFormatter Formatter);
  String Text() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  bool visible_ = false;
};
