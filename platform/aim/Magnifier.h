// Aiming the eyedropper over the live screen: blocks of screen pixels read in
// one request, the mean colour of a square of them, and the magnifier, a
// small window that follows the pointer during a pick and shows the pixels
// around it enlarged. The aim itself (what is read where, the keys, the
// steps) is the one aiming model of AimModel.h; the arithmetic is Aiming.h's.
#pragma once

#include <functional>
#include <memory>

#include "AimModel.h"
#include "Aiming.h"
#include "Classes.h"
#include "Types.h"

// What an eyedropper takes at (X, Y) of the context, by the aim's rule
// (AimSample): the pixel itself for Size 1 (one GetPixel), else the mean of
// the square of side Size around it, read at once; in sRGB, where the
// display's profile converts, with OutOfGamut told.
DWORD GetPixelMean(HDC dc, int X, int Y, int Size, TColorSpace Space = TColorSpace::Display,
                   bool* OutOfGamut = nullptr);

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
  // The values samples report on a display with a colour profile; sRGB
  // unless set. The magnifier's blocks always show the screen's own pixels.
  void SetColorSpace(TColorSpace Space);
  // The last sample lay outside sRGB and was clamped into it.
  bool OutOfGamut() const;
  // The text beside the sample's swatch: what the formatter makes of the
  // sample's channels (an unreadable sample as black, as the channels take
  // it) and its being out of gamut. The layer writes no colour text of its
  // own: with no formatter set the swatch shows alone and the text is empty.
  using TTextFormatter = TAimTextFormatter;
  void SetTextFormatter(TTextFormatter Formatter);
  String Text() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  bool visible_ = false;
};
