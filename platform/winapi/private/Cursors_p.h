// Layer-internal: cursors as the toolkit's, and the program's cursor
// pictures for windows that draw the cursor themselves.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPoint>

#include "Cursors.h"

HCURSOR RegisterCursor(const QCursor& c);
// A cursor of the program's resources as a picture at the screen's ratio
// (opaque black and white pixels, the rest transparent) and its hot spot in
// the picture's pixels; false when there is no such cursor.
bool LoadCursorImage(const char16_t* name, QImage& image, QPoint& hotSpot);
const QCursor* CursorOf(HCURSOR h);
// Hands the cursor back to the window under the pointer.
void RestoreWindowCursors();
