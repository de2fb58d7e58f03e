// Layer-internal: what a window has said about a control, the label that
// names it, and a listener in the process for the tests (the factory itself:
// AccessibleFactory_p.h).
#pragma once

#include <QAccessible>
#include <QString>
#include <functional>

#include "Accessible.h"

// What a window has said about one of its controls; made on the first word.
struct TAccessibleExtras {
  bool Swatch = false;
  String SwatchLabel;
  String (*DescribeSwatch)(TColor) = nullptr;
  TAccessibleTable (*MakeTable)() = nullptr;
  std::function<void()> Press;
};

// Whether anything listens: an assistive technology, or a listener in the process.
bool AccessibilityListening();
// A listener in the process hears every event the layer raises, as an
// assistive technology would; the widget tests listen so, as their offscreen
// platform has no assistive technology to turn the toolkit's own on. Null
// stops listening.
void ListenToAccessibility(std::function<void(QAccessibleEvent*)> Listener);

// The name an assistive technology reads for a control, and the label that
// gives it, if one does: the nearest label to the control's left on its row
// in the same parent, names an edit or a track bar.
class TLabel;
TLabel* LabelOf(const TControl* Control);

// A control has just taken the focus: a control that lists items hands it
// on to its selected item.
void AccessibleFocusEntered(TControl* Control);
