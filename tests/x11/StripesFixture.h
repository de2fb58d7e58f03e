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
  KnownColoursWindow other;

  explicit MainFormBesideStripes(MainFormRole role = MainFormRole::Window) : MainFormFixture(role) {}

  void SetUp() override {
    ASSERT_TRUE(other.Show(kStripes, kStripeWidth, kStripeHeight, kStripesLeft, kStripesTop));
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    Settle();
  }
  void TearDown() override {
    Xdotool({"mouseup", "1"});
    MainFormFixture::TearDown();
  }

  static void MoveTo(int x, int y) { Xdotool({"mousemove", QString::number(x), QString::number(y)}); }
  static void MoveTo(TPoint p) { MoveTo(p.X, p.Y); }
  TColor Channels() const { return RGB(form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()); }
  // Presses the left button on the eyedropper picture: the drag begins.
  void PressOnPicture() {
    MoveTo(form->Image1->ClientToScreen(Point(32, 19)));
    Settle(100);
    Xdotool({"mousedown", "1"});
    Settle(100);
  }
};
