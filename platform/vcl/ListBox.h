// A list box: a column of items, one of them the current one, that scrolls
// when they do not fit. One Tab stop; the arrows, Home, End and the page
// keys move through it, and the classic focus frame stands round the
// current item once the keyboard has brought the focus there. An item may
// show a swatch of a colour before its text, and give a screen reader a
// fuller name than the text it shows. The toolkit's own list serves it, so
// a screen reader reads it as a list of items; its caption is its name.
#pragma once

#include <functional>
#include <vector>

#include "Controls.h"
#include "DragOut.h"

struct TListBoxItem {
  String Text;
  TColor Swatch = clNone;  // clNone: no swatch
  String AccessibleName;   // empty: the text
};

class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* AOwner);

  // Replaces the items. The current item stays at its place while there is
  // an item there, else goes to the last one; no event fires.
  void SetItems(const std::vector<TListBoxItem>& Items);
  int Count() const { return static_cast<int>(items_.size()); }
  const TListBoxItem& Items(int i) const { return items_.at(static_cast<size_t>(i)); }
  // The current item, -1 for none; setting it scrolls it into view and fires nothing.
  int ItemIndex() const;
  void SetItemIndex(int i);
  // The item at a point of the control's client area, -1 where there is none.
  int ItemAtPos(TPoint Pos) const;

  // OnClick (the control's) fires when the user makes another item the
  // current one, by the mouse or the keys; OnDblClick on a double click on one.

  // An item dragged out of the list: what it carries, or false when it
  // carries nothing. Unset: the items cannot be dragged.
  std::function<bool(int Index, TDragOutData& Data)> OnDragOutItem;

 protected:
  void TextChanged() override;
  void ColorChanged() override;

 private:
  friend class ListBoxWidget;
  void StartItemDrag();
  std::vector<TListBoxItem> items_;
  bool setting_ = false;  // the program is changing the items: no event
};
