// Layer-internal: what a drag out of the program carries, and a way for the
// tests to see a drag start without running the toolkit's drag loop, which
// waits for a real pointer.
#pragma once

#include <QMimeData>
#include <functional>
#include <memory>

#include "DragOut.h"

// text/plain (the text) and application/x-color (the colour, which the
// toolkit hands to other programs as four 16-bit channels, red, green,
// blue and alpha, as GTK reads them).
std::unique_ptr<QMimeData> DragOutMime(const TDragOutData& Data);

// While set, DragOut hands its drag here and answers what this answers;
// null gives the drag back to the toolkit.
void SetDragOutHandler(std::function<bool(TControl* Source, const TDragOutData& Data)> Handler);
