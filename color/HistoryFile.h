// The history file's text: one colour a line, newest first, as `#RRGGBB`
// with the time it was settled on beside it in UTC:
//
//   #3C78B4 2027-01-04T22:10:00Z
//
// A line with no time is read too (the time then unknown); a blank line is
// passed over; any other line is not the program's and is counted as bad.
// Bytes in, entries out, no file touched: the store reads the file, and a
// fuzzing harness can call this directly. Numbers are read and written by
// hand, so the user's locale changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ColorHistory.h"

struct THistoryFileRead {
  std::vector<THistoryEntry> Entries;  // newest first, each colour once, at most the capacity
  std::size_t BadLines = 0;            // lines that are neither blank nor a colour
  std::size_t FirstBadLine = 0;        // its number (1 for the first line), 0 when none
};
THistoryFileRead ParseHistoryFile(std::string_view Bytes, std::size_t Capacity = kHistoryCapacity);

// The file's text for entries newest first; an entry with no time is written without one.
std::string HistoryFileText(const std::vector<THistoryEntry>& NewestFirst);

// "2027-01-04T22:10:00Z" for seconds since 1970; the years 1970 to 9999 only.
std::string UtcTimeText(std::int64_t Seconds);
std::optional<std::int64_t> ParseUtcTime(std::string_view Text);
