/*
 * Shows colours as a row of swatches and turns clicks, keys and screen-reader presses into picks.
 * Drawing, hit tests, hints, the menu and the accessible rectangles share one geometry, so what is
 * seen and what is hit agree; colours beyond the width are kept but not drawn. A press is
 * remembered, then becomes either a drag, which clears it, or a click if the release lands on the
 * same swatch. Picks go through one method, which moves the cursor before it calls the handler.
 */
#include "ColorStrip.h"

#include <algorithm>
#include <string>

#include "ColorNames.h"
#include "ColorText.h"
#include "DragOut.h"
#include "Menus.h"

namespace {
constexpr TColor kSwatchEdge = 0x808080;  // (128, 128, 128): 3.5:1 on the window's grey, so a pale swatch shows its bounds
constexpr int kStep = kSwatchSide + kSwatchGap;
constexpr int kHintTimeout = 5000;  // ms a swatch's hint stays up

// Widens byte by byte, so it suits ASCII only: a multi-byte UTF-8 character would come out as
// several.
String Ascii(const std::string& s) { return String(s.begin(), s.end()); }
}  // namespace

// The last swatch needs no gap after it, so one gap is added before dividing: width 218 gives 216
// / 18 = 12, and 217 gives 11.
int SwatchesIn(int Width) { return std::max(0, (Width - 2 * kStripMargin + kSwatchGap) / kStep); }

TRect SwatchRect(int Index) {
  const int left = kStripMargin + Index * kStep;
  return Rect(left, kStripMargin, left + kSwatchSide, kStripMargin + kSwatchSide);
}

int SwatchAt(int X, int Y, int Count) {
  // The left margin needs its own test: X = 1 would divide to 0, as integer division truncates
  // towards zero, and pass for swatch 0.
  if (Y < kStripMargin || Y >= kStripMargin + kSwatchSide || X < kStripMargin) return -1;
  const int i = (X - kStripMargin) / kStep;
  // X = 18 leaves remainder 16, which is in the gap; X = 20 gives index 1, remainder 0, the first
  // pixel of the second swatch.
  if (i >= Count || (X - kStripMargin) % kStep >= kSwatchSide) return -1;
  return i;
}

TColorStrip::TColorStrip(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetShowHint(true);
  SetBounds(0, 0, StripWidthFor(12), StripHeight());
}

int TColorStrip::ShownCount() const {
  return std::min(static_cast<int>(colors_.size()), SwatchesIn(Width()));
}

void TColorStrip::SetColors(const std::vector<TColor>& Colors) {
  if (Colors == colors_) return;
  colors_ = Colors;
  // The inner max keeps the upper bound at 0 for an empty strip, as std::clamp is undefined when
  // it is below the lower one.
  cursor_ = std::clamp(cursor_, 0, std::max(0, ShownCount() - 1));
  Invalidate();
  // What each swatch is called has changed with its neighbours.
  AccessibleNameChanged(this);
  AccessibleSelectionChanged(this);
}

// Moves the cursor without calling OnPick; an index outside the shown swatches is ignored.
void TColorStrip::SetItemIndex(int Index) {
  if (Index < 0 || Index >= ShownCount()) return;
  MoveCursor(Index);
}

// Checks no range itself, so callers must.
void TColorStrip::MoveCursor(int Index) {
  if (Index == cursor_) return;
  cursor_ = Index;
  Invalidate();
  AccessibleSelectionChanged(this);
}

void TColorStrip::Pick(int Index) {
  if (Index < 0 || Index >= ShownCount()) return;
  // Moved first, so that the handler finds the picked swatch in ItemIndex. Picking the current
  // swatch again moves nothing but still calls OnPick.
  MoveCursor(Index);
  if (OnPick) OnPick(this);
}

// ---- drawing -----------------------------------------------------------------------

// The parent's background, each swatch inside a grey edge, and the focus
// frame one pixel outside the swatch the keys are on.
void TColorStrip::Paint() {
  TCanvas* c = Canvas();
  c->Brush.Style = TBrushStyle::bsSolid;
  c->Brush.Color = EffectiveBackground();
  c->FillRect(ClientRect());
  const int n = ShownCount();
  for (int i = 0; i < n; ++i) {
    const TRect r = SwatchRect(i);
    c->Brush.Color = kSwatchEdge;
    c->FillRect(r);
    c->Brush.Color = colors_[static_cast<size_t>(i)];
    c->FillRect(Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1));
  }
  if (n > 0 && ShowsFocus()) {
    const TRect r = SwatchRect(cursor_);
    // For swatch 0 the frame spans x from 0 to 20, its right line on pixel 19, just before swatch
    // 1 starts at 20.
    c->DrawFocusRect(Rect(r.Left - kSwatchGap, r.Top - kSwatchGap, r.Right + kSwatchGap, r.Bottom + kSwatchGap));
  }
}

// ---- input ---------------------------------------------------------------------------

void TColorStrip::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  const int at = SwatchAt(X, Y, ShownCount());
  // Another button, or a press in a gap, leaves -1, so neither a drag nor a pick can follow from
  // it.
  pressIndex_ = Button == TMouseButton::mbLeft ? at : -1;
  pressAt_ = Point(X, Y);
}

void TColorStrip::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (pressIndex_ < 0 || !(Shift & ssLeft) || !DragOutDistanceReached(pressAt_, Point(X, Y))) return;
  const int i = pressIndex_;
  pressIndex_ = -1;  // a drag, not a click
  const TColor c = colors_[static_cast<size_t>(i)];
  const auto v = static_cast<DWORD>(c);
  DragOut(this, TDragOutData{HtmlText(GetRValue(v), GetGValue(v), GetBValue(v)), c});
}

void TColorStrip::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  // Click compares this with pressIndex_, so it must be set before Click runs.
  releaseIndex_ = Button == TMouseButton::mbLeft ? SwatchAt(X, Y, ShownCount()) : -1;
}

// A click picks the swatch the button went down and came up on.
void TColorStrip::Click() {
  const int i = pressIndex_;
  pressIndex_ = -1;
  if (i >= 0 && i == releaseIndex_) Pick(i);
  TCustomControl::Click();
}

void TColorStrip::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const int n = ShownCount();
  if (n == 0 || (Shift & (ssCtrl | ssAlt))) return;
  switch (Key) {
    case VK_LEFT: case VK_UP: MoveCursor(std::max(0, cursor_ - 1)); break;
    case VK_RIGHT: case VK_DOWN: MoveCursor(std::min(n - 1, cursor_ + 1)); break;
    case VK_HOME: MoveCursor(0); break;
    case VK_END: MoveCursor(n - 1); break;
    case VK_RETURN: case VK_SPACE: Pick(cursor_); break;
    default: return;
  }
  // Marks the key as used, even when the cursor was already at the end and stayed there; other
  // keys return above with Key untouched.
  Key = 0;
}

// The arrows move between the swatches, and Enter picks one ahead of any default button.
void TColorStrip::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETDLGCODE:
      // WParam holds the key being asked about. All keys are claimed for Enter alone, which leaves
      // Tab and Escape to the window around.
      Message.Result = DLGC_WANTARROWS | (Message.WParam == VK_RETURN ? DLGC_WANTALLKEYS : 0);
      return;
    case CM_HINTSHOW: {
      Message.Result = 0;
      THintInfo* info = HintInfoOf(Message);
      if (!info) return;
      const int i = SwatchAt(info->CursorPos.X, info->CursorPos.Y, ShownCount());
      if (i < 0) {
        Message.Result = 1;  // no hint between the swatches
        return;
      }
      info->HintStr = SwatchText(colors_[static_cast<size_t>(i)]);
      // The hint holds only within this rectangle, so moving to the next swatch asks for new text.
      info->CursorRect = SwatchRect(i);
      info->HideTimeout = kHintTimeout;
      return;
    }
    default:
      TCustomControl::WndProc(Message);
  }
}

// The menu is for the swatch under the pointer, or the one the keys are on,
// and opens beside it; none opens between the swatches.
bool TColorStrip::DoContextPopup(TPoint MousePos) {
  // (-1, -1) is how a context menu asked for by the keyboard arrives, as it has no pointer
  // position.
  const bool fromKey = MousePos.X == -1 && MousePos.Y == -1;
  menuIndex_ = fromKey ? ItemIndex() : SwatchAt(MousePos.X, MousePos.Y, ShownCount());
  // True counts as handled, so no menu opens.
  if (menuIndex_ < 0) return true;
  MoveCursor(menuIndex_);
  if (!fromKey || !PopupMenu()) return TCustomControl::DoContextPopup(MousePos);
  bool handled = false;
  // This path bypasses the base method, so it calls the event itself and lets a handler stop the
  // menu.
  if (OnContextPopup) OnContextPopup(this, MousePos, handled);
  if (handled) return true;
  const TRect r = SwatchRect(menuIndex_);
  // Below the middle of the swatch: for swatch 1, client point (28, 18).
  const TPoint at = ClientToScreen(Point(r.Left + kSwatchSide / 2, r.Bottom));
  PopupMenu()->Popup(at.X, at.Y);
  return true;
}

// ---- screen readers ------------------------------------------------------------------

String TColorStrip::AccessibleItemName(int Index) const {
  if (Index < 0 || Index >= ShownCount()) return {};
  return itemWord_ + u" " + Ascii(std::to_string(Index + 1)) + u" of " + Ascii(std::to_string(ShownCount())) + u", " +
         SwatchText(colors_[static_cast<size_t>(Index)]);
}

TRect TColorStrip::AccessibleItemRect(int Index) const {
  return Index >= 0 && Index < ShownCount() ? SwatchRect(Index) : TRect{};
}

// A full pick, not just a cursor move: OnPick is called, and an index out of range is ignored.
void TColorStrip::AccessibleSelectItem(int Index) { Pick(Index); }
