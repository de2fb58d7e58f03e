// KDE's ways to the screen on a Wayland session, against the stand-in KWin
// and portal on a private session bus: KWin's own screenshot read from its
// pipe by the layout it answers (and every layout that cannot be read
// refused before any memory is set aside), the fall to the portal when KWin
// refuses, has none or fails, KWin's own colour pick, and a pick that
// comes back "cancelled" with nothing on the screen to call off told apart
// from a cancel, with what is known of why.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "Forms.h"
#include "KWinScreenShot_p.h"
#include "PortalStandIn.h"
#include "ScreenCapture_p.h"
#include "WaylandPick.h"

namespace {

// ---- the layout KWin answers -------------------------------------------------------------

QVariantMap Layout(uint width, uint height, uint stride, uint format) {
  return {{"type", QStringLiteral("raw")}, {"width", width}, {"height", height}, {"stride", stride}, {"format", format}};
}

TEST(KWinShotLayout, OnlyALayoutThatCanBeReadSafelyIsRead) {
  const uint argb = QImage::Format_ARGB32_Premultiplied;
  const auto with = [](QVariantMap m, const char* key, QVariant v) {
    if (v.isValid()) m[key] = v;
    else m.remove(key);
    return m;
  };
  const QVariantMap good = Layout(1280, 800, 5120, argb);
  struct Case {
    const char* name;
    QVariantMap results;
    bool read;
  } cases[] = {
      {"KWin's own", good, true},
      {"with its scale", with(good, "scale", 2.0), true},
      {"rows padded within their alignment", Layout(1279, 800, 5120, argb), true},
      {"64 bits a pixel", Layout(1280, 800, 10240, QImage::Format_RGBA64), true},
      {"no width", with(good, "width", {}), false},
      {"a width of another type", with(good, "width", 1280), false},
      {"a type other than raw", with(good, "type", QStringLiteral("png")), false},
      {"no pixels", Layout(0, 800, 5120, argb), false},
      {"a side too long", Layout(65536, 1, 262144, argb), false},
      {"the longest side", Layout(65535, 1, 262140, argb), true},
      {"no format", Layout(1280, 800, 5120, QImage::Format_Invalid), false},
      {"a format past the last", Layout(1280, 800, 5120, QImage::NImageFormats), false},
      {"a colour table", Layout(1280, 800, 1280, QImage::Format_Indexed8), false},
      {"16 bits a pixel", Layout(1280, 800, 2560, QImage::Format_RGB16), false},
      {"grey", Layout(1280, 800, 1280, QImage::Format_Grayscale8), false},
      {"rows shorter than their pixels", Layout(1280, 800, 5116, argb), false},
      {"rows padded past any alignment", Layout(1280, 800, 5120 + 64, argb), false},
      {"rows not whole words apart", Layout(1279, 800, 5118, argb), false},
      {"more pixels than any still image", Layout(16384, 8193, 65536, argb), false},
      {"as many as any", Layout(16384, 8192, 65536, argb), true},
      {"a scale not a number", with(good, "scale", std::nan("")), false},
      {"a scale of 0", with(good, "scale", 0.0), false},
      {"a scale below 0", with(good, "scale", -1.0), false},
      {"an endless scale", with(good, "scale", std::numeric_limits<double>::infinity()), false},
      {"a scale of another type", with(good, "scale", 2u), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KWinShotLayout layout;
    std::string why;
    EXPECT_EQ(ReadKWinShotLayout(c.results, layout, why), c.read) << why;
    EXPECT_EQ(why.empty(), c.read) << "a refusal says why";
  }
  KWinShotLayout layout;
  std::string why;
  ASSERT_TRUE(ReadKWinShotLayout(with(good, "scale", 1.5), layout, why));
  EXPECT_EQ(layout.Width, 1280);
  EXPECT_EQ(layout.Height, 800);
  EXPECT_EQ(layout.Stride, 5120);
  EXPECT_EQ(layout.Format, QImage::Format_ARGB32_Premultiplied);
  EXPECT_EQ(layout.Scale, 1.5);
  EXPECT_EQ(layout.Bytes(), 5120 * 800);
}

TEST(KWinShotImage, PixelsReadByTheirLayout) {
  // Three pixels in a row of 16 bytes: the fourth word is padding.
  const QRgb pixels[] = {0xFF102030, 0xFF405060, 0xFF708090};
  QByteArray argb(16, '\x7f');
  memcpy(argb.data(), pixels, sizeof pixels);
  for (const QImage::Format f : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
    const QImage image = KWinShotImage(KWinShotLayout{3, 1, 16, f, 1}, argb);
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, 0), pixels[x]) << x;
  }
  // Bytes in red, green, blue, alpha order, rows 16 bytes apart.
  QByteArray rgba;
  for (const QRgb p : pixels) rgba.append(char(qRed(p))).append(char(qGreen(p))).append(char(qBlue(p))).append('\xff');
  rgba.append(4, '\0');
  rgba += rgba;
  const QImage image = KWinShotImage(KWinShotLayout{3, 2, 16, QImage::Format_RGBA8888, 1}, rgba);
  ASSERT_EQ(image.format(), QImage::Format_RGB32);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.pixel(x, y), pixels[x]) << x << "," << y;
  EXPECT_TRUE(KWinShotImage(KWinShotLayout{3, 2, 16, QImage::Format_RGBA8888, 1}, rgba.left(31)).isNull())
      << "bytes cut short";
}

// ---- over the bus, on KDE -------------------------------------------------------------------

// One private bus for the whole program: the toolkit connects to the session bus once.
PrivateBus& Bus() {
  static PrivateBus bus;
  return bus;
}

// The stand-in KWin's pixel (x, y) (tests/portal/velmora-test-portal.cpp).
QRgb KWinPixel(int x, int y) { return 0xFF000000u | (0x40u * x) << 16 | (0x80u * y) << 8 | 0x33u; }

// A session that says it is KDE's, with a home of its own (where the
// portal's KDE backend saves its shots: a Pictures folder, or none).
struct KdeDesktop : ::testing::Test {
  static void SetUpTestSuite() {
    if (Bus().Address().isEmpty()) {
      const QString address = Bus().Start();
      ASSERT_FALSE(address.isEmpty()) << "dbus-daemon did not start";
      setenv("DBUS_SESSION_BUS_ADDRESS", qPrintable(address), 1);
    }
  }
  void SetUp() override {
    for (const char* v : {"XDG_CURRENT_DESKTOP", "HOME", "XDG_CONFIG_HOME"}) saved_.push_back({v, qgetenv(v)});
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    qputenv("HOME", home_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home_.filePath("config").toLocal8Bit());
    ASSERT_TRUE(QDir(home_.path()).mkpath("Pictures"));
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value.isNull()) qunsetenv(name);
      else qputenv(name, value);
    }
  }
  bool StartPortal(const QStringList& args) { return portal.Start(Bus().Address(), args); }
  // A portal's screenshot, written as the portal writes one (the program
  // deletes it once read): the stand-in's answer that hands it over.
  QString PortalShot() {
    QImage shot(8, 8, QImage::Format_RGB32);
    shot.fill(qRgb(1, 2, 3));
    const QString file = files_.filePath("Screenshot.png");
    EXPECT_TRUE(shot.save(file, "PNG"));
    return "file=" + file;
  }
  void NoPictures() { ASSERT_TRUE(QDir(home_.filePath("Pictures")).removeRecursively()); }

  // One still image, as the eyedropper asks for it.
  struct Captured {
    QImage image;
    std::vector<std::string> known;
    std::string Known() const {
      std::string all;
      for (const std::string& k : known) all += k + "|";
      return all;
    }
  };
  Captured Capture() {
    ScreenCapture capture;
    Captured got;
    bool done = false;
    capture.Start(nullptr, [&](QImage image, const std::vector<std::string>& known) {
      got = {std::move(image), known};
      done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 10000)) << "no answer";
    return got;
  }
  // One whole pick with no window, as `velmora --pick` asks for it.
  TScreenPickOutcome Pick() {
    TForm owner(nullptr);
    auto* picker = new TScreenColorPicker(&owner);
    TScreenPickOutcome got;
    bool done = false;
    picker->OnPick = [&](TObject*, const TScreenPickOutcome& o) {
      got = o;
      done = true;
    };
    picker->Execute(nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return done || picker->Aiming(); }, 10000)) << "no answer";
    if (picker->Aiming()) ADD_FAILURE() << "a still image came";
    return got;
  }
  int Said(const QString& prefix) { return int(portal.Lines().filter(QRegularExpression("^" + prefix)).size()); }

  PortalStandIn portal;

 private:
  QTemporaryDir home_, files_;
  std::vector<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(KdeDesktop, KWinsImageComesFromItsPipeWithNoCursorAndNothingElseIsAsked) {
  for (const char* shot : {"pixels", "padded"}) {
    SCOPED_TRACE(shot);
    ASSERT_TRUE(StartPortal({"--kwin-shot", shot, "--shot", PortalShot()}));
    const Captured got = Capture();
    ASSERT_EQ(got.image.size(), QSize(4, 2));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(got.image.pixel(x, y), KWinPixel(x, y)) << x << "," << y;
    EXPECT_TRUE(got.known.empty()) << got.Known();
    EXPECT_EQ(portal.Lines().filter("kwin-shot ").value(0), "kwin-shot include-cursor=false,native-resolution=true");
    EXPECT_EQ(Said("screenshot "), 0) << "the portal was asked too";
  }
}

TEST_F(KdeDesktop, WhatKWinCannotGiveTheDesktopPortalGivesWithoutAWord) {
  struct Case {
    const char* name;
    QStringList kwin;  // the stand-in KWin's arguments
    std::string known;  // what is known of why KWin gave none, said only if nothing picks
  } cases[] = {
      {"refused", {"--kwin-shot", "refuse"}, "installed with its desktop entry"},
      {"cancelled", {"--kwin-shot", "cancelled"}, "KWin's screenshot failed"},
      {"pixels cut short", {"--kwin-shot", "short"}, "it wrote 20 of the image's 32 bytes"},
      {"rows shorter than their pixels", {"--kwin-shot", "stride"}, "rows are 8 bytes apart"},
      {"4 GiB", {"--kwin-shot", "huge"}, "its image is 32767 x 32767 pixels"},
      {"no screenshot interface", {"--kwin-compositing", "gl2"}, ""},
      {"no KWin at all", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(StartPortal(c.kwin + QStringList{"--shot", PortalShot()}));
    const Captured got = Capture();
    EXPECT_EQ(got.image.size(), QSize(8, 8)) << "the portal's image";
    EXPECT_EQ(got.image.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(Said("screenshot "), 1);
    if (c.known.empty()) {
      EXPECT_TRUE(got.known.empty()) << got.Known();
    } else {
      EXPECT_NE(got.Known().find(c.known), std::string::npos) << got.Known();
    }
  }
}

TEST_F(KdeDesktop, WithNoImageKWinsOwnPickServesAndItsEscapeIsACancel) {
  using R = TScreenPickResult;
  // No image: KWin gives none, and the portal's KDE backend answers
  // "cancelled" as it does with no ~/Pictures.
  ASSERT_NO_FATAL_FAILURE(NoPictures());
  struct Case {
    const char* pick;
    R result;
    TColor color;
    int portalPicks;  // whether the portal's own pick was asked
  } cases[] = {
      {"color=336699", R::spPicked, RGB(0x33, 0x66, 0x99), 0},
      {"cancel", R::spCancelled, clBlack, 0},
      {"busy", R::spPicked, RGB(51, 102, 153), 1},  // the portal's pick, then
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pick);
    ASSERT_TRUE(StartPortal({"--kwin-shot", "refuse", "--shot", "cancel", "--kwin-pick", c.pick, "--answer",
                             "color=0.2,0.4,0.6"}));
    const TScreenPickOutcome got = Pick();
    EXPECT_EQ(got.Result, c.result) << got.Problem;
    if (c.result == R::spPicked) {
      EXPECT_EQ(got.Color, c.color);
    }
    EXPECT_EQ(Said("kwin-pick"), 1);
    EXPECT_EQ(Said("request "), c.portalPicks);
  }
}

TEST_F(KdeDesktop, ACancelWithNothingOnTheScreenToCallOffIsAFailureThatSaysWhatIsKnown) {
  using R = TScreenPickResult;
  // Nothing picks: KWin has no screenshot and no pick, the portal's KDE
  // backend (not on this bus: not running) answers both "cancelled".
  ASSERT_NO_FATAL_FAILURE(NoPictures());
  ASSERT_TRUE(StartPortal({"--kwin-shot", "refuse", "--shot", "cancel", "--answer", "cancel"}));
  TScreenPickOutcome got = Pick();
  EXPECT_EQ(got.Result, R::spFailed) << "taken for a cancel";
  EXPECT_NE(got.Problem.find("installed with its desktop entry"), std::string::npos) << got.Problem;
  EXPECT_NE(got.Problem.find("/Pictures, which does not exist"), std::string::npos) << got.Problem;
  EXPECT_NE(got.Problem.find("KDE backend is not running"), std::string::npos) << got.Problem;
  EXPECT_NE(got.Problem.find("plasma-workspace and qtwayland5"), std::string::npos) << got.Problem;
  EXPECT_EQ(got.Problem.find('\n'), std::string::npos) << "one line";

  // Composited in software: that is the reason, said alone.
  ASSERT_TRUE(QDir().mkpath(qEnvironmentVariable("HOME") + "/Pictures"));
  ASSERT_TRUE(StartPortal({"--kwin-compositing", "qpainter", "--shot", "cancel", "--answer", "cancel"}));
  got = Pick();
  EXPECT_EQ(got.Result, R::spFailed);
  EXPECT_NE(got.Problem.find("KWin composites in software (QPainter)"), std::string::npos) << got.Problem;
  EXPECT_NE(got.Problem.find("OpenGL"), std::string::npos) << got.Problem;
  EXPECT_EQ(got.Problem.find("does not exist"), std::string::npos) << got.Problem;
  EXPECT_EQ(got.Problem.find("as called off"), std::string::npos) << "explained by the compositing: " << got.Problem;
}

TEST_F(KdeDesktop, ElsewhereACancelledPickIsTheUsersAndACancelledScreenshotIsSaid) {
  using R = TScreenPickResult;
  qputenv("XDG_CURRENT_DESKTOP", "GNOME");
  // The portal's pick shows a picker the user can call off.
  ASSERT_TRUE(StartPortal({"--shot", "cancel", "--answer", "cancel"}));
  EXPECT_EQ(Pick().Result, R::spCancelled);
  EXPECT_EQ(Said("kwin-pick"), 0);
  // With no pick to fall to, the screenshot's "cancelled" is what is known.
  ASSERT_TRUE(StartPortal({"--version", "1", "--shot", "cancel"}));
  const TScreenPickOutcome got = Pick();
  EXPECT_EQ(got.Result, R::spUnavailable);
  EXPECT_NE(got.Problem.find("shows nothing to call off, as called off"), std::string::npos) << got.Problem;
  EXPECT_NE(got.Problem.find("(install xdg-desktop-portal-gnome)"), std::string::npos) << got.Problem;
}

TEST(KdeAdvice, WhatPicksOnKdeNamesEveryPackageItTakes) {
  const QByteArray saved = qgetenv("XDG_CURRENT_DESKTOP");
  qputenv("XDG_CURRENT_DESKTOP", "KDE");
  EXPECT_EQ(TScreenColorPicker::WhatPicksHere(), u"xdg-desktop-portal-kde, plasma-workspace and qtwayland5");
  if (saved.isNull()) qunsetenv("XDG_CURRENT_DESKTOP");
  else qputenv("XDG_CURRENT_DESKTOP", saved);
}

}  // namespace
