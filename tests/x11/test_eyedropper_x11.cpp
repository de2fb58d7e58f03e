// The eyedropper on a real X server: a drag with real input over another
// program's window samples its pixels; the cursor on the screen is the
// eyedropper's all through the drag.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <memory>

#include "OstrelMain.h"
#include "WinApi.h"
#include "ShownCursor.h"
#include "StripesFixture.h"
#include "X11Support.h"
#include "Controls_p.h"

namespace {

// The eyedropper cursor as it must appear: '#' black, 'o' white, '.' clear.
const char* const kCursorRows[] = {
    "......................####......", ".....................######.....", "....................########....",
    ".................###########....", "................############....", ".................###########....",
    "..................#########.....", ".................#o#######......", "................#ooo#####.......",
    "...............#ooooo####.......", "..............#ooooo#.###.......", ".............#ooooo#...#........",
    "............#ooooo#.............", "...........#ooooo#..............", "..........#ooooo#...............",
    ".........#ooooo#................", "........#ooooo#.................", ".......#ooooo#..................",
    "......#ooooo#...................", ".....#ooooo#....................", "....#ooooo#.....................",
    "....#oooo#......................", "....#ooo#.......................", "....####........................",
};

struct Eyedropper : MainFormBesideStripes {
  static TPoint Stripe(int i) { return StripeCentre(i); }
};

// Checks only size and hot spot and asserts nothing, so WaitFor can poll it while the cursor is
// still changing; ExpectEyedropperCursor compares the pixels. The hot spot (6, 25) falls on column
// 6 of kCursorRows[21], a white pixel near the tip at the lower left.
bool ShowsEyedropperCursor() {
  const ShownCursor s = ReadShownCursor();
  return s.width == 32 && s.height == 32 && s.hotX == 6 && s.hotY == 25;
}

// Reads the cursor once, without waiting, so the eyedropper must already be showing when this is
// called. The sizes are asserted before the loop because its index y * 32 + x relies on a 32-pixel
// row.
void ExpectEyedropperCursor(const char* where) {
  const ShownCursor s = ReadShownCursor();
  ASSERT_EQ(s.width, 32) << where;
  ASSERT_EQ(s.height, 32) << where;
  EXPECT_EQ(s.hotX, 6) << where;
  EXPECT_EQ(s.hotY, 25) << where;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // The table holds 24 rows for y from 4 to 27, so y = 25 reads row 21; the rows above and
      // below must be clear.
      const char want = (y >= 4 && y <= 27) ? kCursorRows[y - 4][x] : '.';
      const uint32_t p = s.argb[static_cast<size_t>(y * 32 + x)];
      // Alpha is the top byte. A clear pixel is judged by alpha alone, while black and white must
      // match in full and be opaque.
      const uint32_t alpha = p >> 24;
      if (want == '.') ASSERT_EQ(alpha, 0u) << where << " at " << x << "," << y;
      else ASSERT_EQ(p, want == '#' ? 0xFF000000u : 0xFFFFFFFFu) << where << " at " << x << "," << y;
    }
}

TEST_F(Eyedropper, DragSamplesAnotherProgramsWindowWithTheEyedropperCursor) {
  // A fatal failure inside a helper returns only from that helper; the wrapper ends the test too,
  // rather than going on without a drag.
  ASSERT_NO_FATAL_FAILURE(PressOnPicture());
  EXPECT_TRUE(form->Timer1->Enabled());
  EXPECT_TRUE(WaitFor(ShowsEyedropperCursor)) << "the cursor the server shows";
  ExpectEyedropperCursor("over the program's own window");
  for (int i : {0, 1}) {
    EXPECT_EQ(PickedAt(Stripe(i), kStripes[i]), kStripes[i]) << "stripe " << i;
    EXPECT_EQ(form->ColorPanel->Color(), kStripes[i]);
    ExpectEyedropperCursor("over another program's window");
  }
  // The loop ended on stripe 1. TColor keeps red in its low byte, so FA, 80, 05 is 0x0580FA, which
  // is 360698 in decimal, while the hex text puts red first.
  EXPECT_EQ(form->HexOutEdit->Text(), u"#FA8005");
  EXPECT_EQ(form->DecOutEdit->Text(), u"360698");
  ASSERT_NO_FATAL_FAILURE(Release());
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_TRUE(WaitFor([] { return !ShowsEyedropperCursor(); }))
      << "after the drag the window under the pointer shows its own cursor";

  // A tick that arrives after the end of the drag changes nothing.
  MoveTo(Stripe(2));
  ASSERT_TRUE(InputHandled());
  // Called by hand because the timer is off by now. The pointer is over stripe 2, yet the channels
  // must keep stripe 1.
  form->Timer1Timer(form->Timer1);
  EXPECT_EQ(Channels(), kStripes[1]);
}

TEST_F(Eyedropper, AtMostOneDeviceContextIsHeldAndClosingReleasesIt) {
  EXPECT_EQ(HeldDeviceContexts(), 0);
  // Repeated drags would show a leak as a growing count; drag % 3 visits stripes 0, 1, 2 and 0
  // again.
  for (int drag = 0; drag < 4; ++drag) {
    ASSERT_NO_FATAL_FAILURE(PressOnPicture());
    EXPECT_EQ(PickedAt(Stripe(drag % 3), kStripes[drag % 3]), kStripes[drag % 3]) << "drag " << drag;
    EXPECT_LE(HeldDeviceContexts(), 1) << "drag " << drag;
    ASSERT_NO_FATAL_FAILURE(Release());
    EXPECT_LE(HeldDeviceContexts(), 1) << "drag " << drag;
  }
  for (int tick = 0; tick < 20; ++tick) form->Timer1Timer(form->Timer1);
  // Exactly one: a context stays held with no drag under way, and Close must give it back.
  EXPECT_EQ(HeldDeviceContexts(), 1);
  form->Close();
  EXPECT_EQ(HeldDeviceContexts(), 0);
}

TEST_F(Eyedropper, PixelsOutsideTheScreenCannotBeRead) {
  HDC dc = GetWindowDC(GetDesktopWindow());
  // Coordinates run from 0 to Width - 1 and Height - 1, so Width and Height are themselves the
  // first values outside.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {Screen->Width(), 0}, {0, Screen->Height()}, {100000, 100000}})
    EXPECT_EQ(GetPixel(dc, x, y), CLR_INVALID) << x << "," << y;
  // A good read through the same context shows that the coordinates, not the context, caused the
  // failures above.
  EXPECT_EQ(GetPixel(dc, Stripe(1).X, Stripe(1).Y), static_cast<DWORD>(kStripes[1]));
  ReleaseDC(GetDesktopWindow(), dc);
}

}  // namespace
