// What an assistive technology (a screen reader, through AT-SPI) is told
// about the controls the layer draws itself: the few things a window has to
// say that its controls cannot (a swatch, a picture that is a table, items a
// control draws), and the changes the program tells of. Each call here costs
// nothing while no assistive technology listens.
#pragma once

#include <functional>
#include <vector>

#include "Controls.h"

// A panel that shows a colour and nothing else: read as an image named by the
// label and what `Describe` says of the colour, its RGB value ("Current
// colour" and "#3C78B4, ≈ steelblue"), told again whenever the colour changes.
void SetAccessibleSwatch(TControl* Control, const String& Label, String (*Describe)(TColor));

// What an assistive technology's press does to a control that has a way of
// its own to be started from the keyboard, in place of a click (the
// eyedropper, whose click is the start of a drag): it runs once the caller
// has its answer.
void SetAccessiblePress(TControl* Control, std::function<void()> Press);

// A picture of a table (the named-colour chart): its text, row by row, read
// in the picture's place. Made only when an assistive technology asks.
struct TAccessibleTable {
  String Name;
  std::vector<String> Headers;            // one per column
  std::vector<std::vector<String>> Rows;  // each with one text per column
  // Where the cells lie on the picture, in client pixels: column c spans
  // [ColumnEdges[c], ColumnEdges[c + 1]), row r [RowEdges[r], RowEdges[r + 1]),
  // the headers [HeaderTop, RowEdges[0]).
  std::vector<int> ColumnEdges;
  std::vector<int> RowEdges;
  int HeaderTop = 0;
};
void SetAccessibleTable(TControl* Control, TAccessibleTable (*Make)());

// A control that draws items of its own (the hexagon panel's cells) lists
// them through this, with a value it shows beside them where it has one (the
// blackness bar). The layer asks only while an assistive technology listens.
class TAccessibleItems {
 public:
  virtual ~TAccessibleItems() = default;
  virtual String AccessibleItemsName() const = 0;
  virtual int AccessibleItemCount() const = 0;
  virtual String AccessibleItemName(int Index) const = 0;
  virtual TRect AccessibleItemRect(int Index) const = 0;  // client pixels
  virtual int AccessibleSelectedItem() const = 0;         // -1: none
  virtual void AccessibleSelectItem(int Index) = 0;

  struct TValuePart {
    String Name;
    int Value = 0, Min = 0, Max = 0, Step = 1;
    TRect Rect;  // client pixels
  };
  // False when the control shows no value beside its items.
  virtual bool AccessibleValuePart(TValuePart& Part) const {
    (void)Part;
    return false;
  }
  virtual void AccessibleSetValue(int Value) { (void)Value; }
};

// Changes a listening assistive technology is told of.
// The control's value (a track bar's position, a spin button's number, the
// value shown beside a control's items) has changed.
void AccessibleValueChanged(TControl* Control);
void AccessibleNameChanged(TControl* Control);
// Another item of a control that lists its items is selected (or the same
// one again): it is told as selected and, while the control has the focus,
// as focused, which is what a screen reader follows.
void AccessibleSelectionChanged(TControl* Control);
