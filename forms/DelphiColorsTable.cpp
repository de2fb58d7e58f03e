// Written by resources/make_chart.py from the rows it draws the chart with:
// run it again after changing them.
#include "DelphiColors.h"

namespace {
// The heading count becomes the table's column count, so it must match the entries in each row and
// the gaps in ColumnEdges.
const char16_t* const kHeaders[] = {u"Value", u"Meaning", u"Hex Value", u"Color"};
// Value, meaning, hex text, and the swatch as drawn.
const char16_t* const kRows[][4] = {
    {u"clNone", u"Represents no colors (black)", u"$1FFFFFFF", u"#000000"},
    {u"clAqua", u"Aqua", u"$FFFF00", u"#00FFFF"},
    {u"clBlack", u"Black", u"$000000", u"#000000"},
    {u"clBlue", u"Blue", u"$FF0000", u"#0000FF"},
    {u"clCream", u"Cream", u"$F0FBFF", u"#F0FBFF"},
    {u"clDkGray", u"Dark Grey", u"$808080", u"#808080"},
    {u"clFuchsia", u"Fuchsia", u"$FF00FF", u"#FF00FF"},
    {u"clGray", u"Gray", u"$808080", u"#808080"},
    {u"clGreen", u"Green", u"$008000", u"#008000"},
    {u"clLime", u"Lime Green", u"$00FF00", u"#00FF00"},
    {u"clLtGray", u"Light Gray", u"$C0C0C0", u"#D3D3D3"},
    {u"clMaroon", u"Maroon", u"$000080", u"#800000"},
    {u"clMedGray", u"Medium Gray", u"$A4A0A0", u"#A4A0A0"},
    {u"clMoneyGreen", u"Mint Green", u"$C0DCC0", u"#C0DCC0"},
    {u"clNavy", u"Navy Blue", u"$800000", u"#000080"},
    {u"clOlive", u"Olive Green", u"$008080", u"#808000"},
    {u"clPurple", u"Purple", u"$800080", u"#800080"},
    {u"clRed", u"Red", u"$0000FF", u"#FF0000"},
    {u"clSilver", u"Silver", u"$C0C0C0", u"#C0C0C0"},
    {u"clSkyBlue", u"Sky Blue", u"$F0CAA6", u"#87CEEB"},
    {u"clTeal", u"Teal", u"$808000", u"#008080"},
    {u"clWhite", u"White", u"$FFFFFF", u"#FFFFFF"},
    {u"clYellow", u"Yellow", u"$00FFFF", u"#FFFF00"},
};
}  // namespace

// Handed to SetAccessibleTable as a function, so the copying waits until the picture is first
// asked about its table.
TAccessibleTable DelphiColorsTable() {
  TAccessibleTable t;
  t.Name = u"Named colors in Delphi";
  t.Headers.assign(std::begin(kHeaders), std::end(kHeaders));
  for (const auto& row : kRows) t.Rows.emplace_back(std::begin(row), std::end(row));
  // Five edges bound four columns, in the picture's own pixels: column 2, the hex value, runs from
  // 278 to 362.
  t.ColumnEdges = {1, 98, 278, 362, 406};
  // One edge more than there are rows, 24 for 23, because row r lies between edges r and r + 1:
  // clLime, row 9, runs from 204 to 225.
  t.RowEdges = {24, 44, 64, 84, 104, 124, 144, 164, 184, 204, 225, 245,
                265, 285, 305, 325, 345, 365, 385, 405, 425, 445, 465, 485};
  // The header cells reach from here down to RowEdges[0], so from 0 to 24.
  t.HeaderTop = 0;
  return t;
}
