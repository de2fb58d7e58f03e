/*
 * Answers whether a rectangle holds a point; a null rectangle holds none.
 */
#include "Regions.h"

BOOL PtInRect(const TRect* rect, TPoint point) {
  return rect && point.X >= rect->Left && point.X < rect->Right && point.Y >= rect->Top &&
         point.Y < rect->Bottom;
}
