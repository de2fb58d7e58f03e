// Layer-internal: the program's cursor files, a text picture of two colours.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

// Reads a cursor file into its picture, drawn at the screen's ratio, and its
// hot spot in the picture's pixels; false for text that is not one.
bool ParseCursorImage(const QByteArray& text, QImage& img, QPoint& hotSpot);
