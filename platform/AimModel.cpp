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
  pointer_ = aim_ = Pixel;
  seen_ = true;
  Read();
  return true;
}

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

void TAim::End(bool Picked, bool Tell) {
  const DWORD sample = sample_;
  active_ = seen_ = false;
  sample_ = CLR_INVALID;
  view_ = TPixelBlock();
  screen_ = nullptr;
  if (Tell && OnEnd) OnEnd(Picked, sample);
}

void TAim::Read() {
  const int size = std::clamp(size_, 1, kMagnifierSpan);
  DWORD sample = CLR_INVALID;
  if (!magnifier_ && size <= 1) {
    // The common tick: one pixel, nothing else to show.
    if (screen_) sample = screen_->Pixel(aim_.X, aim_.Y);
  } else {
    // The magnifier's whole view (or the averaged square) in one read, the
    // sample taken from it.
    const int half = magnifier_ ? kMagnifierSpan / 2 : size / 2;
    view_.Left = aim_.X - half;
    view_.Top = aim_.Y - half;
    view_.Width = view_.Height = 2 * half + 1;
    view_.Pixels.assign(static_cast<size_t>(view_.Width) * static_cast<size_t>(view_.Height), CLR_INVALID);
    if (screen_) screen_->Block(view_.Left, view_.Top, view_.Width, view_.Height, view_.Pixels.data());
    sample = size <= 1 ? view_.At(aim_.X, aim_.Y) : view_.Mean(aim_.X, aim_.Y, size);
  }
  const bool changed = sample != sample_;
  sample_ = sample;
  if (changed && OnAim) OnAim(sample);
}
