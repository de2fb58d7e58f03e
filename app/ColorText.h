// The colour's text forms, shared by the output fields and the clipboard, and
// the levels of the 216-colour web palette. Plain arithmetic, no window.
#pragma once

#include "Types.h"

// Exactly six upper-case hexadecimal digits of the low 24 bits of `value`.
String HexDigits6(DWORD value);
// "#RRGGBB": red first.
String HtmlText(int r, int g, int b);
// "$00BBGGRR": the colour value, blue first.
String DelphiText(TColor c);
// The colour value in decimal digits.
String DecimalText(TColor c);
// The nearest multiple of 51 to a channel value 0..255 (no ties: 51 is odd).
int WebSafeLevel(int Value);
