/*
 * Writes colour values as digits and snaps channels to the web palette.
 */
#include "ColorText.h"

String HexDigits6(DWORD value) { return IntToHex(value & 0xFFFFFF, 6); }

String HtmlText(int r, int g, int b) {
  return u"#" + HexDigits6(static_cast<DWORD>(r * 65536 + g * 256 + b));
}

String DelphiText(TColor c) { return u"$00" + HexDigits6(static_cast<DWORD>(c)); }

int WebSafeLevel(int Value) {
  constexpr int kStep = 51;  // 255 / 5: six levels per channel
  // Rounds up only past half a step: 76 leaves 25 and stays at 51, 77 leaves 26 and becomes 102.
  return (Value / kStep + (Value % kStep > kStep / 2 ? 1 : 0)) * kStep;
}

String DecimalText(TColor c) {
  auto v = static_cast<DWORD>(c) & 0xFFFFFFu;
  String s;
  // The test comes last so that black still yields "0".
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v);
  return s;
}
