// One aim of the eyedropper, whatever drives it: the main window's drag over
// the live screen, `velmora --pick`'s grab of the X server, or the windows
// over a still image of a Wayland desktop. Each of them only translates its
// input (pointer moves, keys, clicks, a timer) into calls here, and shows
// what the aim holds.
//
// What it does not do: read input devices, move the real pointer, own a
// window or a timer, or draw. The pixels come through an IScreenReader; the
// magnifier's face and window are the layer's (Magnifier_p.h).
#pragma once

#include <functional>
#include <string>

#include "Aiming.h"
#include "ScreenReader.h"
#include "Types.h"

constexpr int kAimTickMs = 55;             // between reads of a live screen while aiming
constexpr int kAimShiftStep = 10;          // physical pixels an arrow moves the aim with Shift; one without
constexpr int kMagnifierGapLogical = 16;   // logical pixels from the hot spot to the magnifier

// The keys an aim answers, whatever the toolkit or the X server calls them.
enum class TAimKey { Other, Left, Right, Up, Down, Pick, Cancel };

// What a key does: the step it moves the aim by, in physical pixels, or a
// pick or a cancel; nothing for any other key.
struct TAimKeyAction {
  int Dx = 0, Dy = 0;
  bool Pick = false, Cancel = false;
  bool Moves() const { return Dx != 0 || Dy != 0; }
};
TAimKeyAction AimKeyAction(TAimKey Key, bool Shift);

// The gap between the hot spot and the magnifier in a screen's pixels, on a
// screen with this many of them per logical pixel; never under 8, so the
// magnifier stays clear of the pointer's own picture at any scale.
int MagnifierGap(double PixelsPerLogical);

// What an aim takes at a pixel: the pixel itself for Size 1, else the mean
// of the Size x Size square around it. With the magnifier the whole
// kMagnifierSpan square it shows is read in one go and the sample taken from
// it; without, one pixel (Size 1) or the averaged square. View gets what was
// read as a block (untouched for a lone pixel), always the display's own
// values. In sRGB, where the screen's profile converts (ColorConversion at
// At), each pixel is converted and the mean taken there, since sRGB is what
// the values are read in; the result is rounded once, and a colour outside
// sRGB is clamped into it and said so in OutOfGamut.
DWORD AimSample(IScreenReader* Screen, TPoint At, int Size, bool Magnifier, TPixelBlock& View,
                TColorSpace Space = TColorSpace::Display, bool* OutOfGamut = nullptr);

// The mean of Count sRGB triples (ToSrgb's floats) as 8-bit channels,
// rounded once (a half up); a channel that rounds outside 0..255 is clamped
// and OutOfGamut set. CLR_INVALID for no triples.
DWORD SrgbMean(const float* Rgb, int Count, bool& OutOfGamut);

// What a pick asks for, from the main window and `--pick` alike.
// The magnifier's text for a sample, and whether it lay outside sRGB.
using TAimTextFormatter = std::function<String(int R, int G, int B, bool OutOfGamut)>;
struct TScreenPickOptions {
  int Average = 1;                   // the side of the square a sample averages: 1, 3 or 5
  bool Magnifier = true;             // whether the magnifier follows the pointer
  TAimTextFormatter MagnifierText;   // the magnifier's text for a sample; none: the swatch alone
  const char16_t* Cursor = nullptr;  // the program's cursor resource the pointer wears; none: the desktop's
  TColorSpace ColorSpace = TColorSpace::Srgb;  // on a display with a profile; a still image is as captured
};

enum class TScreenPickResult {
  spPicked,       // the colour comes with it
  spCancelled,    // the user called the pick off
  spFailed,       // every way failed (a "cancelled" with nothing to call off among them), or an answer was no colour
  spUnavailable,  // nothing here can pick (no display, the pointer held, no portal or screen image)
};

// How a pick ended, from the main window and `--pick` alike.
struct TScreenPickOutcome {
  TScreenPickResult Result = TScreenPickResult::spCancelled;
  TColor Color = clBlack;  // the colour picked
  std::string Problem;     // for spFailed and spUnavailable: what went wrong, one line
  bool OutOfGamut = false; // the colour lay outside sRGB and was clamped into it
};

class TAim {
 public:
  // Starts aiming over Screen. A live screen changes under a pointer that
  // stands still, so each PointerAt reads it again; a still image does not,
  // and the same pixel twice reads nothing. Drops an aim under way unheard.
  void Start(IScreenReader* Screen, int SampleSize, bool Magnifier, bool LiveScreen);
  bool Active() const { return active_; }
  // A live drag reads the screen through a new context at each tick, and the
  // sample size may change in the middle of it.
  void SetScreen(IScreenReader* Screen) { screen_ = Screen; }
  void SetSampleSize(int Size) { size_ = Size; }
  void SetMagnifier(bool On) { magnifier_ = On; }
  // The values a sample reports (AimSample); sRGB unless set.
  void SetColorSpace(TColorSpace Space) { space_ = Space; }

  // The pointer's hot spot is over Pixel: the aim comes back under it and the
  // sample is read there. True when it read (what shows the aim follows);
  // OnAim tells when the sample changed.
  bool PointerAt(TPoint Pixel);
  // Moves the aim by (Dx, Dy), kept inside Bounds (right and bottom edges
  // excluded); the pointer stays where it is. Nothing before the pointer has
  // been seen. True when it read.
  bool Nudge(int Dx, int Dy, const TRect& Bounds);
  // Ends the aim with the aimed sample; nothing before the pointer has been
  // seen (there is nothing aimed at yet). True when it ended.
  bool Pick();
  // Ends the aim with nothing; Tell says whether OnEnd hears of it.
  void Cancel(bool Tell);

  bool Seen() const { return seen_; }
  TPoint Pointer() const { return pointer_; }
  TPoint Aimed() const { return aim_; }
  DWORD Sample() const { return sample_; }  // 0x00BBGGRR, CLR_INVALID where nothing could be read
  bool OutOfGamut() const { return outOfGamut_; }  // the sample lay outside sRGB and was clamped
  int SampleSize() const { return size_; }
  bool Magnifier() const { return magnifier_; }
  // With the magnifier: the kMagnifierSpan square around the aim the sample
  // was taken from.
  const TPixelBlock& View() const { return view_; }

  std::function<void(DWORD Sample)> OnAim;               // the sample (or its being out of gamut) changed
  std::function<void(bool Picked, DWORD Sample)> OnEnd;  // picked, or cancelled with telling

 private:
  void Read();
  void End(bool Picked, bool Tell);

  IScreenReader* screen_ = nullptr;
  int size_ = 1;
  bool magnifier_ = true, live_ = true, active_ = false, seen_ = false;
  TColorSpace space_ = TColorSpace::Srgb;
  TPoint pointer_{}, aim_{};  // screen pixels: under the hot spot, and aimed at
  DWORD sample_ = CLR_INVALID;
  bool outOfGamut_ = false;
  TPixelBlock view_;
};
