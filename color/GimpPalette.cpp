/*
 * Turns the text of a palette file into a TPalette and back. ParseGimpPalette cuts the bytes into
 * numbered lines, tests the first on its own, then tells comments, the name, the columns and
 * colours apart by how a line begins. The first broken rule ends the parse through Refused.
 * GimpPaletteText builds the same layout, with OneLine keeping a name from spilling onto a second
 * line.
 */
#include "GimpPalette.h"

#include "MessageQuote.h"
#include "Utf8Text.h"

namespace {

constexpr std::string_view kMagic = "GIMP Palette";
constexpr std::string_view kName = "Name:";
constexpr std::string_view kColumns = "Columns:";

bool Space(char c) { return c == ' ' || c == '\t'; }

// A whole number 0..255 written in decimal digits alone.
bool Channel(std::string_view token, int& value) {
  // Three digits at most keep value at 999 or below, so the sum cannot overflow before the test
  // against 255. A refusal here leaves value unset, so a caller may read it only after true.
  // Leading zeros pass: 007 is 7.
  if (token.empty() || token.size() > 3) return false;
  value = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 255;
}

// Takes the next word off the front of rest; an empty token means only blanks were left. After
// three calls on "60 120 180  Page header" rest is "  Page header", so a colour's name keeps its
// inner spaces.
std::string_view NextToken(std::string_view& rest) {
  while (!rest.empty() && Space(rest.front())) rest.remove_prefix(1);
  std::size_t n = 0;
  while (n < rest.size() && !Space(rest[n])) ++n;
  const std::string_view token = rest.substr(0, n);
  rest.remove_prefix(n);
  return token;
}

// A name as it goes on one line of the file: a control character (which
// could end the line, or is not text) is a space; a tab is kept.
std::string OneLine(std::string_view name) {
  std::string out(name);
  // The cast matters where char is signed: without it the bytes of a UTF-8 letter, 0x80 and up,
  // would be negative, count as below 0x20 and turn into spaces.
  for (char& c : out)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = ' ';
  return out;
}

// Starts from a new result, so Ok is false and the palette empty whatever had been read by then.
TGimpPaletteRead Refused(std::size_t line, std::string problem) {
  TGimpPaletteRead r;
  r.Line = line;
  r.Problem = std::move(problem);
  return r;
}

}  // namespace

std::string TGimpPaletteRead::Message() const { return Line ? "line " + std::to_string(Line) + ": " + Problem : Problem; }

TGimpPaletteRead ParseGimpPalette(std::string_view bytes) {
  if (bytes.size() > kPaletteFileCap)
    return Refused(0, "the file is larger than " + std::to_string(kPaletteFileCap / (1024 * 1024)) + " MiB");
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // a byte-order mark some editors write
  TGimpPaletteRead read;
  std::size_t number = 0, nameLine = 0;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find('\0') != std::string_view::npos) return Refused(number, "the line holds a NUL byte");
    if (number == 1) {
      if (TrimmedText(line) != kMagic) return Refused(1, "not a GIMP palette: the first line is not 'GIMP Palette'");
      continue;
    }
    // Such a line is counted before it is skipped, so the numbers in messages match an editor's.
    // Skipping comes before the UTF-8 test, so a comment in another encoding does not refuse the
    // file.
    if (line.starts_with('#') || TrimmedText(line).empty()) continue;  // a comment, or nothing
    if (!IsUtf8(line)) return Refused(number, "the line is not UTF-8 text");
    if (line.starts_with(kName)) {
      if (number != 2) return Refused(number, "'Name:' belongs on the second line");
      const std::string_view name = TrimmedText(line.substr(kName.size()));
      // A tab inside is GIMP's to keep; the store makes it a space (PaletteStore.h).
      if (HasControlCharacter(name, true)) return Refused(number, "the palette's name holds a control character");
      if (name.size() > kLongestName)
        return Refused(number, "the palette's name is longer than " + std::to_string(kLongestName) + " bytes");
      read.Palette.Name = name;
      nameLine = number;
      continue;
    }
    if (line.starts_with(kColumns)) {
      if (number != 2 && number != nameLine + 1) return Refused(number, "'Columns:' belongs right after the name");
      const std::string_view value = TrimmedText(line.substr(kColumns.size()));
      int columns;
      if (!Channel(value, columns)) return Refused(number, "'Columns:' takes a whole number from 0 to 255");
      read.Palette.Columns = columns;
      continue;
    }
    std::string_view rest = line;
    int rgb[3];
    for (int& v : rgb) {
      const std::string_view token = NextToken(rest);
      if (token.empty()) return Refused(number, "a colour needs its red, green and blue values");
      if (!Channel(token, v)) return Refused(number, Quoted(token) + " is not a number from 0 to 255");
    }
    const std::string_view name = TrimmedText(rest);
    if (HasControlCharacter(name, true)) return Refused(number, "the colour's name holds a control character");
    if (name.size() > kLongestName)
      return Refused(number, "the colour's name is longer than " + std::to_string(kLongestName) + " bytes");
    // Tested before the push, so the 65536th colour is taken and one more refuses the file.
    if (read.Palette.Colors.size() == kMostPaletteColors)
      return Refused(number, "a palette holds at most " + std::to_string(kMostPaletteColors) + " colours");
    read.Palette.Colors.push_back({RGB(rgb[0], rgb[1], rgb[2]), std::string(name)});
  }
  if (number == 0) return Refused(0, "the file is empty");
  read.Ok = true;
  return read;
}

std::string GimpPaletteText(const TPalette& p) {
  std::string out = std::string(kMagic) + "\n";
  out += "Name: " + OneLine(p.Name) + "\n";
  out += "Columns: " + std::to_string(p.Columns < 0 || p.Columns > 255 ? 0 : p.Columns) + "\n";
  out += "#\n";
  for (const TPaletteColor& c : p.Colors) {
    const auto v = static_cast<DWORD>(c.Color);
    char numbers[16];
    const unsigned channels[3] = {GetRValue(v), GetGValue(v), GetBValue(v)};
    // "%3d %3d %3d", as GIMP writes it, without a locale's printf
    std::size_t n = 0;
    // Each channel fills three places, padded with blanks on the left: 60 gives " 60" and 105
    // gives "105". With the two separators that is 11 of the 16 characters.
    for (int i = 0; i < 3; ++i) {
      if (i) numbers[n++] = ' ';
      const unsigned x = channels[i];
      numbers[n++] = x >= 100 ? static_cast<char>('0' + x / 100) : ' ';
      numbers[n++] = x >= 10 ? static_cast<char>('0' + x / 10 % 10) : ' ';
      numbers[n++] = static_cast<char>('0' + x % 10);
    }
    out.append(numbers, n);
    out += '\t' + OneLine(PaletteColorName(c)) + "\n";
  }
  return out;
}
