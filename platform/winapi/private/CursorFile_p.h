// Layer-internal: the program's cursor pictures as the toolkit's images.
#pragma once

#include <QImage>
#include <QPoint>

#include "CursorPicture.h"

// The picture drawn at the screen's ratio, and its hot spot in the image's
// pixels.
void CursorImage(const TCursorPicture& Picture, QImage& img, QPoint& hotSpot);
