// Where a default panel's cells stand in its list: the 40 named swatches in
// five rows of eight, the honeycomb's 127 cells row by row, then the greys.
#pragma once

inline constexpr int kRed = 16;    // the swatch "Red"
inline constexpr int kWhite = 39;  // the swatch "White", a new panel's selection
inline constexpr int kFirstHexagon = 40;
inline constexpr int kCentre = 103;  // the honeycomb's white centre, seventh cell of its middle row
inline constexpr int kFirstGrey = 167;
inline constexpr int kLastCell = 205;
