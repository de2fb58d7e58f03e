// Where the program draws the magnifier's centre block and its sample's
// swatch for a hot spot on an output, in the output's physical pixels, at
// the output's whole-number scale: what the session tiers look for in their
// screenshots.
#pragma once

#include <QPoint>
#include <QSize>
#include <algorithm>

#include "Magnifier.h"

struct MagnifierSpots {
  QPoint centre, swatch, corner;  // corner: the top-left pixel of its frame
};

inline MagnifierSpots MagnifierFor(QPoint hotSpot, QSize output, int scale = 1) {
  const TMagnifierLayout l = MagnifierLayout(scale);
  const TRect r = MagnifierBounds(TPoint{hotSpot.x(), hotSpot.y()}, l.Width, l.Height,
                                  Rect(0, 0, output.width(), output.height()), 16 * scale);
  const int pad = std::max(1, l.TextHeight / 6), side = l.TextHeight - 2 * pad;
  return {QPoint(r.Left + l.GridLeft + 5 * l.Block + l.Block / 2, r.Top + l.GridTop + 5 * l.Block + l.Block / 2),
          QPoint(r.Left + l.GridLeft + pad + side / 2, r.Top + l.TextTop + pad + side / 2), QPoint(r.Left, r.Top)};
}
