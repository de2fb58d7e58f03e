// The colour's text forms, shared by the output fields and the clipboard.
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
