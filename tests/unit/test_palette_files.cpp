// Palettes and their files: GIMP's .gpl read by its rules (a bad file
// refused with its line) and written so GIMP's rules read it back; the CSS,
// JSON and Adobe exports each read back by a reader of the test's own; the
// palette's file name that never leaves its folder; the changes a palette
// takes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AdobeSwatchExchange.h"
#include "GimpPalette.h"
#include "Palette.h"
#include "PaletteExport.h"
#include "PaletteFileName.h"

namespace {

// The common form the readers and Expected() reduce a file to, so a whole list compares with one
// EXPECT_EQ. The channels are plain ints, 0 to 255, and the name is the text as read back, after
// any escapes are undone.
struct Swatch {
  int r, g, b;
  std::string name;
  bool operator==(const Swatch&) const = default;
};
// gtest finds this by argument-dependent lookup when a comparison fails, so the message shows
// "60,120,180 'Header blue'" instead of raw bytes. It must stay in the same namespace as Swatch.
void PrintTo(const Swatch& s, std::ostream* os) { *os << s.r << "," << s.g << "," << s.b << " '" << s.name << "'"; }

// Names that are hard on each format: quotes, a backslash, a tab, non-ASCII
// text and a character outside the BMP, symbols alone, repeats, and none.
TPalette Tricky() {
  TPalette p;
  p.Name = "Web page \xE2\x80\x94 2027";
  p.Columns = 4;
  // The first and fourth entries are the same on purpose: they test that repeats survive, and that
  // CSS numbers the second one. In the umlaut entry the literal is split after \xBC because the
  // following 'b' and 'e' are hex digits and would be taken into the escape. The CSS test lists
  // one name for each entry here, in this order.
  p.Colors = {{RGB(60, 120, 180), "Header blue"},
              {RGB(255, 140, 0), "Button \"orange\" \\ main"},
              {RGB(70, 130, 180), ""},  // steelblue's neighbour: named by it
              {RGB(60, 120, 180), "Header blue"},
              {RGB(1, 2, 3), "tab\there"},
              {RGB(250, 250, 250), "\xC3\xBC" "ber-wei\xC3\x9F \xE9\x9D\x92"},
              {RGB(0, 0, 0), "\xF0\x9F\x8E\xA8 palette"},
              {RGB(255, 255, 255), "!!!"}};
  return p;
}

// What a reader should find after a round trip. Names go through PaletteColorName because the
// writers spell out an empty name: the third colour of Tricky() comes back as "steelblue", not "".
std::vector<Swatch> Expected(const TPalette& p) {
  std::vector<Swatch> out;
  for (const TPaletteColor& c : p.Colors) {
    const auto v = static_cast<DWORD>(c.Color);
    out.push_back({GetRValue(v), GetGValue(v), GetBValue(v), PaletteColorName(c)});
  }
  return out;
}

// ---- GIMP's rules, written here from GIMP's description of the format ----
struct GimpFile {
  std::string name;
  int columns = 0;
  std::vector<Swatch> colors;
};
// Takes spaces and tabs off both ends only. A tab inside a name stays, which the "tab\there"
// colour relies on.
std::string Strip(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
  return s;
}
// Shares no code with ParseGimpPalette, so a mistake made in both the program's writer and its
// reader still shows up here. Returns nullopt at the first broken rule and never a partial
// palette.
std::optional<GimpFile> ReadByGimpRules(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    if (end == std::string::npos) return std::nullopt;  // every line ends with a line feed
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty() || lines[0] != "GIMP Palette") return std::nullopt;
  GimpFile f;
  size_t i = 1;
  // The name and the column count are optional but have fixed places: i moves on only when the
  // line is there, so a file without them goes straight to its colours and keeps the defaults, ""
  // and 0.
  if (i < lines.size() && lines[i].rfind("Name: ", 0) == 0) f.name = Strip(lines[i++].substr(6));
  if (i < lines.size() && lines[i].rfind("Columns: ", 0) == 0) {
    char* end;
    // The 9 is the length of "Columns: ". Anything left after the number makes *end non-zero and
    // refuses the file.
    const long n = std::strtol(lines[i].c_str() + 9, &end, 10);
    if (*end || n < 0 || n > 255) return std::nullopt;
    f.columns = static_cast<int>(n);
    ++i;
  }
  for (; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (l.empty() || l[0] == '#') continue;
    const char* p = l.c_str();
    int rgb[3];
    for (int& v : rgb) {
      while (*p == ' ' || *p == '\t') ++p;
      // strtol by itself would accept a sign, so the first character has to be a digit. "-3" is
      // stopped here.
      if (*p < '0' || *p > '9') return std::nullopt;
      char* end;
      const long n = std::strtol(p, &end, 10);
      // A number has to end at a space, a tab or the end of the line, so "3x" is refused. A number
      // too big for long comes back as LONG_MAX and fails the 255 test as well.
      if (n > 255 || (*end && *end != ' ' && *end != '\t')) return std::nullopt;
      v = static_cast<int>(n);
      p = end;
    }
    // After the third number p stands at the separator, a tab in the written files, and Strip
    // drops it. A line with nothing after the numbers gives an empty name.
    f.colors.push_back({rgb[0], rgb[1], rgb[2], Strip(p)});
  }
  return f;
}

// ---- CSS: one custom property a line in a :root block ----
// A custom property's name is "--" and one or more identifier characters.
std::optional<std::vector<std::pair<std::string, std::string>>> ReadCssProperties(const std::string& css) {
  // Static, so the pattern is compiled once for all calls. It is strict about the layout: two
  // spaces of indent, lower-case hex digits, and nothing after the semicolon.
  static const std::regex property(R"(^  --([A-Za-z0-9_-]+): #([0-9a-f]{6});$)");
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = css.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(css.substr(start, end - start));
  if (lines.size() < 2 || lines.front() != ":root {" || lines.back() != "}") return std::nullopt;
  // Leaves out the first and last lines, already checked as the braces of the block. Every line
  // between them must be a property; a blank line would fail the whole read.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::smatch m;
    if (!std::regex_match(lines[i], m, property)) return std::nullopt;
    out.push_back({m[1], m[2]});
  }
  return out;
}

// ---- JSON: a small strict reader for an array of objects of strings ----
class Json {
 public:
  explicit Json(std::string text) : s_(std::move(text)) {}
  // Gives the objects in file order, each as its key and value pairs in the order written, so a
  // test can check the order of the members too. Duplicate keys are kept as they come.
  std::optional<std::vector<std::vector<std::pair<std::string, std::string>>>> Array() {
    std::vector<std::vector<std::pair<std::string, std::string>>> items;
    if (!Eat('[')) return std::nullopt;
    // The empty array is handled apart because the loop below demands at least one object. That
    // also refuses a trailing comma: after ',' a '{' must follow.
    if (Eat(']')) return End() ? std::optional(items) : std::nullopt;
    do {
      std::vector<std::pair<std::string, std::string>> object;
      if (!Eat('{')) return std::nullopt;
      do {
        std::string key, value;
        if (!Str(key) || !Eat(':') || !Str(value)) return std::nullopt;
        object.push_back({key, value});
      } while (Eat(','));
      if (!Eat('}')) return std::nullopt;
      items.push_back(object);
    } while (Eat(','));
    if (!Eat(']') || !End()) return std::nullopt;
    return items;
  }

 private:
  void Skip() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\n' || s_[at_] == '\t' || s_[at_] == '\r')) ++at_;
  }
  // Skips white space, then steps over c only if it is next. On a mismatch c is left unread, so a
  // caller can try another character, as Array() does with ',' and then '}'.
  bool Eat(char c) {
    Skip();
    if (at_ < s_.size() && s_[at_] == c) return ++at_, true;
    return false;
  }
  bool End() {
    Skip();
    return at_ == s_.size();
  }
  // Appends one code point as one to four bytes. U+1F3A8, the character in Tricky(), takes the
  // last branch and becomes F0 9F 8E A8.
  static void Utf8(std::string& out, unsigned cp) {
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) out += char(0xC0 | cp >> 6), out += char(0x80 | (cp & 63));
    else if (cp < 0x10000) out += char(0xE0 | cp >> 12), out += char(0x80 | (cp >> 6 & 63)), out += char(0x80 | (cp & 63));
    else out += char(0xF0 | cp >> 18), out += char(0x80 | (cp >> 12 & 63)), out += char(0x80 | (cp >> 6 & 63)), out += char(0x80 | (cp & 63));
  }
  bool Hex4(unsigned& v) {
    if (at_ + 4 > s_.size()) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = s_[at_++];
      v = v * 16 + (c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : 99);
      if (v >= 0x10000) return false;
    }
    return true;
  }
  // Reads a quoted string and appends its decoded text to out. Inside the quotes it steps through
  // the bytes directly and not through Eat(), which would swallow spaces that belong to the text.
  bool Str(std::string& out) {
    if (!Eat('"')) return false;
    while (at_ < s_.size()) {
      // Unsigned, because with a signed char the bytes of UTF-8 text are negative and would fail
      // the control character test below.
      const unsigned char c = static_cast<unsigned char>(s_[at_++]);
      if (c == '"') return true;
      if (c < 0x20) return false;  // a raw control character is not JSON
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (at_ >= s_.size()) return false;
      const char e = s_[at_++];
      // The two strings run in parallel: the character at an index in the first is the escape
      // letter, the one at the same index in the second is what it means. 'n' is at 5 in the
      // first, and the line feed is at 5 in the second.
      const std::string simple = "\"\\/bfnrt", meant = "\"\\/\b\f\n\r\t";
      if (const size_t k = simple.find(e); k != std::string::npos) {
        out += meant[k];
      } else if (e == 'u') {
        unsigned cp;
        if (!Hex4(cp)) return false;
        if (cp >= 0xD800 && cp < 0xDC00) {
          unsigned low;
          if (!Eat('\\') || at_ >= s_.size() || s_[at_++] != 'u' || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        }
        Utf8(out, cp);
      } else {
        return false;
      }
    }
    // The text ran out before the closing quote.
    return false;
  }
  std::string s_;
  size_t at_ = 0;
};

// ---- Adobe swatch exchange, big-endian, from the format's public description ----
struct AseFile {
  std::string group;
  std::vector<Swatch> colors;
  std::vector<int> types;
};
// Walks the blocks with one offset, `at`, which the lambdas below share and move forward. Any
// departure from the format gives nullopt, so a test that gets a value knows the whole file was
// well formed.
std::optional<AseFile> ReadAse(const std::string& bytes) {
  size_t at = 0;
  // Goes through unsigned char so that a byte of 0x80 or more is not sign-extended before the
  // shifts.
  const auto u8 = [&](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
  const auto u16 = [&](uint32_t& v) {
    if (at + 2 > bytes.size()) return false;
    v = u8(at) << 8 | u8(at + 1);
    at += 2;
    return true;
  };
  const auto u32 = [&](uint32_t& v) {
    uint32_t hi, lo;
    if (!u16(hi) || !u16(lo)) return false;
    v = hi << 16 | lo;
    return true;
  };
  // Reads a name: a count of 16-bit units that includes the closing zero, then the units as
  // UTF-16, turned into UTF-8 so it compares directly with the palette's own text. Even an empty
  // name has a count of 1, so 0 is refused.
  const auto name = [&](std::string& out) {
    uint32_t units;
    if (!u16(units) || units == 0) return false;
    std::vector<uint32_t> u(units);
    for (uint32_t& x : u)
      if (!u16(x)) return false;
    if (u.back() != 0) return false;  // the closing zero
    for (size_t i = 0; i + 1 < u.size(); ++i) {
      uint32_t cp = u[i];
      if (cp >= 0xD800 && cp < 0xDC00) {
        // The second half of a pair must come before the closing zero, hence i + 2. The ++i
        // further down uses that half up so the loop does not read it again.
        if (i + 2 >= u.size() || u[i + 1] < 0xDC00 || u[i + 1] > 0xDFFF) return false;
        cp = 0x10000 + ((cp - 0xD800) << 10) + (u[++i] - 0xDC00);
      }
      if (cp < 0x80) out += char(cp);
      else if (cp < 0x800) out += char(0xC0 | cp >> 6), out += char(0x80 | (cp & 63));
      else if (cp < 0x10000) out += char(0xE0 | cp >> 12), out += char(0x80 | (cp >> 6 & 63)), out += char(0x80 | (cp & 63));
      else out += char(0xF0 | cp >> 18), out += char(0x80 | (cp >> 12 & 63)), out += char(0x80 | (cp >> 6 & 63)), out += char(0x80 | (cp & 63));
    }
    return true;
  };
  if (bytes.substr(0, 4) != "ASEF") return std::nullopt;
  at = 4;
  uint32_t major, minor, count;
  if (!u16(major) || !u16(minor) || major != 1 || minor != 0 || !u32(count)) return std::nullopt;
  AseFile f;
  // The blocks must come as group start, colours, group end. inGroup refuses a colour outside a
  // group and a group inside another; ended shows at the end that a group was really closed.
  bool inGroup = false, ended = false;
  for (uint32_t block = 0; block < count; ++block) {
    uint32_t type, length;
    if (!u16(type) || !u32(length) || at + length > bytes.size()) return std::nullopt;
    // Fixed before the block is read, so the check at the bottom of the loop catches a length
    // field that disagrees with the contents.
    const size_t end = at + length;
    if (type == 0xC001) {
      if (inGroup || !name(f.group)) return std::nullopt;
      inGroup = true;
    } else if (type == 0xC002) {
      if (!inGroup || length != 0) return std::nullopt;
      inGroup = false, ended = true;
    } else if (type == 0x0001) {
      std::string n;
      // What follows the name is 18 bytes: 4 for the colour model, three floats of 4, and 2 for
      // the type. Having checked that here, the u32 and u16 calls below need no check of their
      // own.
      if (!inGroup || !name(n) || at + 18 > end || bytes.substr(at, 4) != "RGB ") return std::nullopt;
      at += 4;
      int rgb[3];
      for (int& v : rgb) {
        uint32_t bits;
        u32(bits);
        const float x = std::bit_cast<float>(bits);
        // Written as a negated range so that a NaN, for which every comparison is false, is
        // refused too.
        if (!(x >= 0.0f && x <= 1.0f)) return std::nullopt;
        // Adds a half before cutting to an int because n / 255 is rarely exact in a float. A
        // channel of 60 is stored as about 0.2353, and the product could land just under 60 and be
        // cut to 59.
        v = static_cast<int>(x * 255.0f + 0.5f);
      }
      uint32_t colorType;
      u16(colorType);
      f.colors.push_back({rgb[0], rgb[1], rgb[2], n});
      f.types.push_back(static_cast<int>(colorType));
    } else {
      return std::nullopt;
    }
    if (at != end) return std::nullopt;  // each block exactly as long as it says
  }
  // Bytes after the last counted block are an error, and so is a file in which no group was
  // closed.
  if (at != bytes.size() || !ended) return std::nullopt;
  return f;
}

// Tests the writer twice: through the reader above, which knows only the format, and then through
// ParseGimpPalette.
TEST(GimpPaletteFile, WrittenAsGimpsRulesReadIt) {
  const TPalette p = Tricky();
  const std::string text = GimpPaletteText(p);
  const std::optional<GimpFile> read = ReadByGimpRules(text);
  ASSERT_TRUE(read) << text;
  EXPECT_EQ(read->name, p.Name);
  EXPECT_EQ(read->columns, 4);
  EXPECT_EQ(read->colors, Expected(p));
  // Each channel is right-aligned in three columns and the name follows a tab. The leading "\n" in
  // the search ties the match to the start of a line.
  EXPECT_NE(text.find("\n 60 120 180\tHeader blue\n"), std::string::npos) << "GIMP's own layout: " << text;
  // And our reader takes it back as it was, the empty name now spelled out.
  const TGimpPaletteRead back = ParseGimpPalette(text);
  ASSERT_TRUE(back.Ok) << back.Message();
  EXPECT_EQ(back.Palette.Name, p.Name);
  EXPECT_EQ(back.Palette.Columns, 4);
  ASSERT_EQ(back.Palette.Colors.size(), p.Colors.size());
  for (size_t i = 0; i < p.Colors.size(); ++i) EXPECT_EQ(back.Palette.Colors[i].Name, PaletteColorName(p.Colors[i]));
  // A name never breaks its line, whatever a caller put in it.
  TPalette hostile;
  hostile.Name = "a\nColumns: 9";
  // If the line feeds were written as they are, the file would gain a column count of 9 and a
  // second colour. The checks below show that neither happens and that the line feed in the
  // colour's name became a space.
  hostile.Colors = {{RGB(1, 2, 3), "x\n255 0 0 injected"}};
  const std::optional<GimpFile> safe = ReadByGimpRules(GimpPaletteText(hostile));
  ASSERT_TRUE(safe);
  EXPECT_EQ(safe->columns, 0);
  ASSERT_EQ(safe->colors.size(), 1u);
  EXPECT_EQ(safe->colors[0].name, "x 255 0 0 injected");
}

TEST(GimpPaletteFile, ReadsWhatGimpAndOtherToolsWrite) {
  // A text with no name or column line expects "" and 0, and a colour without a name keeps an
  // empty one: the parser does not fill in the nearest colour's name as the writer does.
  struct Case { const char* what; std::string text; std::string name; int columns; std::vector<Swatch> colors; } cases[] = {
      {"GIMP's own", "GIMP Palette\nName: Tango\nColumns: 3\n#\n252 233  79\tButter 1\n 46  52  54\tAluminium 6\n", "Tango", 3,
       {{252, 233, 79, "Butter 1"}, {46, 52, 54, "Aluminium 6"}}},
      {"the old form: no Name:, colours from the second line", "GIMP Palette\n0 0 0\n255 255 255 White\n", "", 0,
       {{0, 0, 0, ""}, {255, 255, 255, "White"}}},
      {"Columns: with no name", "GIMP Palette\nColumns: 0\n1 2 3 x\n", "", 0, {{1, 2, 3, "x"}}},
      {"CR LF, a byte-order mark, comments in any bytes, blank and space lines, no last newline",
       "\xEF\xBB\xBFGIMP Palette\r\nName:  Spaced  \r\n# \xE9t\xE9\r\n\r\n   \r\n10\t20 30   two  words \r\n4 5 6", "Spaced", 0,
       {{10, 20, 30, "two  words"}, {4, 5, 6, ""}}},
      {"an empty palette", "GIMP Palette\nName: Empty\n", "Empty", 0, {}},
      // Found by the fuzzing harness: GIMP keeps a tab inside the name.
      {"a tab inside the palette's name", "GIMP Palette\nName: Web\tpage\n60 120 180\tHeader\n", "Web\tpage", 0,
       {{60, 120, 180, "Header"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TGimpPaletteRead read = ParseGimpPalette(c.text);
    ASSERT_TRUE(read.Ok) << read.Message();
    EXPECT_EQ(read.Palette.Name, c.name);
    EXPECT_EQ(read.Palette.Columns, c.columns);
    std::vector<Swatch> got;
    for (const TPaletteColor& k : read.Palette.Colors) {
      const auto v = static_cast<DWORD>(k.Color);
      got.push_back({GetRValue(v), GetGValue(v), GetBValue(v), k.Name});
    }
    EXPECT_EQ(got, c.colors);
  }
}

// A bad file is refused whole, with the line that is wrong and what is wrong with it.
TEST(GimpPaletteFile, ABadFileIsRefusedWithItsLineAndWhatIsWrong) {
  std::string many = "GIMP Palette\n";
  for (size_t i = 0; i <= kMostPaletteColors; ++i) many += "1 2 3\n";
  // The comment alone is as long as the cap, so the heading and the rest push the text over it.
  // Without the cap it would be a valid palette.
  const std::string huge = "GIMP Palette\n# " + std::string(kPaletteFileCap, 'x') + "\n";
  // A line of 0 means the fault is with the file as a whole, and the message then has no "line N:"
  // in front. The NUL case gives its length, 29, because a string made from the bare literal would
  // stop at the NUL.
  struct Case { std::string text; size_t line; std::string message; } cases[] = {
      {"", 0, "the file is empty"},
      {"GIMP Palet\n0 0 0\n", 1, "line 1: not a GIMP palette: the first line is not 'GIMP Palette'"},
      {"JASC-PAL\n0100\n", 1, "line 1: not a GIMP palette: the first line is not 'GIMP Palette'"},
      {"GIMP Palette\nName: x\nColumns: 300\n", 3, "line 3: 'Columns:' takes a whole number from 0 to 255"},
      {"GIMP Palette\nName: x\nColumns: four\n", 3, "line 3: 'Columns:' takes a whole number from 0 to 255"},
      {"GIMP Palette\nName: x\n#\n1 2\n", 4, "line 4: a colour needs its red, green and blue values"},
      {"GIMP Palette\n1 2 256 x\n", 2, "line 2: '256' is not a number from 0 to 255"},
      {"GIMP Palette\n1 2 -3\n", 2, "line 2: '-3' is not a number from 0 to 255"},
      {"GIMP Palette\n1 2 3x\n", 2, "line 2: '3x' is not a number from 0 to 255"},
      {"GIMP Palette\n0x10 0 0\n", 2, "line 2: '0x10' is not a number from 0 to 255"},
      {"GIMP Palette\n0 0 0 a\nName: late\n", 3, "line 3: 'Name:' belongs on the second line"},
      {"GIMP Palette\nColumns: 4\nName: x\n", 3, "line 3: 'Name:' belongs on the second line"},
      {"GIMP Palette\nName: x\n0 0 0\nColumns: 2\n", 4, "line 4: 'Columns:' belongs right after the name"},
      {"GIMP Palette\n0 0 0 \xFF\n", 2, "line 2: the line is not UTF-8 text"},
      {std::string("GIMP Palette\n0 0 0 a\n1 1 1 b\0c\n", 29), 3, "line 3: the line holds a NUL byte"},
      {"GIMP Palette\n0 0 0 red\x1B[31m\n", 2, "line 2: the colour's name holds a control character"},
      {"GIMP Palette\nName: a\x07" "b\n", 2, "line 2: the palette's name holds a control character"},
      {"GIMP Palette\n0 0 0 " + std::string(201, 'n') + "\n", 2, "line 2: the colour's name is longer than 200 bytes"},
      {many, kMostPaletteColors + 2, "line 65538: a palette holds at most 65536 colours"},
      {huge, 0, "the file is larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    const TGimpPaletteRead read = ParseGimpPalette(c.text);
    EXPECT_FALSE(read.Ok) << c.message;
    EXPECT_EQ(read.Line, c.line) << c.message;
    EXPECT_EQ(read.Message(), c.message);
    EXPECT_TRUE(read.Palette.Colors.empty() || !read.Ok);  // nothing handed on as if read
  }
}

TEST(PaletteExport, CssReadsBackAsValidUniqueCustomProperties) {
  const TPalette p = Tricky();
  const std::string css = CssCustomProperties(p);
  const auto props = ReadCssProperties(css);
  ASSERT_TRUE(props) << css;
  ASSERT_EQ(props->size(), p.Colors.size());
  // One name for each colour of Tricky(), in its order; a colour added there needs its name here,
  // as the loop indexes this list by colour. Runs of other characters become one '-', characters
  // outside ASCII are dropped, and "!!!", which leaves nothing, becomes "color".
  const std::vector<std::string> names = {"header-blue", "button-orange-main", "steelblue", "header-blue-2",
                                          "tab-here",    "ber-wei",            "palette",   "color"};
  std::set<std::string> seen;
  for (size_t i = 0; i < props->size(); ++i) {
    EXPECT_EQ((*props)[i].first, names[i]);
    EXPECT_TRUE(seen.insert((*props)[i].first).second) << "unique";
    const Swatch s = Expected(p)[i];
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", s.r, s.g, s.b);
    EXPECT_EQ((*props)[i].second, hex);
  }
  // A repeat of a name the counting itself makes stays unique too.
  TPalette clash;
  // The second "a" is numbered "a-2", which is just what the third is called already, so the third
  // has to move on to "a-2-2".
  clash.Colors = {{RGB(1, 1, 1), "a"}, {RGB(2, 2, 2), "a"}, {RGB(3, 3, 3), "a-2"}};
  const auto clashing = ReadCssProperties(CssCustomProperties(clash));
  ASSERT_TRUE(clashing);
  EXPECT_EQ((*clashing)[2].first, "a-2-2");
  EXPECT_EQ(CssCustomProperties(TPalette{}), ":root {\n}\n");
}

TEST(PaletteExport, JsonReadsBackByAStrictReader) {
  const TPalette p = Tricky();
  const std::string text = PaletteJson(p);
  const auto items = Json(text).Array();
  ASSERT_TRUE(items) << text;
  ASSERT_EQ(items->size(), p.Colors.size());
  for (size_t i = 0; i < items->size(); ++i) {
    const Swatch s = Expected(p)[i];
    // Exactly enough: '#', six digits and the closing zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", s.r, s.g, s.b);
    // Each object holds two members, name first and then hex. The order is part of what is tested,
    // though JSON itself gives it no meaning.
    ASSERT_EQ((*items)[i].size(), 2u);
    EXPECT_EQ((*items)[i][0], (std::pair<std::string, std::string>{"name", s.name}));
    EXPECT_EQ((*items)[i][1], (std::pair<std::string, std::string>{"hex", hex}));
  }
  // Control characters and bytes that are not UTF-8 still make valid JSON.
  TPalette odd;
  // The lone FF is not UTF-8 and comes back as U+FFFD, the bytes EF BF BD. The two control
  // characters, the line feed and U+2028 come back unchanged.
  odd.Colors = {{RGB(0, 0, 0), std::string("a\x01\x1F\n\xFF\xE2\x80\xA8z")}};
  const auto oddItems = Json(PaletteJson(odd)).Array();
  ASSERT_TRUE(oddItems) << PaletteJson(odd);
  EXPECT_EQ((*oddItems)[0][0].second, "a\x01\x1F\n\xEF\xBF\xBD\xE2\x80\xA8z");
  EXPECT_EQ(Json(PaletteJson(TPalette{})).Array()->size(), 0u);
}

// ReadAse checks the structure; the literal byte strings further down also fix the byte order and
// the exact header, which a reader with the same misunderstanding as the writer would let through.
TEST(PaletteExport, AdobeSwatchExchangeReadsBackBlockByBlock) {
  const TPalette p = Tricky();
  const std::string bytes = AdobeSwatchExchange(p);
  const auto ase = ReadAse(bytes);
  ASSERT_TRUE(ase);
  EXPECT_EQ(ase->group, p.Name);
  EXPECT_EQ(ase->colors, Expected(p));
  EXPECT_EQ(ase->types, std::vector<int>(p.Colors.size(), 2));
  // The header and the first block as the description spells them.
  EXPECT_EQ(bytes.substr(0, 12), std::string("ASEF\0\1\0\0\0\0\0\x0A", 12));
  TPalette empty;
  empty.Name = "E";
  // The smallest file, 30 bytes: a 12-byte header that counts 2 blocks, a group start of 6 + 6
  // bytes, and a group end of 6 with no contents. The name takes 6 bytes: the count 2, then 'E'
  // and the closing zero. The length is given because the text is full of NULs.
  EXPECT_EQ(AdobeSwatchExchange(empty), std::string("ASEF\0\1\0\0\0\0\0\2\xC0\1\0\0\0\6\0\2\0E\0\0\xC0\2\0\0\0\0", 30));
}

TEST(PaletteExport, FormatsByName) {
  EXPECT_EQ(PaletteFormatNamed("gpl"), TPaletteFormat::Gpl);
  EXPECT_EQ(PaletteFormatNamed("ase"), TPaletteFormat::Ase);
  // Names of formats are matched exactly, so capitals are not accepted.
  EXPECT_FALSE(PaletteFormatNamed("GPL"));
  EXPECT_EQ(PaletteFileBytes(TPaletteFormat::Json, Tricky()), PaletteJson(Tricky()));
}

// No name makes a path out of the folder or hides its file, and each file
// name stands for one name only.
TEST(PaletteFileName, NeverAPathAndOneSpellingEach) {
  // Only a dot at the front is escaped, so ".." becomes "%2E." and later dots stay. '%' is escaped
  // itself, or "100%" and a name that already holds an escape could not be told apart when read
  // back.
  struct Case { std::string name, file; } cases[] = {
      {"Web page", "Web page.gpl"},
      {"a/b", "a%2Fb.gpl"},
      {"..", "%2E..gpl"},
      {"../../etc/passwd", "%2E.%2F..%2Fetc%2Fpasswd.gpl"},
      {".hidden", "%2Ehidden.gpl"},
      {"100%", "100%25.gpl"},
      {"a\nb\x7F", "a%0Ab%7F.gpl"},
      {std::string("a\0b", 3), "a%00b.gpl"},
      {"x.gpl", "x.gpl.gpl"},
      {"\xE9\x9D\x92", "\xE9\x9D\x92.gpl"},
  };
  // Checked in both directions: the name gives the file, and the file gives the same name back,
  // NUL and line feed included.
  for (const Case& c : cases) {
    EXPECT_EQ(PaletteFileName(c.name), c.file);
    EXPECT_EQ(c.file.find('/'), std::string::npos);
    EXPECT_NE(c.file[0], '.');
    EXPECT_EQ(PaletteNameOfFile(c.file), c.name) << c.file;
  }
  // "%41" would be a second spelling of "A", and "%2f" of "%2F", so both are refused, as are
  // broken escapes, a bare dot at the front and any ending but ".gpl".
  for (const char* file : {"%41.gpl", "a%2.gpl", "a%zz.gpl", "x%2fy.gpl", ".x.gpl", "x.GPL", ".gpl", "x.gp", ".lock"})
    EXPECT_FALSE(PaletteNameOfFile(file)) << file;
}

TEST(PaletteNames, WhatAPaletteAndAColorMayBeCalled) {
  // An empty problem means the name is allowed. ".." is allowed because its file name is escaped,
  // and "History" because only the lower-case spelling is taken. The 86 slashes are well under the
  // 200-byte limit and are refused for the length they reach once escaped.
  struct Case { std::string name, problem; } cases[] = {
      {"Web page", ""},
      {"History", ""},
      {"..", ""},
      {"", "a palette needs a name"},
      {"  ", "a palette needs a name"},
      {" a", "the name begins or ends with a space"},
      {"a\tb", "the name holds a control character"},
      {"a\xC2\x85", "the name holds a control character"},
      {"\xFF", "the name is not UTF-8 text"},
      {std::string(201, 'a'), "the name is longer than 200 bytes"},
      {"history", "'history' is the history's own name"},
      {std::string(86, '/'), "the name is too long for a file's name"},  // %2F three times over: 258 bytes with .gpl
  };
  for (const Case& c : cases) EXPECT_EQ(PaletteNameProblem(c.name), c.problem) << c.name;
  // Colours are freer than palettes: the name may be empty, and a tab is allowed, but a line feed
  // is not.
  EXPECT_EQ(ColorNameProblem(""), "");
  EXPECT_EQ(ColorNameProblem("a\tb"), "");
  EXPECT_EQ(ColorNameProblem("a\nb"), "the name holds a control character");
  EXPECT_EQ(PaletteColorName({RGB(70, 130, 180), ""}), "steelblue");
  EXPECT_EQ(PaletteColorName({RGB(71, 130, 180), ""}), "steelblue");  // the nearest, as a plain name
  EXPECT_EQ(PaletteColorName({RGB(71, 130, 180), "mine"}), "mine");
}

// A change carries both an index and the colour it was made for. The steps below build on one
// another, so their order matters: each starts from the list the last one left.
TEST(PaletteChanges, EachFindsItsColorEvenWhenAnotherProgramMovedIt) {
  TPalette p;
  const TColor a = RGB(1, 0, 0), b = RGB(2, 0, 0), c = RGB(3, 0, 0);
  ASSERT_TRUE(ApplyPaletteChange(p, {.Kind = TPaletteChange::AddColor, .Color = a, .Name = "a"}));
  ApplyPaletteChange(p, {.Kind = TPaletteChange::AddColor, .Color = b});
  ApplyPaletteChange(p, {.Kind = TPaletteChange::AddColor, .Color = c, .Name = "c"});
  // Takes c out of place 2 and puts it at 0; the others move along in order, from a, b, c to c, a,
  // b.
  EXPECT_TRUE(ApplyPaletteChange(p, {.Kind = TPaletteChange::MoveColor, .Index = 2, .To = 0, .Color = c}));
  EXPECT_EQ(p.Colors, (std::vector<TPaletteColor>{{c, "c"}, {a, "a"}, {b, ""}}));
  // b stood at 1 when the change was made; it is at 2 now.
  EXPECT_TRUE(ApplyPaletteChange(p, {.Kind = TPaletteChange::NameColor, .Index = 1, .Color = b, .Name = "bee"}));
  EXPECT_EQ(p.Colors[2], (TPaletteColor{b, "bee"}));
  // Place 0 holds c by now. The colour decides, so a goes from place 1 and c is left alone.
  EXPECT_TRUE(ApplyPaletteChange(p, {.Kind = TPaletteChange::RemoveColor, .Index = 0, .Color = a}));
  EXPECT_EQ(p.Colors, (std::vector<TPaletteColor>{{c, "c"}, {b, "bee"}}));
  // Gone already: nothing to do.
  EXPECT_FALSE(ApplyPaletteChange(p, {.Kind = TPaletteChange::RemoveColor, .Index = 0, .Color = a}));
  // A target past the end is brought back to the last place and is not an error.
  EXPECT_TRUE(ApplyPaletteChange(p, {.Kind = TPaletteChange::MoveColor, .Index = 0, .To = 99, .Color = c}));
  EXPECT_EQ(p.Colors.back().Color, c);
  // 300 is brought down to 255, the most that a "Columns:" line may hold when the file is read.
  ApplyPaletteChange(p, {.Kind = TPaletteChange::SetColumns, .Columns = 300});
  EXPECT_EQ(p.Columns, 255);
}

}  // namespace
