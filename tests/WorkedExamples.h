// Channels and the three texts the main window shows for them, in an order
// that changes every channel from one example to the next and ends on black.
#pragma once

struct WorkedExample {
  int r, g, b;
  const char16_t *html, *delphi, *dec;
};

inline constexpr WorkedExample kWorkedExamples[] = {
    {255, 128, 0, u"#FF8000", u"$000080FF", u"33023"},
    {18, 52, 86, u"#123456", u"$00563412", u"5649426"},
    {0, 0, 255, u"#0000FF", u"$00FF0000", u"16711680"},
    {255, 255, 255, u"#FFFFFF", u"$00FFFFFF", u"16777215"},
    {0, 0, 0, u"#000000", u"$00000000", u"0"},
};
