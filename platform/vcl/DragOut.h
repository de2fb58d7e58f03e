// Dragging a colour out of the program, to another program or onto another
// window of this one: a text field takes it as its text, a drawing program
// as the colour itself (application/x-color, the form GTK and Qt programs
// pass colours in).
#pragma once

#include "Controls.h"

struct TDragOutData {
  String Text;   // what a text field takes: "#3C78B4"
  TColor Color;  // what a colour well takes; a plain colour (0x00BBGGRR)
};

// Whether the pointer has gone far enough from where its button went down
// (both in the control's client pixels) for the move to be a drag rather
// than an unsteady click: the desktop's own distance.
bool DragOutDistanceReached(TPoint Press, TPoint Now);

// Carries Data out of Source while the button is held, until the drop or
// Escape, and returns once the drag has ended: true when something took it.
// The pointer shows whether the place under it would.
bool DragOut(TControl* Source, const TDragOutData& Data);
