// One aim of the eyedropper: its keys, its pointer and aimed pixel, and the
// sample read there.
#include "AimModel.h"

#include <algorithm>
#include <cmath>

TAimKeyAction AimKeyAction(TAimKey Key, bool Shift) {
  const int step = Shift ? kAimShiftStep : 1;
  TAimKeyAction a;
  switch (Key) {
    case TAimKey::Left: a.Dx = -step; break;
    case TAimKey::Right: a.Dx = step; break;
    case TAimKey::Up: a.Dy = -step; break;
    case TAimKey::Down: a.Dy = step; break;
    case TAimKey::Pick: a.Pick = true; break;
    case TAimKey::Cancel: a.Cancel = true; break;
    case TAimKey::Other: break;
  }
  return a;
}

int MagnifierGap(double PixelsPerLogical) {
  return std::max(8, static_cast<int>(std::lround(kMagnifierGapLogical * PixelsPerLogical)));
}

namespace {

// Pixels converted to sRGB and their mean taken there; CLR_INVALID for none.
DWORD ConvertedMean(IColorConversion& Conversion, const DWORD* Pixels, int Count, bool* OutOfGamut) {
  // The buffer below has room for kMagnifierSpan squared pixels at three floats each, so Count
  // must not exceed that.
  if (Count <= 0) return CLR_INVALID;
  float rgb[3 * kMagnifierSpan * kMagnifierSpan];
  Conversion.ToSrgb(Pixels, Count, rgb);
  bool clamped = false;
  const DWORD c = SrgbMean(rgb, Count, clamped);
  if (OutOfGamut) *OutOfGamut = clamped;
  return c;
}

}  // namespace

DWORD SrgbMean(const float* Rgb, int Count, bool& OutOfGamut) {
  OutOfGamut = false;
  if (Count <= 0) return CLR_INVALID;
  int channel[3];
  for (int k = 0; k < 3; ++k) {
    double sum = 0;
    for (int i = 0; i < Count; ++i) sum += Rgb[3 * i + k];
    const double v = std::floor(sum / Count * 255.0 + 0.5);
    // Also a NaN a broken conversion could give lands here, as black.
    if (!(v >= 0.0 && v <= 255.0)) OutOfGamut = true;
    channel[k] = v > 255.0 ? 255 : v >= 0.0 ? static_cast<int>(v) : 0;
  }
  return static_cast<DWORD>(RGB(channel[0], channel[1], channel[2]));
}

DWORD AimSample(IScreenReader* Screen, TPoint At, int Size, bool Magnifier, TPixelBlock& View, TColorSpace Space,
                bool* OutOfGamut) {
  if (OutOfGamut) *OutOfGamut = false;
  const int size = std::clamp(Size, 1, kMagnifierSpan);
  // Display values ask nothing more of the screen than they always did.
  IColorConversion* conversion =
      Screen && Space == TColorSpace::Srgb ? Screen->ColorConversion(At.X, At.Y) : nullptr;
  // The common tick: one pixel, nothing else to show.
  if (!Magnifier && size <= 1) {
    // This path leaves View untouched.
    const DWORD pixel = Screen ? Screen->Pixel(At.X, At.Y) : CLR_INVALID;
    if (!conversion || pixel == CLR_INVALID) return pixel;
    return ConvertedMean(*conversion, &pixel, 1, OutOfGamut);
  }
  // Half a side, rounded down, so the block always has a centre pixel: a Size of 2 gives half 1
  // and a 3 by 3 square.
  const int half = Magnifier ? kMagnifierSpan / 2 : size / 2;
  View.Left = At.X - half;
  View.Top = At.Y - half;
  View.Width = View.Height = 2 * half + 1;
  // Filled first, so that without a screen every pixel reads as having no colour.
  View.Pixels.assign(static_cast<size_t>(View.Width) * static_cast<size_t>(View.Height), CLR_INVALID);
  if (Screen) Screen->Block(View.Left, View.Top, View.Width, View.Height, View.Pixels.data());
  if (!conversion) return size <= 1 ? View.At(At.X, At.Y) : View.Mean(At.X, At.Y, size);
  // The square's pixels that hold a colour, as TPixelBlock::Mean counts them.
  DWORD pixels[kMagnifierSpan * kMagnifierSpan];
  int count = 0;
  for (int y = At.Y - size / 2; y <= At.Y + size / 2; ++y)
    for (int x = At.X - size / 2; x <= At.X + size / 2; ++x)
      if (const DWORD p = View.At(x, y); p != CLR_INVALID) pixels[count++] = p;
  return ConvertedMean(*conversion, pixels, count, OutOfGamut);
}

// Reads nothing yet: until the first PointerAt sets seen_, Nudge and Pick refuse. The screen is
// borrowed and must outlive the aim, which drops it in End.
void TAim::Start(IScreenReader* Screen, int SampleSize, bool Magnifier, bool LiveScreen) {
  screen_ = Screen;
  size_ = SampleSize;
  magnifier_ = Magnifier;
  live_ = LiveScreen;
  active_ = true;
  seen_ = false;
  sample_ = CLR_INVALID;
  outOfGamut_ = false;
  view_ = TPixelBlock();
}

// The comparison is with pointer_, not aim_, so on a still image a repeated report of the same
// pixel does not undo a Nudge. On a live screen each report reads again and brings the aim back to
// the pointer.
bool TAim::PointerAt(TPoint Pixel) {
  if (!active_) return false;
  // The same pixel of a still image: nothing to read or show.
  if (!live_ && seen_ && Pixel.X == pointer_.X && Pixel.Y == pointer_.Y) return false;
  pointer_ = aim_ = Pixel;
  seen_ = true;
  Read();
  return true;
}

// Moves aim_ and leaves pointer_ alone. Right and Bottom are exclusive: with Left 0 and Right 100,
// a step of 10 from 95 stops at 99. The inner max keeps the clamp's limits in order when Bounds is
// empty.
bool TAim::Nudge(int Dx, int Dy, const TRect& Bounds) {
  if (!active_ || !seen_) return false;
  aim_ = Point(std::clamp(aim_.X + Dx, Bounds.Left, std::max(Bounds.Left, Bounds.Right - 1)),
               std::clamp(aim_.Y + Dy, Bounds.Top, std::max(Bounds.Top, Bounds.Bottom - 1)));
  Read();
  return true;
}

bool TAim::Pick() {
  if (!active_ || !seen_) return false;
  End(true, true);
  return true;
}

void TAim::Cancel(bool Tell) {
  if (active_) End(false, Tell);
}

// The sample is copied before the reset clears it, and OnEnd runs last, so a handler that calls
// Start does not have its new aim wiped.
void TAim::End(bool Picked, bool Tell) {
  const DWORD sample = sample_;
  active_ = seen_ = false;
  sample_ = CLR_INVALID;
  outOfGamut_ = false;
  view_ = TPixelBlock();
  screen_ = nullptr;
  if (Tell && OnEnd) OnEnd(Picked, sample);
}

// OnAim fires only when the colour or the gamut flag changes, although view_ may have changed
// without it; the true from PointerAt or Nudge covers that case. A first read of CLR_INVALID
// equals the value set by Start and stays silent.
void TAim::Read() {
  bool outOfGamut = false;
  const DWORD sample = AimSample(screen_, aim_, size_, magnifier_, view_, space_, &outOfGamut);
  const bool changed = sample != sample_ || outOfGamut != outOfGamut_;
  sample_ = sample;
  outOfGamut_ = outOfGamut;
  if (changed && OnAim) OnAim(sample);
}
