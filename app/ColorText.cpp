#include "ColorText.h"

String HexDigits6(DWORD value) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  String s(6, u'0');
  for (int i = 5; i >= 0; --i, value >>= 4) s[static_cast<size_t>(i)] = kDigits[value & 0xF];
  return s;
}

String HtmlText(int r, int g, int b) {
  return u"#" + HexDigits6(static_cast<DWORD>(r * 65536 + g * 256 + b));
}

String DelphiText(TColor c) { return u"$00" + HexDigits6(static_cast<DWORD>(c)); }

String DecimalText(TColor c) {
  auto v = static_cast<DWORD>(c) & 0xFFFFFFu;
  String s;
  do {
    s.insert(s.begin(), static_cast<char16_t>(u'0' + v % 10));
    v /= 10;
  } while (v);
  return s;
}
