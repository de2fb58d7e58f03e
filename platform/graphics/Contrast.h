// How far two colours stand apart for reading, as the web's accessibility
// rules measure it (WCAG 2): the relative luminance of sRGB, and the ratio
// (lighter + 0.05) / (darker + 0.05), from 1 (the same colour) to 21 (black
// on white). Plain RGB colours only: resolve system colours first.
#pragma once

#include "Types.h"

// What text must reach against what lies behind it, and a focus frame
// against what it covers.
constexpr double kTextContrast = 4.5;
constexpr double kFocusContrast = 3.0;

double RelativeLuminance(TColor Color);
double ContrastRatio(TColor A, TColor B);
// Black or white, whichever stands out more on Background (at least 4.58:1).
TColor BlackOrWhiteOn(TColor Background);
// A text colour the desktop gives, over a background the layout fixes: kept
// while it reads at kTextContrast there, else black or white.
TColor ReadableTextOn(TColor Text, TColor Background);
