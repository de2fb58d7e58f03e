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

}  // namespace
