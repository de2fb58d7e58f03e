// The main window shown on a real X server beside another program's window
// of three known stripes (physical pixels, at a fixed place on the screen),
// with the moves of a drag done by real input.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <memory>

#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "Controls_p.h"
#include "X11Support.h"

inline constexpr TColor kStripes[3] = {RGB(10, 200, 30), RGB(250, 128, 5), RGB(1, 2, 3)};
inline constexpr int kStripeWidth = 100, kStripeHeight = 120;
inline constexpr int kStripesLeft = 20, kStripesTop = 20;  // screen position of the other program's window

struct MainFormBesideStripes : MainFormFixture {
  KnownColorsWindow other;

  explicit MainFormBesideStripes(MainFormRole role = MainFormRole::Window) : MainFormFixture(role) {}

  void SetUp() override {
    ASSERT_TRUE(other.Show(kStripes, kStripeWidth, kStripeHeight, kStripesLeft, kStripesTop));
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    ASSERT_TRUE(WaitPlaced(WidgetOf(form)));
    // Where the tests look for them, framed by a window manager or not.
    const QImage shot = Screenshot();
    for (int i = 0; i < 3; ++i)
      ASSERT_EQ(PixelAt(shot, StripeCentre(i).X, StripeCentre(i).Y), kStripes[i]) << "stripe " << i;
  }
  void TearDown() override {
    Xdotool({"mouseup", "1"});
    MainFormFixture::TearDown();
  }

  // The centre of stripe i, where it shows on the screen.
  static TPoint StripeCentre(int i) {
    return Point(kStripesLeft + i * kStripeWidth + kStripeWidth / 2, kStripesTop + kStripeHeight / 2);
  }
  static void MoveTo(int x, int y) { Xdotool({"mousemove", QString::number(x), QString::number(y)}); }
  static void MoveTo(TPoint p) { MoveTo(p.X, p.Y); }
  TColor Channels() const { return RGB(form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()); }
  // Presses the left button on the eyedropper picture: the drag begins.
  void PressOnPicture() {
    MoveTo(form->Image1->ClientToScreen(Point(32, 19)));
    Xdotool({"mousedown", "1"});
    ASSERT_TRUE(WaitFor([this] { return !form->Image1->Visible(); })) << "the drag began";
  }
  // Lets the button go: the drag ends.
  void Release() {
    Xdotool({"mouseup", "1"});
    ASSERT_TRUE(WaitFor([this] { return form->Image1->Visible(); })) << "the drag ended";
  }
  // Moves the pointer and waits for the eyedropper's ticks to read `colour` there.
  TColor PickedAt(TPoint p, TColor color) {
    MoveTo(p);
    return Eventually([this] { return Channels(); }, color);
  }
};
