// The main window's eyedropper on a display with a colour profile, on a real
// X server: colord-data's test profiles on the root window as the ICC
// Profiles in X convention puts them, samples in the display's values and
// in sRGB (a direct sample, and a real drag with the magnifier), a refused
// profile, profiles set and removed while the program runs, one per
// monitor, and the picture's menu. Prints the table of what it read.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QSize>
#include <cmath>
#include <string>
#include <vector>

#include "DisplayProfile.h"
#include "MagnifierSpots.h"
#include "RootProfiles.h"
#include "StderrCapture.h"
#include "StripesFixture.h"

namespace {

// A window of the test's own colours beside the fixture's stripes: a
// colour sRGB holds, a green only wide-gamut displays show, a grey.
constexpr TColor kColors[3] = {RGB(200, 100, 50), RGB(0, 255, 0), RGB(128, 128, 128)};
constexpr int kColorsLeft = 400, kColorsTop = 20, kColorSide = 80;

std::string Triple(TColor c) {
  const auto v = static_cast<DWORD>(c);
  return std::to_string(GetRValue(v)) + "," + std::to_string(GetGValue(v)) + "," + std::to_string(GetBValue(v));
}
TColor Swapped(TColor c) {
  const auto v = static_cast<DWORD>(c);
  return RGB(GetGValue(v), GetRValue(v), GetBValue(v));
}

// Whether LittleCMS is mapped into this process.
bool LittleCmsLoaded() {
  QFile maps("/proc/self/maps");
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("liblcms2");
}

std::vector<std::uint8_t> Truncated(size_t bytes) {
  std::vector<std::uint8_t> b = IccFile("SwappedRedAndGreen.icc");
  b.resize(bytes);
  return b;
}

struct Profiled : MainFormBesideStripes {
  KnownColorsWindow colors;
  RootProfiles profiles;  // each one set is removed after the test

  void SetUp() override {
    ASSERT_TRUE(colors.Show(kColors, kColorSide, kColorSide, kColorsLeft, kColorsTop));
    ASSERT_NO_FATAL_FAILURE(MainFormBesideStripes::SetUp());
  }
  void TearDown() override {
    // The choice lasts while the program runs: back to the default (no
    // window when the set-up failed).
    if (form) form->Eyedropper->SrgbItem->Click();
    MainFormBesideStripes::TearDown();
  }

  static TPoint Color(int i) {
    return Point(kColorsLeft + i * kColorSide + kColorSide / 2, kColorsTop + kColorSide / 2);
  }

  // A direct sample, as a tick of the drag without the magnifier takes it:
  // the channels it writes, in the values chosen as the menu chooses them.
  TColor SampleAt(TPoint p, TColorSpace space, bool* outOfGamut = nullptr) {
    (space == TColorSpace::Display ? form->Eyedropper->DisplayValuesItem : form->Eyedropper->SrgbItem)->Click();
    MoveTo(p);
    EXPECT_TRUE(InputHandled());
    form->Image1->Hide();  // as during a drag: the tick writes what it samples
    form->Timer1Timer(form->Timer1);
    form->Image1->Show();
    if (outOfGamut) *outOfGamut = form->Eyedropper->Magnifier1->OutOfGamut();
    return Channels();
  }

  // Opens the picture's menu with the right button; the toolkit's menu, or null.
  QMenu* OpenMenu() {
    MoveTo(form->Image1->ClientToScreen(Point(32, 19)));
    Xdotool({"click", "3"});
    WaitFor([] { return QApplication::activePopupWidget() && QApplication::activePopupWidget()->isVisible(); });
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  // The magnifier's text once it reads `text` (the next ticks), or what it reads after the deadline.
  String MagnifierText(const String& text) {
    return Eventually([this] { return form->Eyedropper->Magnifier1->Text(); }, text);
  }
  static QAction* Item(QMenu* menu, int i) { return menu ? menu->actions().value(i) : nullptr; }
};

// First in the file: nothing before it has read a profile in this process.
TEST_F(Profiled, WithoutAProfileNothingChangesAndLittleCmsIsNotLoaded) {
  for (int i = 0; i < 3; ++i)
    for (TColorSpace space : {TColorSpace::Display, TColorSpace::Srgb}) {
      bool out = true;
      EXPECT_EQ(SampleAt(Color(i), space, &out), kColors[i]) << i;
      EXPECT_FALSE(out);
    }
  EXPECT_EQ(DisplayProfileState(), TDisplayProfileState::NoProfile);
  EXPECT_FALSE(LittleCmsLoaded()) << "no profile, no LittleCMS";
  profiles.Set(IccFile("SwappedRedAndGreen.icc"));
  EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb), Swapped(kColors[0]));
  EXPECT_TRUE(LittleCmsLoaded()) << "loaded with the first profile";
}

TEST_F(Profiled, EachProfileGivesItsSrgbValuesAndTheDisplayValuesStay) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;  // empty: no profile
    TColor srgb[3];
    bool out[3];
  } cases[] = {
      {"none", {}, {kColors[0], kColors[1], kColors[2]}, {}},
      {"SwappedRedAndGreen.icc", IccFile("SwappedRedAndGreen.icc"),
       {Swapped(kColors[0]), Swapped(kColors[1]), kColors[2]}, {}},
      // Equivalent to sRGB: detected and left alone, not one value moves.
      {"sRGB.icc", IccFile("sRGB.icc"), {kColors[0], kColors[1], kColors[2]}, {}},
      // The green lies outside sRGB: clamped into it and marked.
      {"AdobeRGB1998.icc", IccFile("AdobeRGB1998.icc"), {RGB(227, 100, 42), RGB(0, 255, 0), RGB(129, 129, 129)},
       {false, true, false}},
      {"truncated to 1000 bytes", Truncated(1000), {kColors[0], kColors[1], kColors[2]}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bytes.empty()) profiles.Remove();
    else profiles.Set(c.bytes);
    for (int i = 0; i < 3; ++i) {
      bool outDisplay = true, out = !c.out[i];
      const TColor display = SampleAt(Color(i), TColorSpace::Display, &outDisplay);
      const TColor srgb = SampleAt(Color(i), TColorSpace::Srgb, &out);
      EXPECT_EQ(display, kColors[i]) << i;
      EXPECT_FALSE(outDisplay) << i;
      EXPECT_EQ(srgb, c.srgb[i]) << i;
      EXPECT_EQ(out, c.out[i]) << i;
      PrintProfileRow("main window", c.name, Triple(kColors[i]), Triple(display), Triple(srgb), out);
    }
  }
}

TEST_F(Profiled, ADragShowsSrgbBesideTheScreensOwnPixelsAndMarksAColorOutside) {
  profiles.Set(IccFile("SwappedRedAndGreen.icc"));
  ASSERT_NO_FATAL_FAILURE(PressOnPicture());
  EXPECT_EQ(PickedAt(Color(0), Swapped(kColors[0])), Swapped(kColors[0]));
  EXPECT_EQ(MagnifierText(u"#64C832"), u"#64C832");
  // The magnifier's blocks are the screen's own pixels; its swatch is the sample.
  const MagnifierSpots spots = MagnifierFor(QPoint(Color(0).X, Color(0).Y), QSize(Screen->Width(), Screen->Height()));
  QImage shot = ScreenshotWhen([&](const QImage& s) {
    return PixelAt(s, spots.centre.x(), spots.centre.y()) == kColors[0] &&
           PixelAt(s, spots.swatch.x(), spots.swatch.y()) == Swapped(kColors[0]);
  });
  EXPECT_EQ(PixelAt(shot, spots.centre.x(), spots.centre.y()), kColors[0]);
  EXPECT_EQ(PixelAt(shot, spots.swatch.x(), spots.swatch.y()), Swapped(kColors[0]));
  // A profile changed in the middle of the drag counts from the next tick.
  profiles.Set(IccFile("AdobeRGB1998.icc"));
  EXPECT_EQ(PickedAt(Color(1), RGB(0, 255, 0)), RGB(0, 255, 0));
  EXPECT_EQ(MagnifierText(u"#00FF00 !"), u"#00FF00 !");
  MoveTo(Color(2));
  EXPECT_EQ(MagnifierText(u"#818181"), u"#818181");
  ASSERT_NO_FATAL_FAILURE(Release());
  PrintProfileRow("drag", "SwappedRedAndGreen.icc", Triple(kColors[0]), Triple(kColors[0]),
                  Triple(Swapped(kColors[0])), false);
  PrintProfileRow("drag", "AdobeRGB1998.icc", Triple(kColors[1]), Triple(kColors[1]), "0,255,0", true);
}

TEST_F(Profiled, ABrokenProfileIsSaidOnceAndTheValuesStayTheDisplays) {
  // Not the table's truncation: this process tells each profile once.
  const std::vector<std::uint8_t> broken = Truncated(2000);
  StderrCapture err;
  profiles.Set(broken);
  for (int round = 0; round < 3; ++round) {
    bool out = true;
    EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb, &out), kColors[0]);
    EXPECT_FALSE(out);
    profiles.Remove();
    profiles.Set(broken);
  }
  EXPECT_EQ(DisplayProfileState(), TDisplayProfileState::Refused);
  const std::string text = err.Text();
  size_t lines = 0;
  for (size_t at = 0; (at = text.find("velmora: ", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, 1u) << text;
  EXPECT_NE(text.find("velmora: the display's colour profile (_ICC_PROFILE, 2000 bytes) is refused: it is truncated "
                      "(2000 of the"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("the eyedropper reports the display's values\n"), std::string::npos) << text;
}

TEST_F(Profiled, AProfileSetOrRemovedWhileRunningCountsFromTheNextRead) {
  EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb), kColors[0]);
  profiles.Set(IccFile("SwappedRedAndGreen.icc"));
  EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb), Swapped(kColors[0]));
  profiles.Set(IccFile("sRGB.icc"));
  EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb), kColors[0]);
  profiles.Set(IccFile("SwappedRedAndGreen.icc"));
  EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb), Swapped(kColors[0]));
  profiles.Remove();
  EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb), kColors[0]);
  // An empty property holds no profile: sRGB, nothing refused.
  profiles.Set({});
  EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb), kColors[0]);
  EXPECT_EQ(DisplayProfileState(), TDisplayProfileState::NoProfile);
}

// The monitors as `xrandr --listmonitors` lists them, in RandR's order
// (lines like " 0: +*screen 1280/339x1024/271+0+0  screen": '+' made from an
// output, '*' primary): their names, and the primary one's output.
std::vector<QString> ListMonitors(QString* primaryOutput = nullptr) {
  std::vector<QString> names;
  for (const QString& line : QString::fromUtf8(RunTool("xrandr", {"--listmonitors"})).split('\n')) {
    const QStringList f = line.simplified().split(' ');
    if (f.size() < 3 || !f[0].endsWith(':')) continue;
    QString name = f[1];
    const bool primary = name.startsWith("+*") || name.startsWith('*');
    while (name.startsWith('+') || name.startsWith('*')) name.remove(0, 1);
    names.push_back(name);
    if (primary && primaryOutput) *primaryOutput = f.size() > 3 ? f[3] : name;
  }
  return names;
}

TEST_F(Profiled, EachMonitorHasItsOwnPropertyInRandrsOrder) {
  // Two monitors side by side. A primary monitor would come first and cover
  // them both (the screen's own, which a window manager of an earlier test
  // may have made primary): none is primary for the test, as before after.
  QString primary;
  ListMonitors(&primary);
  if (!primary.isEmpty()) RunTool("xrandr", {"--noprimary"});
  const int half = Screen->Width() / 2;
  int code = 0;
  RunTool("xrandr", {"--setmonitor", "velmora-left", QString("%1/100x1024/100+0+0").arg(half), "none"}, &code);
  ASSERT_EQ(code, 0);
  RunTool("xrandr", {"--setmonitor", "velmora-right", QString("%1/100x1024/100+%1+0").arg(half), "none"}, &code);
  ASSERT_EQ(code, 0);
  const std::vector<QString> order = ListMonitors();
  ASSERT_GE(order.size(), 2u);
  ASSERT_EQ(order[0], "velmora-left") << "client monitors come first, in the order they were made";
  ASSERT_EQ(order[1], "velmora-right");
  KnownColorsWindow right;
  ASSERT_TRUE(right.Show(kColors, kColorSide, kColorSide, half + 100, 300));
  const TPoint onRight = Point(half + 100 + kColorSide / 2, 300 + kColorSide / 2);
  profiles.Set(IccFile("SwappedRedAndGreen.icc"), "_ICC_PROFILE_1");
  EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb), kColors[0]) << "the left monitor has no profile";
  EXPECT_EQ(SampleAt(onRight, TColorSpace::Srgb), Swapped(kColors[0])) << "the right one has";
  profiles.Set(IccFile("SwappedRedAndGreen.icc"), "_ICC_PROFILE");
  profiles.Remove("_ICC_PROFILE_1");
  EXPECT_EQ(SampleAt(Color(0), TColorSpace::Srgb), Swapped(kColors[0]));
  EXPECT_EQ(SampleAt(onRight, TColorSpace::Srgb), kColors[0]);
  RunTool("xrandr", {"--delmonitor", "velmora-left"});
  RunTool("xrandr", {"--delmonitor", "velmora-right"});
  if (!primary.isEmpty()) RunTool("xrandr", {"--output", primary, "--primary"});
  // One monitor again: the first property covers the whole screen.
  profiles.Set(IccFile("SwappedRedAndGreen.icc"), "_ICC_PROFILE");
  EXPECT_EQ(SampleAt(onRight, TColorSpace::Srgb), Swapped(kColors[0]));
}

TEST_F(Profiled, ThePicturesMenuOffersSrgbWhereAProfileConvertsAndKeepsTheChoice) {
  const struct {
    const char* profile;  // none: no profile
    const char* caption;
    bool enabled;
  } cases[] = {
      {nullptr, "sRGB (no display profile)", false},
      {"sRGB.icc", "sRGB (the display profile is sRGB)", false},
      {"SwappedRedAndGreen.icc", "sRGB", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    if (c.profile) profiles.Set(IccFile(c.profile));
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "the picture's menu did not open";
    ASSERT_EQ(menu->actions().size(), 10);
    EXPECT_TRUE(Item(menu, 5)->isSeparator());
    EXPECT_EQ(Item(menu, 6)->text(), "Display values");
    EXPECT_TRUE(Item(menu, 6)->isEnabled());
    EXPECT_FALSE(Item(menu, 6)->isChecked());
    EXPECT_EQ(Item(menu, 7)->text(), c.caption);
    EXPECT_EQ(Item(menu, 7)->isEnabled(), c.enabled);
    EXPECT_TRUE(Item(menu, 7)->isChecked()) << "sRGB is the default";
    Xdotool({"key", "Escape"});
    EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  }
  // Chosen with a real click, "Display values" stays chosen for the run.
  QMenu* menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  const QPointF centre = menu->mapToGlobal(menu->actionGeometry(Item(menu, 6)).center());
  MoveTo(static_cast<int>(std::lround(centre.x())), static_cast<int>(std::lround(centre.y())));
  Xdotool({"click", "1"});
  EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; })) << "the choice closes the menu";
  EXPECT_TRUE(form->Eyedropper->DisplayValuesItem->Checked());
  ASSERT_NO_FATAL_FAILURE(PressOnPicture());
  EXPECT_EQ(PickedAt(Color(0), kColors[0]), kColors[0]) << "the display's own values";
  EXPECT_EQ(MagnifierText(u"#C86432"), u"#C86432");
  ASSERT_NO_FATAL_FAILURE(Release());
  menu = OpenMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(Item(menu, 6)->isChecked());
  EXPECT_FALSE(Item(menu, 7)->isChecked());
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
}

}  // namespace
