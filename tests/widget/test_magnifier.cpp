// The magnifier over a screen of the test's own, on the offscreen platform:
// how much of the screen each sample asks for, and that the window is never
// read back as part of the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "Magnifier.h"
#include "WinApi.h"

namespace {

// Every pixel differs from its neighbours; counts the requests made of it.
struct CountingScreen : IScreenReader {
  // Pixel and Block requests are counted apart, so a test can tell one GetPixel from a square
  // read; Block leaves pixels alone even though it fills many. lastWidth and lastHeight keep the
  // latest block's size only.
  int pixels = 0, blocks = 0, lastWidth = 0, lastHeight = 0;
  // Static, so the expected colour can be worked out without raising a counter. At (40, 30) it
  // gives red 40, green 30 and blue 120 + 150 = 270, which wraps to 14.
  static DWORD Color(int x, int y) { return static_cast<DWORD>(RGB(x % 256, y % 256, (3 * x + 5 * y) % 256)); }
  DWORD Pixel(int x, int y) override {
    ++pixels;
    return Color(x, y);
  }
  // Fills out row by row with no gap between rows: the pixel i across and j down lies at out[j * w
  // + i], so the buffer must hold w * h values.
  void Block(int x, int y, int w, int h, DWORD* out) override {
    ++blocks;
    lastWidth = w;
    lastHeight = h;
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) out[j * w + i] = Color(x + i, y + j);
  }
};

// The mean by hand: each channel's sum over the square, to the nearest whole number.
DWORD MeanOf(int x, int y, int size) {
  // size must be odd for the square to have that many pixels a side: integer division makes 3 run
  // from -1 to 1 (n = 9) and 5 from -2 to 2 (n = 25).
  int sum[3] = {}, n = 0;
  for (int j = -size / 2; j <= size / 2; ++j)
    for (int i = -size / 2; i <= size / 2; ++i, ++n) {
      const DWORD c = CountingScreen::Color(x + i, y + j);
      sum[0] += GetRValue(c), sum[1] += GetGValue(c), sum[2] += GetBValue(c);
    }
  // Adding 0.5 before the cast cuts off the fraction rounds to nearest: a sum of 125 over 9 pixels
  // is 13.89, and gives 14. The lambda copies n, so it has to come after the loops that count it.
  const auto round = [n](int s) { return static_cast<int>(s * 1.0 / n + 0.5); };
  return static_cast<DWORD>(RGB(round(sum[0]), round(sum[1]), round(sum[2])));
}

// Searches by title because the tests hold no handle to the window; nullptr means that no
// top-level widget carries the title yet.
QWidget* MagnifierWindow() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QLatin1String("Velmora magnifier")) return w;
  return nullptr;
}

// Puts a counting screen under a fresh magnifier for each test. The screen pointer only borrows:
// the reader itself is handed to SetScreenReader, so the pointer must not be used once TearDown
// has replaced the reader.
struct Magnifier : ::testing::Test {
  CountingScreen* screen = nullptr;
  TMagnifier magnifier{nullptr};
  HDC dc = nullptr;
  void SetUp() override {
    auto s = std::make_unique<CountingScreen>();
    // Taken before the move, which leaves s empty.
    screen = s.get();
    SetScreenReader(std::move(s));
    dc = GetWindowDC(GetDesktopWindow());
  }
  void TearDown() override {
    ReleaseDC(GetDesktopWindow(), dc);
    SetScreenReader(nullptr);
  }
};

// Before Show, a size of 1 goes through Pixel and a larger square through a single Block of just
// that size.
TEST_F(Magnifier, HiddenItReadsOnlyWhatTheSampleTakes) {
  EXPECT_EQ(magnifier.Sample(dc, 40, 30, 1), CountingScreen::Color(40, 30));
  EXPECT_EQ(screen->pixels, 1) << "one pixel, as a plain GetPixel";
  EXPECT_EQ(screen->blocks, 0);
  for (int size : {3, 5}) {
    EXPECT_EQ(magnifier.Sample(dc, 40, 30, size), MeanOf(40, 30, size)) << size;
    // The counter runs on across the loop, hence 1 after size 3 and 2 after size 5.
    EXPECT_EQ(screen->blocks, size == 3 ? 1 : 2) << "one request for the square";
    EXPECT_EQ(screen->lastWidth, size);
    EXPECT_EQ(screen->lastHeight, size);
  }
  // Still the one from the first sample: the squares were not read pixel by pixel.
  EXPECT_EQ(screen->pixels, 1);
  EXPECT_EQ(MagnifierWindow(), nullptr) << "no window before it is shown";
}

TEST_F(Magnifier, ShownEachSampleIsOneReadOfTheWholeViewAndTheWindowAppearsWithTheFirst) {
  magnifier.Show();
  ASSERT_TRUE(magnifier.Visible());
  int reads = 0;
  for (int size : {1, 3, 5}) {
    EXPECT_EQ(magnifier.Sample(dc, 200, 150, size), size == 1 ? CountingScreen::Color(200, 150) : MeanOf(200, 150, size));
    // The sample size changes the averaging, not the reading: one block of the full span serves
    // both the view and the sample.
    EXPECT_EQ(screen->blocks, ++reads) << size;
    EXPECT_EQ(screen->lastWidth, kMagnifierSpan);
    EXPECT_EQ(screen->lastHeight, kMagnifierSpan);
  }
  EXPECT_EQ(screen->pixels, 0);
  // The layer writes no colour text: the program's formatter makes it.
  EXPECT_EQ(magnifier.Text(), String()) << "no formatter, no text";
  magnifier.SetTextFormatter([](int r, int g, int b, bool) {
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d/%d", r, g, b);
    return ToString16(text);
  });
  // The text is expected from the loop's last sample, size 5: no sample is taken after the
  // formatter is set, so Text must work from the colour already held.
  const DWORD c = MeanOf(200, 150, 5);
  char want[32];
  std::snprintf(want, sizeof want, "%d/%d/%d", GetRValue(c), GetGValue(c), GetBValue(c));
  EXPECT_EQ(magnifier.Text(), ToString16(want));
  QWidget* window = MagnifierWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->geometry().contains(200, 150));
  magnifier.Hide();
  // Hide keeps the widget alive, so the pointer found earlier can still be asked.
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(magnifier.Sample(dc, 200, 150, 1), CountingScreen::Color(200, 150));
  EXPECT_EQ(screen->pixels, 1) << "hidden again, a sample reads its pixel alone";
  EXPECT_FALSE(window->isVisible());
}

// A read with the window under the pointer would return the magnifier's own picture. Such a sample
// repeats the last colour and moves the window; the next one reads the screen again.
TEST_F(Magnifier, APointerThatOutrunsTheWindowOntoItIsNotSampledUntilTheWindowHasMovedOff) {
  magnifier.Show();
  // This sample brings the window up beside (200, 150) and supplies the colour that the blocked
  // sample must repeat.
  const DWORD first = magnifier.Sample(dc, 200, 150, 1);
  QWidget* window = MagnifierWindow();
  ASSERT_NE(window, nullptr);
  const QPoint onIt = window->geometry().center();  // the offscreen screen is unscaled
  EXPECT_EQ(magnifier.Sample(dc, onIt.x(), onIt.y(), 1), first) << "the last sample again";
  EXPECT_EQ(screen->blocks, 1) << "nothing read while the window lay there";
  // The window has to clear the whole square that the view reads around the pointer, not just the
  // pointer's own pixel.
  const int half = kMagnifierSpan / 2;
  EXPECT_FALSE(window->geometry().intersects(QRect(onIt.x() - half, onIt.y() - half, kMagnifierSpan, kMagnifierSpan)))
      << "the window moved off";
  EXPECT_EQ(magnifier.Sample(dc, onIt.x(), onIt.y(), 1), CountingScreen::Color(onIt.x(), onIt.y()));
  EXPECT_EQ(screen->blocks, 2);
}

}  // namespace
