// The real main window under X: a screenshot read back at the layout's
// coordinates, before and after a channel typed in with real key presses.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QWidget>
#include <memory>

#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "X11Support.h"
#include "Controls_p.h"

namespace {

constexpr int kBarLeft = 278;                   // client x of each bar's first column
constexpr int kBarTop[3] = {25, 57, 89};        // client y of the red, green and blue bars
constexpr int kBarHeight = 7;

struct MainWindowX11 : MainFormFixture {
  TPoint origin;
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    ASSERT_TRUE(WaitPlaced(WidgetOf(form)));
    origin = form->ClientToScreen(Point(0, 0));
  }
  TColor At(const QImage& shot, int x, int y) const { return PixelAt(shot, origin.X + x, origin.Y + y); }

  void ExpectBars(const QImage& shot, int r, int g, int b) {
    for (int bar = 0; bar < 3; ++bar)
      for (int y = kBarTop[bar]; y < kBarTop[bar] + kBarHeight; y += 3)
        for (int i = 0; i < 128; ++i) {
          int c[3] = {r, g, b};
          c[bar] = 2 * i;
          ASSERT_EQ(At(shot, kBarLeft + i, y), RGB(c[0], c[1], c[2])) << "bar " << bar << " column " << i << " row " << y;
        }
  }
  void ExpectSwatch(const QImage& shot, TColor c) {
    // Inside the swatch, clear of the two buttons on it.
    for (auto [x, y] : {std::pair{202, 10}, {257, 50}, {230, 30}, {202, 116}})
      EXPECT_EQ(At(shot, x, y), c) << "swatch at " << x << "," << y;
  }
};

TEST_F(MainWindowX11, ScreenShowsTheChannelTypedWithRealKeys) {
  // The window's first paint: its own colour, and the red bar's last column.
  const QImage before = ScreenshotWhen([this](const QImage& s) {
    return At(s, 190, 100) == TColor(0xF2F2F2) && At(s, kBarLeft + 127, kBarTop[0]) == RGB(254, 0, 0);
  });
  ASSERT_FALSE(before.isNull()) << "no screenshot";
  ExpectSwatch(before, clBlack);
  ExpectBars(before, 0, 0, 0);
  // The window's own colour around the controls.
  EXPECT_EQ(At(before, 190, 100), 0xF2F2F2);

  const TPoint edit = form->EditR->ClientToScreen(Point(16, 10));
  Xdotool({"mousemove", QString::number(edit.X), QString::number(edit.Y), "click", "1"});
  ASSERT_TRUE(WaitFor([&] { return form->EditR->Focused(); })) << "the click put the keyboard in the field";
  ASSERT_EQ(Eventually(KeyboardFocus, WidgetOf(form)->winId()), WidgetOf(form)->winId());
  Xdotool({"key", "ctrl+a"});
  Xdotool({"type", "--delay", "50", "200"});
  ASSERT_EQ(Eventually([&] { return form->EditR->Text(); }, String(u"200")), u"200");
  EXPECT_EQ(form->HexOutEdit->Text(), u"#C80000");

  const QImage after = ScreenshotWhen([this](const QImage& s) {
    return At(s, 230, 30) == RGB(200, 0, 0) && At(s, kBarLeft + 127, kBarTop[1]) == RGB(200, 254, 0);
  });
  ExpectSwatch(after, RGB(200, 0, 0));
  ExpectBars(after, 200, 0, 0);
}

// The desktop matches a window to its desktop entry by the class part of
// WM_CLASS: the program's own windows and the toolkit's alike carry the id.
TEST(ApplicationIdX11, EveryTopLevelWindowCarriesTheIdAsItsClass) {
  Application->SetApplicationId("org.example.Probe");
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.Probe");
  TMainForm form(nullptr);
  form.Show();
  QWidget plain;  // a window the layer did not make
  plain.show();
  for (QWidget* w : {WidgetOf(&form), &plain}) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kWindowWaitMs));
    const QByteArray wmClass = RunTool("xprop", {"-id", QString::number(w->winId()), "WM_CLASS"}).trimmed();
    EXPECT_EQ(wmClass.toStdString(), R"(WM_CLASS(STRING) = "x11_mainwindow", "org.example.Probe")");
  }
  form.Close();
  Application->SetApplicationId("");
}

}  // namespace
