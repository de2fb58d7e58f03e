// Layer-internal: the style every window is drawn in.
#pragma once

#include <QColor>
#include <QPainter>
#include <QStyle>
#include <QWidget>

// The desktop's own style with the classic controls' tighter metrics and the
// classic focus frame; the caller owns it.
QStyle* MakeClassicMetricsStyle();

// Whether a control shows its focus: it has it, and the keyboard has moved
// the focus in its window (Tab, Shift+Tab, a mnemonic).
bool ShowsKeyboardFocus(const QWidget* w);
// The classic focus frame round `r`: every other pixel of its edge, on a
// checkerboard fixed to the painter's coordinates, each in black or white,
// whichever stands out more on `behind`, so it shows on any colour.
void DrawFocusFrame(QPainter& p, const QRect& r, const QColor& behind);
