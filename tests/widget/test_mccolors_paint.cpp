// The hexagon panel's picture: what a paint leaves in its bitmap `bm`, and
// that the same picture reaches a device context or the window.
#include <QImage>
#include <cstdlib>

#include "test_mccolors_panel.h"
#include "Controls_p.h"
#include "DeviceContext_p.h"

namespace {

constexpr TColor kOwnerColor = 0x40A060;  // distinct from every system colour in play

struct PanelPaint : PanelFixture {
  void SetUp() override {
    PanelFixture::SetUp();
    form->SetColor(kOwnerColor);
  }
  TColor At(int x, int y) { return panel->bm->Canvas()->GetPixel(x, y); }
  // Paints into a bitmap of the panel's size, so no BeginPaint is involved.
  void Paint() {
    TBitmap target;
    target.SetSize(panel->Width(), panel->Height());
    panel->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.Canvas()->Handle()));
    if (const char* dump = std::getenv("VELMORA_DUMP_PANEL")) ImageOf(*panel->bm).save(dump);
  }
  static TColor Sys(TColor c) { return ColorToRGB(c); }
};

TEST_F(PanelPaint, ThumbFollowsTheBlackness) {
  // The bar is (110, 101, 115, 188); the thumb is 11 x 9 and 3 px wider each side.
  struct Case { int blackness; int top; } cases[] = {{0, 101}, {1, 102}, {50, 140}, {100, 179}};
  for (const Case& c : cases) {
    panel->SetBlackness(static_cast<Byte>(c.blackness));
    Paint();
    const int b = c.top + 8;
    EXPECT_EQ(At(107, c.top), Sys(clBtnHighlight)) << c.blackness << ": top-left of the raised soft face";
    EXPECT_EQ(At(108, c.top + 1), Sys(cl3DLight)) << c.blackness;
    EXPECT_EQ(At(117, b), Sys(cl3DDkShadow)) << c.blackness << ": bottom-right";
    EXPECT_EQ(At(116, b - 1), Sys(clBtnShadow)) << c.blackness;
    EXPECT_EQ(At(112, c.top + 4), Sys(clBtnFace)) << c.blackness << ": middle";
    EXPECT_EQ(At(106, c.top), kOwnerColor) << c.blackness << ": left of the thumb";
    EXPECT_EQ(At(118, c.top + 4), kOwnerColor) << c.blackness << ": right of the thumb";
    if (c.top > 101) {
      EXPECT_EQ(At(107, c.top - 1), kOwnerColor) << c.blackness << ": above";
    }
    if (b < 187) {
      EXPECT_EQ(At(107, b + 1), kOwnerColor) << c.blackness << ": below";
    }
  }
}

TEST_F(PanelPaint, BlacknessBarIsSunkenAndFilled) {
  panel->SetBlackness(100);
  Paint();
  EXPECT_EQ(At(110, 120), Sys(clBtnShadow));   // left side
  EXPECT_EQ(At(114, 120), Sys(clBtnHighlight)); // right side
  EXPECT_EQ(At(112, 120), Sys(cl3DLight));     // inside
  EXPECT_EQ(At(109, 120), kOwnerColor);
  EXPECT_EQ(At(115, 120), kOwnerColor);
}

TEST_F(PanelPaint, PreviewShowsTheColorAndItsInverseAsText) {
  struct Case { int select; TColor fill; TColor text; } cases[] = {
      {kRed, 0x0000FF, 0xFFFF00},  // Hex: FF0000 in cyan
      {-1, 0xFFFFFF, 0x000000},    // nothing selected: white, Hex: FFFFFF in black
  };
  for (const Case& c : cases) {
    panel->Select(c.select);
    Paint();
    EXPECT_EQ(At(2, 2), Sys(clBtnShadow));
    EXPECT_EQ(At(117, 21), Sys(clBtnShadow));
    EXPECT_EQ(At(118, 12), kOwnerColor);
    int text = 0, other = 0, left = 118, right = 0;
    for (int y = 3; y < 21; ++y)
      for (int x = 3; x < 117; ++x) {
        const TColor p = At(x, y);
        if (p == c.text) {
          ++text;
          left = std::min(left, x);
          right = std::max(right, x);
        } else if (p != c.fill) {
          ++other;
        }
      }
    EXPECT_GT(text, 40) << "text drawn in the inverted colour";
    EXPECT_EQ(other, 0) << "no smoothed pixels";
    EXPECT_LE(std::abs((left - 2) - (117 - right)), 2) << "centred: " << left << ".." << right;
  }
}

// Pixels that tell the marks apart: a swatch's or grey bar's ring lies one
// pixel outside it (probed on its top row, which lies in a gap), a hexagon's
// outline runs through its top corner (cx, cy - 4), and a raised hexagon's
// shadow through (cx + 1, cy + 5).
struct MarkProbe {
  PanelAccess& p;
  PanelPaint& t;
  TRect Ring(int i) const {
    const TCell& c = *p.Cell(i);
    return Rect(c.Points[0].X - 1, c.Points[0].Y - 1, c.Points[1].X + 1, c.Points[1].Y + 1);
  }
  // XOR ring: the owner's colour inverted by the cell's colour.
  TColor RingPixel(int i) const { return t.At(Ring(i).Left + 1, Ring(i).Top); }
  bool XorRing(int i) const { return RingPixel(i) == (kOwnerColor ^ p.Cell(i)->Color); }
  bool NoRing(int i) const { return RingPixel(i) == kOwnerColor; }
  bool Bump(int i) const {
    return RingPixel(i) == PanelPaint::Sys(cl3DLight) &&
           t.At(Ring(i).Left + 2, Ring(i).Top + 1) == PanelPaint::Sys(cl3DDkShadow);
  }
  TPoint Top(int i) const { return Point(p.Cell(i)->pt.X, p.Cell(i)->pt.Y - 4); }
  bool XorHexagon(int i) const { return t.At(Top(i).X, Top(i).Y) == 0; }
  bool PlainHexagon(int i) const { return t.At(Top(i).X, Top(i).Y) == p.GetCellColor(p.Cell(i)); }
  bool Raised(int i) const {
    return t.At(Top(i).X, Top(i).Y) == PanelPaint::Sys(clBtnHighlight) &&
           t.At(p.Cell(i)->pt.X + 1, p.Cell(i)->pt.Y + 5) == PanelPaint::Sys(clBtnShadow);
  }
};

TEST_F(PanelPaint, MarksGoToTheLastMatchingCellOfEachKind) {
  MarkProbe m{*panel, *this};
  constexpr int kTurquoise = 28;      // 0xFFFF00, as the first honeycomb cell
  constexpr int kSecondRowSecond = 48;  // 2AFFFF: darkened at 99 like the first cell

  panel->Select(-1);
  Paint();
  EXPECT_TRUE(m.XorRing(kWhite)) << "nothing selected: white swatch";
  EXPECT_TRUE(m.XorHexagon(kCentre)) << "nothing selected: honeycomb centre";
  EXPECT_TRUE(m.XorRing(kFirstGrey)) << "nothing selected: first grey";
  EXPECT_TRUE(m.NoRing(kRed));
  EXPECT_TRUE(m.NoRing(kFirstGrey + 5));
  EXPECT_TRUE(m.PlainHexagon(kFirstHexagon));

  panel->Select(kWhite);
  Paint();
  EXPECT_TRUE(m.Bump(kWhite)) << "selected swatch";
  EXPECT_TRUE(m.XorHexagon(kCentre));
  EXPECT_TRUE(m.XorRing(kFirstGrey));

  panel->Select(kFirstHexagon);
  Paint();
  EXPECT_TRUE(m.Raised(kFirstHexagon)) << "selected honeycomb cell";
  EXPECT_TRUE(m.XorRing(kTurquoise)) << "swatch of the same colour";
  EXPECT_TRUE(m.NoRing(kWhite));
  EXPECT_TRUE(m.NoRing(kFirstGrey));
  EXPECT_TRUE(m.PlainHexagon(kCentre));

  panel->SetBlackness(99);
  ASSERT_EQ(panel->GetCellColor(panel->Cell(kSecondRowSecond)), panel->Color());
  Paint();
  EXPECT_TRUE(m.XorHexagon(kSecondRowSecond)) << "a later cell of the same colour takes the mark";
  EXPECT_TRUE(m.PlainHexagon(kFirstHexagon)) << "the selected cell gets none";
  EXPECT_TRUE(m.NoRing(kTurquoise));

  panel->Select(kLastCell);  // black, as the swatch "Black"
  Paint();
  EXPECT_TRUE(m.Bump(kLastCell)) << "selected grey bar";
}

TEST_F(PanelPaint, FocusFrameRunsAlongTheEdgeUnderTheMarks) {
  WidgetOf(panel)->clearFocus();
  Paint();
  EXPECT_EQ(At(0, 0), kOwnerColor) << "no focus, no frame";
  panel->SetFocus();
  panel->Select(kLastCell);
  Paint();
  EXPECT_EQ(At(0, 0), kOwnerColor ^ 0xFFFFFF);
  EXPECT_EQ(At(1, 0), kOwnerColor);
  EXPECT_EQ(At(119, 209), kOwnerColor ^ 0xFFFFFF);
  EXPECT_EQ(At(0, 100), kOwnerColor ^ 0xFFFFFF);
  // The last grey bar's bump frame reaches the frame's right column.
  EXPECT_EQ(At(119, 200), Sys(cl3DDkShadow));
  EXPECT_EQ(At(119, 201), Sys(cl3DDkShadow));
}

TEST_F(PanelPaint, CellsAreDrawnInTheirColors) {
  Paint();
  EXPECT_EQ(At(8, 30), 0x000000) << "inside Black";
  EXPECT_EQ(At(2, 25), Sys(clBtnShadow)) << "swatch frame";
  EXPECT_EQ(At(14, 30), kOwnerColor) << "gap after a swatch";
  EXPECT_EQ(At(3, 200), 0xFFFFFF) << "first grey";
  EXPECT_EQ(At(117, 200), 0x000000) << "last grey";
  EXPECT_EQ(At(30, 101), 0xFFFF00) << "first honeycomb cell";
  EXPECT_EQ(At(54, 143), 0xFFFFFF) << "centre";
  panel->SetBlackness(50);
  Paint();
  EXPECT_EQ(At(54, 143), 0x808080) << "the honeycomb darkens";
  EXPECT_EQ(At(3, 200), 0xFFFFFF) << "greys do not";
}

TEST_F(PanelPaint, MessageWithADeviceContextDrawsThereWithoutBeginPaint) {
  panel->Select(kRed);
  TBitmap target;
  target.SetSize(panel->Width(), panel->Height());
  target.Canvas()->Brush.Color = clBlack;
  target.Canvas()->FillRect(Rect(0, 0, 120, 210));
  const int begun = PaintsBegun();
  panel->Perform(WM_PAINT, reinterpret_cast<WPARAM>(target.Canvas()->Handle()));
  EXPECT_EQ(PaintsBegun(), begun);
  EXPECT_EQ(ImageOf(target), ImageOf(*panel->bm));
  EXPECT_EQ(target.Canvas()->GetPixel(1, 0), kOwnerColor);
}

TEST_F(PanelPaint, WindowPaintBeginsAndEndsAndShowsTheBitmap) {
  panel->Select(kRed);
  const int begun = PaintsBegun();
  const QImage shown = WidgetOf(panel)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(PaintsBegun(), begun + 1);
  EXPECT_EQ(shown, ImageOf(*panel->bm));
}

}  // namespace
