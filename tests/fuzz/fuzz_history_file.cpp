// The history file (HistoryFile.h's ParseHistoryFile): the outside bytes are
// the file, whatever another program or a broken disk left in it. The
// harness classifies every line by its own reading of the format (the time
// checked by the C library's timegm, not the program's arithmetic) and
// expects the same colours, the same count of bad lines and the first bad
// line's number; no entry past the capacity, none twice; and what is read
// writes back and reads again as itself.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzOracle.h"
#include "HistoryFile.h"

namespace {

bool Hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
int HexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

// "YYYY-MM-DDTHH:MM:SSZ", a real date and time from 1970 to 9999, as seconds.
bool Time(std::string_view s, long long& seconds) {
  static const char shape[] = "dddd-dd-ddTdd:dd:ddZ";
  if (s.size() != 20) return false;
  for (size_t i = 0; i < 20; ++i)
    if (shape[i] == 'd' ? (s[i] < '0' || s[i] > '9') : s[i] != shape[i]) return false;
  const auto n = [&](size_t at, size_t len) { return std::stoi(std::string(s.substr(at, len))); };
  std::tm t{};
  t.tm_year = n(0, 4) - 1900, t.tm_mon = n(5, 2) - 1, t.tm_mday = n(8, 2);
  t.tm_hour = n(11, 2), t.tm_min = n(14, 2), t.tm_sec = n(17, 2);
  if (t.tm_year < 70 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_hour > 23 || t.tm_min > 59 || t.tm_sec > 59) return false;
  const std::tm asked = t;
  seconds = static_cast<long long>(::timegm(&t));
  // timegm moves a day past the month's end into the next month: not a real date.
  return t.tm_mday == asked.tm_mday && t.tm_mon == asked.tm_mon;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const THistoryFileRead read = ParseHistoryFile(bytes);

  // The harness's own reading, line by line.
  std::vector<THistoryEntry> good;
  size_t bad = 0, firstBad = 0, number = 0;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    bool ok = line.size() >= 7 && line[0] == '#';
    for (size_t i = 1; ok && i < 7; ++i) ok = Hex(line[i]);
    long long seconds = 0;
    if (ok && line.size() > 7) {
      std::string_view rest = line.substr(7);
      ok = rest[0] == ' ' || rest[0] == '\t';
      while (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.remove_prefix(1);
      ok = ok && Time(rest, seconds);
    }
    if (!ok) {
      if (bad++ == 0) firstBad = number;
      continue;
    }
    const int r = HexValue(line[1]) * 16 + HexValue(line[2]), g = HexValue(line[3]) * 16 + HexValue(line[4]),
              b = HexValue(line[5]) * 16 + HexValue(line[6]);
    const TColor c = r | g << 8 | b << 16;
    bool seen = false;
    for (const THistoryEntry& e : good) seen = seen || e.Color == c;
    if (!seen && good.size() < kHistoryCapacity) good.push_back({c, seconds});
  }
  fuzz::Check(read.BadLines == bad, "the count of bad lines is not the harness's", bytes);
  fuzz::Check(read.FirstBadLine == firstBad, "the first bad line is not the harness's", bytes);
  fuzz::Check(read.Entries == good, "the colours read are not the harness's", bytes);
  fuzz::Check(read.Entries.size() <= kHistoryCapacity, "more entries than the history keeps");

  // Written and read again: the same entries, every line good.
  const std::string text = HistoryFileText(read.Entries);
  const THistoryFileRead again = ParseHistoryFile(text);
  fuzz::Check(again.BadLines == 0 && again.Entries == read.Entries, "what was read does not read back as itself", text);
  fuzz::Check(text.find_first_not_of("#0123456789ABCDEFTZ:- \n") == std::string::npos,
              "the history's text holds what is not a colour or a time", text);
  return 0;
}
