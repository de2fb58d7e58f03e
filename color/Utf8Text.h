// UTF-8 read strictly, one character at a time: the names in palette files
// and exports come from outside, and a name that is not text would break
// the JSON and Adobe files they are written into. Plain C++.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The character at `at`, stepping `at` past it; false (and `at` one byte on)
// where the bytes there are not valid UTF-8: overlong forms, surrogates and
// code points past U+10FFFF are not.
bool NextCodePoint(std::string_view Text, std::size_t& At, char32_t& Cp);
bool IsUtf8(std::string_view Text);
// Whether the text holds a C0 or C1 control character or DEL (a tab counts
// unless AllowTab).
bool HasControlCharacter(std::string_view Text, bool AllowTab);
// The text with spaces and tabs taken off both ends.
std::string_view TrimmedText(std::string_view Text);
// At most `MaxBytes` bytes of the text, cut before a whole character.
std::string_view Utf8Prefix(std::string_view Text, std::size_t MaxBytes);
