/*
 * Converts between the history file's text and a list of entries, and between UTC time text and
 * seconds since 1970. Reading goes line by line through ParseLine, which hands the part after the
 * colour to ParseUtcTime; a line that fails is counted and the rest are still read. Writing goes
 * through UtcTimeText. Both directions rest on the pair of calendar functions, which must stay
 * exact inverses.
 */
#include "HistoryFile.h"

#include <algorithm>

namespace {

constexpr std::int64_t kLastSecond = 253402300799;  // 9999-12-31T23:59:59Z

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian; H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March here, so a leap day is the last day of its year and shifts no
  // month. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 is 719468, and the result is 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term is for the final day of a
  // 400-year era: doe 146096 gives (146096 - 100 + 4 - 1) / 365 = 399, where without it the year
  // would come out as 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // The inverse of the month formula above, with March as 0: doy 306 gives mp 10, day 1 and month
  // 1, and the year then goes up by one because January belongs to the March year before.
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// Does not check the length: s must reach at + n, which ParseUtcTime ensures by asking for 20
// characters first.
bool Digits(std::string_view s, std::size_t at, std::size_t n, unsigned& value) {
  value = 0;
  for (std::size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    value = value * 10 + static_cast<unsigned>(s[i] - '0');
  }
  return true;
}

void Put(std::string& out, unsigned value, int width) {
  char digits[8];
  for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  out.append(digits, static_cast<std::size_t>(width));
}

// A line's colour and time, or none when the line is not one of ours.
std::optional<THistoryEntry> ParseLine(std::string_view line) {
  if (line.size() < 7 || line[0] != '#') return std::nullopt;
  int v[6];
  for (int i = 0; i < 6; ++i)
    if ((v[i] = HexDigit(line[1 + i])) < 0) return std::nullopt;
  const TColor color = RGB(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
  std::string_view rest = line.substr(7);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
  // A time of 0 stands for unknown.
  if (rest.empty()) return THistoryEntry{color, 0};
  // A blank must part the colour from the time, so a seventh hexadecimal digit makes the line bad.
  if (rest[0] != ' ' && rest[0] != '\t') return std::nullopt;
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
  const std::optional<std::int64_t> time = ParseUtcTime(rest);
  if (!time) return std::nullopt;
  return THistoryEntry{color, *time};
}

}  // namespace

std::string UtcTimeText(std::int64_t t) {
  // Keeps the divisions below free of negative values and the year within the four digits Put is
  // given.
  t = std::clamp<std::int64_t>(t, 0, kLastSecond);
  std::int64_t days = t / 86400, rest = t % 86400, y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  std::string out;
  Put(out, static_cast<unsigned>(y), 4);
  out += '-';
  Put(out, m, 2);
  out += '-';
  Put(out, d, 2);
  out += 'T';
  Put(out, static_cast<unsigned>(rest / 3600), 2);
  out += ':';
  Put(out, static_cast<unsigned>(rest / 60 % 60), 2);
  out += ':';
  Put(out, static_cast<unsigned>(rest % 60), 2);
  return out + 'Z';
}

std::optional<std::int64_t> ParseUtcTime(std::string_view s) {
  // YYYY-MM-DDTHH:MM:SSZ exactly
  if (s.size() != 20 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' || s[19] != 'Z')
    return std::nullopt;
  unsigned y, mo, d, h, mi, se;
  if (!Digits(s, 0, 4, y) || !Digits(s, 5, 2, mo) || !Digits(s, 8, 2, d) || !Digits(s, 11, 2, h) ||
      !Digits(s, 14, 2, mi) || !Digits(s, 17, 2, se))
    return std::nullopt;
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 59) return std::nullopt;
  static constexpr unsigned kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // kDays allows 29 in February, so the leap test is needed only for that day: 2000-02-29 passes,
  // 2100-02-29 does not.
  if (d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return std::nullopt;
  return DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + se;
}

THistoryFileRead ParseHistoryFile(std::string_view bytes, std::size_t capacity) {
  THistoryFileRead read;
  std::vector<THistoryEntry> entries;
  std::size_t number = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (const std::optional<THistoryEntry> e = ParseLine(line)) {
      entries.push_back(*e);
    } else if (read.BadLines++ == 0) {
      read.FirstBadLine = number;
    }
  }
  // The loop neither drops repeated colours nor limits the count; that is left to TColorHistory.
  TColorHistory history(capacity);
  history.Assign(entries);
  read.Entries = history.Entries();
  return read;
}

std::string HistoryFileText(const std::vector<THistoryEntry>& newestFirst) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The longest line has 29 characters: 7 for the colour, a space, 20 for the time and the
  // newline.
  out.reserve(newestFirst.size() * 29);
  for (const THistoryEntry& e : newestFirst) {
    const auto v = static_cast<DWORD>(e.Color);
    const unsigned channels[3] = {GetRValue(v), GetGValue(v), GetBValue(v)};
    out += '#';
    for (unsigned c : channels) out += kHex[c >> 4], out += kHex[c & 15];
    if (e.Time > 0) out += ' ' + UtcTimeText(e.Time);
    out += '\n';
  }
  return out;
}
