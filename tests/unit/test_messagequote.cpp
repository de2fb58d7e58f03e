// Outside input quoted for a message: nothing in it can move the cursor,
// change colours or break the line, and a huge value stays short.
#include <gtest/gtest.h>

#include <string>

#include "MessageQuote.h"

namespace {

TEST(MessageQuote, ControlCharactersAndBadBytesAreEscaped) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"--bogus", "'--bogus'"},
      {"", "''"},
      {"a\nb\tc\rd", "'a\\nb\\tc\\rd'"},
      {"\x1b[31mred\x1b]0;title\x07", "'\\e[31mred\\e]0;title\\x07'"},
      {std::string("nul\0x", 5), "'nul\\x00x'"},
      {"del\x7f", "'del\\x7F'"},
      {"back\\slash", "'back\\\\slash'"},
      {"caf\xc3\xa9 \xe2\x82\xac", "'caf\xc3\xa9 \xe2\x82\xac'"},  // valid UTF-8 stays
      {"\xc2\x9b" "2J", "'\\u009B2J'"},                            // C1 control (CSI)
      {"\xff\xfe", "'\\xFF\\xFE'"},
      {"\xc0\xaf", "'\\xC0\\xAF'"},      // overlong "/"
      {"\xed\xa0\x80", "'\\xED\\xA0\\x80'"},  // a surrogate
      {"\xe2\x82", "'\\xE2\\x82'"},       // cut short
      // Characters that reorder the line or break it: "abc\u202Egnp.exe"
      // would show as "abcexe.png".
      {"abc\xe2\x80\xaegnp.exe", "'abc\\u202Egnp.exe'"},
      {"\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad", "'\\u202A\\u202B\\u202C\\u202D'"},
      {"\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9", "'\\u2066\\u2067\\u2068\\u2069'"},
      {"\xe2\x80\x8e\xe2\x80\x8f\xd8\x9c", "'\\u200E\\u200F\\u061C'"},
      {"one\xe2\x80\xa8two\xe2\x80\xa9", "'one\\u2028two\\u2029'"},
      // Their neighbours are plain characters and stay.
      {"\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xaa\xe2\x80\x8d", "'\\u2029\xe2\x80\xaf\xe2\x81\xaa\xe2\x80\x8d'"},
  };
  for (const auto& k : cases) EXPECT_EQ(Quoted(k.in), k.out) << k.out;
}

TEST(MessageQuote, LongTextIsCutAtSixtyCharactersWithAnEllipsis) {
  EXPECT_EQ(Quoted(std::string(60, 'x')), "'" + std::string(60, 'x') + "'");
  EXPECT_EQ(Quoted(std::string(100000, 'x')), "'" + std::string(57, 'x') + "...'");
  // Characters, not bytes, are counted, and no character or escape is split.
  std::string accents;
  for (int i = 0; i < 70; ++i) accents += "\xc3\xa9";
  std::string want;
  for (int i = 0; i < 57; ++i) want += "\xc3\xa9";
  EXPECT_EQ(Quoted(accents), "'" + want + "...'");
  // Sixty columns exactly fit; one escape more goes whole, never half.
  EXPECT_EQ(Quoted(std::string(56, 'x') + "\n\n"), "'" + std::string(56, 'x') + "\\n\\n'");
  EXPECT_EQ(Quoted(std::string(56, 'x') + "\n\n\n"), "'" + std::string(56, 'x') + "...'");
  EXPECT_EQ(Escaped(std::string(10, '\n'), 8), "\\n\\n...");
}

// The limit holds whatever it is: under 3 the cut shows in as many dots as fit.
TEST(MessageQuote, NoLimitIsExceededAndNoCharacterSplit) {
  const struct {
    std::string in;
    size_t limit;
    std::string out;
  } cases[] = {
      {"abcdef", 0, ""},     {"abcdef", 1, "."},     {"abcdef", 2, ".."},   {"abcdef", 3, "..."},
      {"abcdef", 4, "a..."}, {"abcdef", 6, "abcdef"}, {"", 0, ""},          {"ab", 2, "ab"},
      // A multi-byte character or an escape goes whole or not at all.
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 4, "\xc3\xa9..."},
      {"\xf0\x9f\x8e\xa8\xf0\x9f\x8e\xa8", 2, "\xf0\x9f\x8e\xa8\xf0\x9f\x8e\xa8"},
      {"\xf0\x9f\x8e\xa8\xf0\x9f\x8e\xa8\xf0\x9f\x8e\xa8", 2, ".."},
      {"x\xe2\x80\xae\xe2\x80\xae", 9, "x..."}, {"x\xe2\x80\xae\xe2\x80\xae", 10, "x\\u202E..."},
  };
  for (const auto& k : cases) EXPECT_EQ(Escaped(k.in, k.limit), k.out) << k.in << " at " << k.limit;
}

}  // namespace
