// A row of small swatches, one per colour, newest first (the main window's
// recent colours): a click, Enter or Space on one picks its colour; a right
// click or the context-menu key opens the strip's menu for it; a swatch
// dragged out carries its colour to another program. One Tab stop: the
// arrows, Home and End move between the swatches, and the classic focus
// frame stands round the one the keys are on. A screen reader reads the
// swatches as a list, each as "Recent colour 2 of 12, #3C78B4, ≈ steelblue".
#pragma once

#include <vector>

#include "Accessible.h"
#include "Controls.h"

// The swatches' geometry, in client pixels: each kSwatchSide square, a gap
// of kSwatchGap between two, kStripMargin round the row for the focus frame,
// which stands one pixel off its swatch, in the gap.
constexpr int kSwatchSide = 16;   // px
constexpr int kSwatchGap = 2;     // px
constexpr int kStripMargin = 2;   // px
// A strip's width for a number of swatches, and how many a width holds.
constexpr int StripWidthFor(int Count) { return 2 * kStripMargin + Count * kSwatchSide + (Count - 1) * kSwatchGap; }
constexpr int StripHeight() { return 2 * kStripMargin + kSwatchSide; }
int SwatchesIn(int Width);
// Where swatch i stands, and the swatch at a point (-1 between and beyond them).
TRect SwatchRect(int Index);
int SwatchAt(int X, int Y, int Count);

class TColorStrip : public TCustomControl, public TAccessibleItems {
 public:
  explicit TColorStrip(TComponent* AOwner);

  // The colours, newest first; as many show as the width holds. The swatch
  // the keys are on stays where it was, within the colours shown.
  void SetColors(const std::vector<TColor>& Colors);
  const std::vector<TColor>& Colors() const { return colors_; }
  int ShownCount() const;
  // The swatch the keys are on; -1 when none shows.
  int ItemIndex() const { return ShownCount() > 0 ? cursor_ : -1; }
  void SetItemIndex(int Index);
  TColor ItemColor(int Index) const { return colors_.at(static_cast<size_t>(Index)); }
  // What each swatch is called before its number ("Recent colour").
  void SetItemWord(const String& Word) { itemWord_ = Word; }

  // A swatch was picked (clicked, Enter, Space, a screen reader's press):
  // ItemIndex is that swatch.
  TNotifyEvent OnPick;
  // The swatch the menu opens for, by the pointer or the keys; -1 outside a swatch.
  int MenuIndex() const { return menuIndex_; }

  // For screen readers.
  String AccessibleItemsName() const override { return Caption(); }
  int AccessibleItemCount() const override { return ShownCount(); }
  String AccessibleItemName(int Index) const override;
  TRect AccessibleItemRect(int Index) const override;
  int AccessibleSelectedItem() const override { return ItemIndex(); }
  void AccessibleSelectItem(int Index) override;

 protected:
  void Paint() override;
  void Click() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  bool DoContextPopup(TPoint MousePos) override;
  void WndProc(TMessage& Message) override;
  void DoEnter() override { Invalidate(); }
  void DoExit() override { Invalidate(); }

 private:
  void Pick(int Index);
  void MoveCursor(int Index);

  std::vector<TColor> colors_;
  String itemWord_ = u"Colour";
  int cursor_ = 0;
  int pressIndex_ = -1, releaseIndex_ = -1, menuIndex_ = -1;
  TPoint pressAt_{};
};
