// One aim of the eyedropper: its keys, its pointer and aimed pixel, and the
// sample read there.
#include "AimModel.h"

#include <algorithm>
#include <cmath>

// Screen y grows downwards, so Up is the negative step. A key with no part in aiming gives an
// action with nothing set here.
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

// Without the magnifier, a size of 5 at (100, 50) gives half 2, so the block starts at (98, 48)
// and is 5 by 5. The one-pixel path returns early and leaves View as it was.
DWORD AimSample(IScreenReader* Screen, TPoint At, int Size, bool Magnifier, TPixelBlock& View) {
  const int size = std::clamp(Size, 1, kMagnifierSpan);
  // The common tick: one pixel, nothing else to show.
  if (!Magnifier && size <= 1) return Screen ? Screen->Pixel(At.X, At.Y) : CLR_INVALID;
  const int half = Magnifier ? kMagnifierSpan / 2 : size / 2;
  View.Left = At.X - half;
  View.Top = At.Y - half;
  View.Width = View.Height = 2 * half + 1;
  // Filled as invalid first, so without a reader the block holds no stale pixels.
  View.Pixels.assign(static_cast<size_t>(View.Width) * static_cast<size_t>(View.Height), CLR_INVALID);
  if (Screen) Screen->Block(View.Left, View.Top, View.Width, View.Height, View.Pixels.data());
  return size <= 1 ? View.At(At.X, At.Y) : View.Mean(At.X, At.Y, size);
}

void TAim::Start(IScreenReader* Screen, int SampleSize, bool Magnifier, bool LiveScreen) {
  screen_ = Screen;
  size_ = SampleSize;
  magnifier_ = Magnifier;
  live_ = LiveScreen;
  active_ = true;
  seen_ = false;
  sample_ = CLR_INVALID;
  view_ = TPixelBlock();
}

bool TAim::PointerAt(TPoint Pixel) {
  if (!active_) return false;
  // The same pixel of a still image: nothing to read or show.
  if (!live_ && seen_ && Pixel.X == pointer_.X && Pixel.Y == pointer_.Y) return false;
  // A nudge moves aim_ but not pointer_, so on a still image a repeated report of the same pointer
  // pixel does not undo it.
  pointer_ = aim_ = Pixel;
  seen_ = true;
  Read();
  return true;
}

bool TAim::Nudge(int Dx, int Dy, const TRect& Bounds) {
  if (!active_ || !seen_) return false;
  // Right and Bottom are exclusive: with Bounds from 0 to 1920, the last x is 1919. The inner max
  // keeps clamp's limits in order when Bounds is empty.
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

void TAim::End(bool Picked, bool Tell) {
  // Copied before the reset, because OnEnd is called last, when the aim is already over and a
  // handler may start another.
  const DWORD sample = sample_;
  active_ = seen_ = false;
  sample_ = CLR_INVALID;
  view_ = TPixelBlock();
  screen_ = nullptr;
  if (Tell && OnEnd) OnEnd(Picked, sample);
}

void TAim::Read() {
  const DWORD sample = AimSample(screen_, aim_, size_, magnifier_, view_);
  const bool changed = sample != sample_;
  sample_ = sample;
  if (changed && OnAim) OnAim(sample);
}
