// The history's model and its file's text: newest first, a colour once, the
// last hundred; the file read line by line with every bad line skipped and
// counted, and written so that it reads back as itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ColorHistory.h"
#include "HistoryFile.h"

namespace {

std::vector<TColor> Colors(const std::vector<THistoryEntry>& entries) {
  std::vector<TColor> out;
  for (const THistoryEntry& e : entries) out.push_back(e.Color);
  return out;
}

TEST(ColorHistory, NewestFirstAColorOnceAndTheLastHundred) {
  TColorHistory h;
  h.Add(RGB(60, 120, 180), 10);
  h.Add(RGB(200, 30, 90), 20);
  h.Add(RGB(60, 120, 180), 30);  // again: to the front, with its new time, not twice
  ASSERT_EQ(h.Entries().size(), 2u);
  EXPECT_EQ(h.Entries()[0], (THistoryEntry{RGB(60, 120, 180), 30}));
  EXPECT_EQ(h.Entries()[1], (THistoryEntry{RGB(200, 30, 90), 20}));
  // A system colour's flag or a stray high byte is not another colour.
  h.Add(RGB(200, 30, 90) | static_cast<TColor>(0xFF000000u), 40);
  EXPECT_EQ(Colors(h.Entries()), (std::vector<TColor>{RGB(200, 30, 90), RGB(60, 120, 180)}));
  EXPECT_TRUE(h.Remove(RGB(200, 30, 90)));
  EXPECT_FALSE(h.Remove(RGB(200, 30, 90)));
  EXPECT_EQ(Colors(h.Entries()), std::vector<TColor>{RGB(60, 120, 180)});

  TColorHistory full;
  for (int i = 0; i < 150; ++i) full.Add(RGB(i, 0, 0), i);
  ASSERT_EQ(full.Entries().size(), kHistoryCapacity);
  EXPECT_EQ(full.Entries().front().Color, RGB(149, 0, 0));
  EXPECT_EQ(full.Entries().back().Color, RGB(50, 0, 0));
  full.Add(RGB(50, 0, 0), 200);  // the oldest, picked again: nothing falls out
  EXPECT_EQ(full.Entries().size(), kHistoryCapacity);
  EXPECT_EQ(full.Entries().back().Color, RGB(51, 0, 0));
  full.Clear();
  EXPECT_TRUE(full.Entries().empty());
}

TEST(HistoryFile, TimesAreUtcInOneFormWhateverTheLocale) {
  struct Case { std::int64_t seconds; const char* text; } cases[] = {
      {1, "1970-01-01T00:00:01Z"},           {951782400, "2000-02-29T00:00:00Z"},
      {1799101800, "2027-01-04T22:30:00Z"},  {4107542399, "2100-02-28T23:59:59Z"},
      {253402300799, "9999-12-31T23:59:59Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UtcTimeText(c.seconds), c.text);
    EXPECT_EQ(ParseUtcTime(c.text), c.seconds) << c.text;
  }
  for (const char* bad : {"2027-02-29T00:00:00Z", "2100-02-29T00:00:00Z", "2027-13-01T00:00:00Z", "2027-01-04T24:00:00Z",
                          "2027-01-04 22:30:00Z", "2027-01-04T22:30:00", "1969-12-31T23:59:59Z", "+027-01-04T22:30:00Z",
                          "2027-01-04T22:30:00Z ", ""})
    EXPECT_FALSE(ParseUtcTime(bad)) << bad;
}

TEST(HistoryFile, ReadsItsOwnTextBack) {
  const std::vector<THistoryEntry> entries = {{RGB(60, 120, 180), 1799101800}, {RGB(0, 0, 0), 0}, {RGB(255, 255, 255), 5}};
  const std::string text = HistoryFileText(entries);
  EXPECT_EQ(text, "#3C78B4 2027-01-04T22:30:00Z\n#000000\n#FFFFFF 1970-01-01T00:00:05Z\n");
  const THistoryFileRead read = ParseHistoryFile(text);
  EXPECT_EQ(read.Entries, entries);
  EXPECT_EQ(read.BadLines, 0u);
  EXPECT_EQ(ParseHistoryFile("").Entries.size(), 0u);
}

// Anything else in the file is skipped, counted, and leaves the rest.
TEST(HistoryFile, BadLinesAreSkippedAndCountedTheRestKept) {
  const std::string text = std::string("#3c78b4\r\n")      // lower case digits and a CR: read
                           + "\n   \n"                     // blank: passed over, not bad
                           + "3C78B4\n"                    // no '#'
                           + "#3C78B\n"                    // five digits
                           + "#3C78B4X\n"                  // a digit too many
                           + "#GG0000\n"                   // not hex
                           + "#C86432 yesterday\n"         // not a time
                           + "#C86432\t2027-01-04T22:30:00Z\n"  // a tab before the time: read
                           + "#3C78B4 2027-01-04T22:31:00Z\n"   // again: the first, the newest, stands
                           + std::string("#00FF00\0\n", 9)      // a NUL byte
                           + "\xFF\xFE\n"
                           + "#0000FF";                         // no newline at the end: read
  const THistoryFileRead read = ParseHistoryFile(text);
  EXPECT_EQ(Colors(read.Entries), (std::vector<TColor>{RGB(60, 120, 180), RGB(200, 100, 50), RGB(0, 0, 255)}));
  EXPECT_EQ(read.Entries[1].Time, 1799101800);
  EXPECT_EQ(read.BadLines, 7u);
  EXPECT_EQ(read.FirstBadLine, 4u);
}

TEST(HistoryFile, KeepsTheNewestUpToTheCapacity) {
  std::string text;
  for (int i = 0; i < 250; ++i) text += HistoryFileText({{RGB(i, 1, 2), 0}});
  const THistoryFileRead read = ParseHistoryFile(text);
  ASSERT_EQ(read.Entries.size(), kHistoryCapacity);
  EXPECT_EQ(read.Entries.front().Color, RGB(0, 1, 2));
  EXPECT_EQ(read.Entries.back().Color, RGB(99, 1, 2));
  EXPECT_EQ(ParseHistoryFile(text, 1000).Entries.size(), 250u);
}

}  // namespace
