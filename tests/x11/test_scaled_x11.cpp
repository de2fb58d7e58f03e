// The program on a scaled screen. The tier runs this file at several scale
// factors (QT_SCALE_FACTOR 2, 1.5 and 1.25, Xft.dpi 144 and 192, a screen
// factor of its own): the eyedropper reads the physical pixel under the
// pointer, the swatch and the gradient bars show at the scaled coordinates,
// the bars take a step per device pixel, the cursor is drawn at the screen's
// scale, and text is drawn at the scaled size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "OstrelMain.h"
#include "ShownCursor.h"
#include "StripesFixture.h"
#include "X11Support.h"
#include "Controls_p.h"

namespace {

double Scale() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }
int Device(int logical, double s) { return static_cast<int>(std::floor(logical * s + 0.5)); }

struct Scaled : MainFormBesideStripes {
  void SetUp() override {
    ASSERT_GT(Scale(), 1.0) << "this file runs on a scaled screen";
    MainFormBesideStripes::SetUp();
  }
};

TEST_F(Scaled, TheEyedropperSamplesThePhysicalPixelUnderThePointer) {
  ASSERT_NO_FATAL_FAILURE(PressOnPicture());
  // Stripe centres, then the last and first pixel on each side of a boundary:
  // a position rounded to the toolkit's device-independent pixels would land
  // on the wrong side of one of them.
  const int y = kStripesTop + kStripeHeight / 2;
  struct Case { int x; int stripe; } cases[] = {
      {kStripesLeft + 50, 0},  {kStripesLeft + 150, 1}, {kStripesLeft + 250, 2},
      {kStripesLeft + 99, 0},  {kStripesLeft + 100, 1}, {kStripesLeft + 199, 1},
      {kStripesLeft + 200, 2}, {kStripesLeft + 101, 1}, {kStripesLeft + 201, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickedAt(Point(c.x, y), kStripes[c.stripe]), kStripes[c.stripe]) << "at x = " << c.x << ", scale "
                                                                                 << Scale();
  }
  ASSERT_NO_FATAL_FAILURE(Release());
}

TEST_F(Scaled, TheCursorIsDrawnAtTheScreensScaleWithItsHotSpot) {
  ASSERT_NO_FATAL_FAILURE(PressOnPicture());
  const double s = Scale();
  ShownCursor shown;
  WaitFor([&] {
    shown = ReadShownCursor();
    return shown.width == Device(32, s);
  });
  Xdotool({"mouseup", "1"});
  EXPECT_EQ(shown.width, Device(32, s));
  EXPECT_EQ(shown.height, Device(32, s));
  // The hot spot is the tip's pixel (6, 25) of the 32-pixel picture, the
  // glass at the very end: it lies in that pixel's block, which is white.
  EXPECT_GE(shown.hotX, Device(6, s));
  EXPECT_LT(shown.hotX, Device(7, s));
  EXPECT_GE(shown.hotY, Device(25, s));
  EXPECT_LT(shown.hotY, Device(26, s));
  ASSERT_EQ(shown.argb.size(), static_cast<size_t>(shown.width * shown.height));
  EXPECT_EQ(shown.argb[static_cast<size_t>(shown.hotY * shown.width + shown.hotX)], 0xFFFFFFFFu);
}

TEST_F(Scaled, TheSwatchAndTheBarsShowAtTheScaledCoordinates) {
  form->UpDownR->SetPosition(200);
  form->UpDownG->SetPosition(100);
  form->UpDownB->SetPosition(50);
  ShownAsItIs(WidgetOf(form));
  const QImage shot = Screenshot();
  const double s = Scale();
  // The swatch above its two buttons, every physical pixel of it.
  const TPoint swatch = form->ColorPanel->ClientToScreen(Point(0, 0));
  for (int y = 0; y < Device(50, s); ++y)
    for (int x = 0; x < Device(60, s); ++x)
      ASSERT_EQ(PixelAt(shot, swatch.X + x, swatch.Y + y), RGB(200, 100, 50)) << "swatch at " << x << "," << y;
  // Each bar: one step per device column, from 0 to 254 as at scale 1. At a
  // fractional scale a control can start half a device pixel off (the
  // toolkit rounds it to one side or the other, and may cut its last row).
  struct Bar { TPaintBox* box; int channel; } bars[] = {{form->RedBox, 0}, {form->GreenBox, 1}, {form->BlueBox, 2}};
  const int columns = Device(128, s);
  const bool whole = s == std::floor(s);
  const int rows = Device(7, s) - (whole ? 0 : 1);
  for (const Bar& bar : bars) {
    auto expected = [&](int x) {
      int rgb[3] = {200, 100, 50};
      rgb[bar.channel] = MulDiv(x, 254, columns - 1);
      return RGB(rgb[0], rgb[1], rgb[2]);
    };
    TPoint at = bar.box->ClientToScreen(Point(0, 0));
    if (!whole) {  // the top-left device pixel of the bar, found within one pixel
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy)
        for (int dx = -1; dx <= 1 && !found; ++dx)
          if (PixelAt(shot, at.X + dx, at.Y + dy) == expected(0) && PixelAt(shot, at.X + dx + 1, at.Y + dy) == expected(1) &&
              PixelAt(shot, at.X + dx - 1, at.Y + dy) != expected(0)) {
            at = Point(at.X + dx, at.Y + dy);
            found = true;
          }
      ASSERT_TRUE(found) << bar.box->Name() << " is not where its client origin maps";
    }
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        ASSERT_EQ(PixelAt(shot, at.X + x, at.Y + y), expected(x)) << bar.box->Name() << " at device " << x << "," << y;
    EXPECT_NE(PixelAt(shot, at.X + columns, at.Y), expected(columns - 1)) << bar.box->Name() << " is wider than its steps";
  }
}

// The ink of the text inside a box of the real program's window, in physical
// rows: from the first row with a dark pixel to the last.
int InkHeight(const QImage& shot, QRect box) {
  int first = -1, last = -1;
  for (int y = box.top(); y <= box.bottom(); ++y)
    for (int x = box.left(); x <= box.right(); ++x)
      if (qGray(shot.pixel(x, y)) < 96) {
        if (first < 0) first = y;
        last = y;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

// The real program, scaled as this test is or not at all: the ink height of
// two captions, "Named colors in Delphi" (MS Sans Serif) and "Color Dialog 1"
// (Tahoma).
std::pair<int, int> CaptionInk(bool scaled) {
  const double scale = scaled ? Scale() : 1.0;
  QProcess app;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!scaled) {
    env.remove("QT_SCALE_FACTOR");
    env.remove("QT_SCREEN_SCALE_FACTORS");
    env.insert("QT_ENABLE_HIGHDPI_SCALING", "0");  // whatever the display's Xft.dpi says
  }
  app.setProcessEnvironment(env);
  app.start(VELMORA_BINARY, {});
  if (!app.waitForStarted()) return {0, 0};
  const QString win = QString::fromUtf8(RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Velmora   v"}))
                          .trimmed().split('\n').first();
  int x = 0, y = 0;
  // Inside each button, clear of its frame (4 logical pixels).
  auto inside = [&](int l, int t, int w, int h) {
    return QRect(QPoint(x + Device(l + 4, scale), y + Device(t + 4, scale)),
                 QPoint(x + Device(l + w - 4, scale) - 1, y + Device(t + h - 4, scale) - 1));
  };
  std::pair<int, int> ink;
  // Read once the window has drawn both captions where it stands.
  WaitFor([&] {
    for (const QString& line :
         QString::fromUtf8(RunTool("xdotool", {"getwindowgeometry", "--shell", win})).split('\n')) {
      if (line.startsWith("X=")) x = line.mid(2).toInt();
      if (line.startsWith("Y=")) y = line.mid(2).toInt();
    }
    const QImage shot = Screenshot();
    ink = {InkHeight(shot, inside(384, 140, 77, 38)), InkHeight(shot, inside(8, 52, 64, 38))};
    return ink.first > 0 && ink.second > 0;
  });
  app.kill();
  app.waitForFinished();
  return ink;
}

// The window's icon holds a picture drawn for the scaled 48-pixel slot.
TEST(ScaledIcon, ThePicturesReachTheScaledSize) {
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  ASSERT_FALSE(sizes.isEmpty());
  EXPECT_GE(sizes.last().width(), 48 * Scale());
}

TEST(ScaledText, CaptionsAreDrawnAtTheScaledSize) {
  const double s = Scale();
  const auto [delphi1, dialog1] = CaptionInk(false);
  const auto [delphiS, dialogS] = CaptionInk(true);
  ASSERT_GT(delphi1, 0);
  ASSERT_GT(dialog1, 0);
  // Two lines of text each: the ink grows with the scale, within a pixel or two.
  EXPECT_NEAR(delphiS, delphi1 * s, 2.0 + s) << "Named colors in Delphi: " << delphi1 << " -> " << delphiS;
  EXPECT_NEAR(dialogS, dialog1 * s, 2.0 + s) << "Color Dialog 1: " << dialog1 << " -> " << dialogS;
}

}  // namespace
