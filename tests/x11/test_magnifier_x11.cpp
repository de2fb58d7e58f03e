// Aiming the eyedropper on a real X server, with real input over other
// programs' windows: the magnifier (what it shows, where it goes, that every
// end of the drag takes it away), the arrow keys' nudge, averaged samples
// over a one-pixel checkerboard and the picture's menu. The tier runs this
// file unscaled and at QT_SCALE_FACTOR 2 and 1.5; every screen position is
// physical.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Magnifier.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "WinApi.h"
#include "X11Support.h"
#include "Controls_p.h"

namespace {

double Scale() { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

// Another program's picture in the screen's top-left corner: a one-pixel
// checkerboard, black where x + y is even, above a red band.
constexpr int kBoardSize = 240, kCheckerRows = 120;
constexpr TColor kBand = RGB(220, 20, 40);
TColor BoardAt(int x, int y) { return y >= kCheckerRows ? kBand : (x + y) % 2 == 0 ? clBlack : clWhite; }
// Pictures in the other three corners where every pixel differs from its
// neighbours, so a block shown one pixel off is seen.
constexpr int kRampSize = 160;
TColor RampAt(int x, int y) { return RGB((x * 37 + y * 3) % 256, (y * 29 + x * 5) % 256, (x * 11 + y * 17) % 256); }

struct Rect4 {
  int x = 0, y = 0, w = 0, h = 0;
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool Intersects(int l, int t, int r, int b) const { return x <= r && l < x + w && y <= b && t < y + h; }
};

struct Aim : MainFormFixture {
  std::vector<std::unique_ptr<QProcess>> others;
  QTemporaryDir dir;
  int W = 0, H = 0;  // the screen, physical pixels

  void ShowPicture(const QString& name, int size, TColor (*at)(int, int), int left, int top) {
    QImage img(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const auto c = static_cast<DWORD>(at(x, y));
        img.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    const QString file = dir.filePath(name + ".png");
    ASSERT_TRUE(img.save(file));
    auto p = std::make_unique<QProcess>();
    p->start("display", {"-geometry", QString("+%1+%2").arg(left).arg(top), "-borderwidth", "0", "-title", name, file});
    ASSERT_TRUE(p->waitForStarted());
    RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", name});
    others.push_back(std::move(p));
  }

  void SetUp() override {
    // The server's own size: at a fractional scale the toolkit's screen,
    // whole logical pixels, can come out a physical pixel short.
    const QStringList size = QString::fromUtf8(RunTool("xdotool", {"getdisplaygeometry"})).split(' ');
    ASSERT_EQ(size.size(), 2);
    W = size[0].toInt();
    H = size[1].trimmed().toInt();
    ShowPicture("board", kBoardSize, BoardAt, 0, 0);
    ShowPicture("ramp-top-right", kRampSize, RampAt, W - kRampSize, 0);
    ShowPicture("ramp-bottom-left", kRampSize, RampAt, 0, H - kRampSize);
    ShowPicture("ramp-bottom-right", kRampSize, RampAt, W - kRampSize, H - kRampSize);
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    ASSERT_TRUE(WaitPlaced(WidgetOf(form)));
    // The other programs have painted their pictures.
    const QImage shot = ScreenshotWhen([this](const QImage& s) {
      return PixelAt(s, 0, 0) == clBlack && PixelAt(s, 1, 0) == clWhite && PixelAt(s, 5, kCheckerRows + 3) == kBand &&
             PixelAt(s, W - 1, H - 1) == RampAt(kRampSize - 1, kRampSize - 1) &&
             PixelAt(s, W - 1, 0) == RampAt(kRampSize - 1, 0) && PixelAt(s, 0, H - 1) == RampAt(0, kRampSize - 1);
    });
    ASSERT_EQ(PixelAt(shot, 0, 0), clBlack) << "the board is not in the corner";
    ASSERT_EQ(PixelAt(shot, 1, 0), clWhite);
    ASSERT_EQ(PixelAt(shot, 5, kCheckerRows + 3), kBand);
    ASSERT_EQ(PixelAt(shot, W - 1, H - 1), RampAt(kRampSize - 1, kRampSize - 1)) << "a ramp is not in its corner";
  }
  void TearDown() override {
    Xdotool({"mouseup", "1"});
    MainFormFixture::TearDown();
    for (auto& p : others) {
      p->kill();
      p->waitForFinished();
    }
  }

  static void MoveTo(int x, int y) { Xdotool({"mousemove", QString::number(x), QString::number(y)}); }
  void PressOnPicture() {
    const TPoint picture = form->Image1->ClientToScreen(Point(32, 19));
    MoveTo(picture.X, picture.Y);
    Xdotool({"mousedown", "1"});
    ASSERT_TRUE(WaitFor([this] { return !form->Image1->Visible(); })) << "the drag is under way";
  }
  void Release() {
    Xdotool({"mouseup", "1"});
    ASSERT_TRUE(WaitFor([this] { return form->Image1->Visible(); })) << "the drag ended";
  }
  TColor Channels() const { return RGB(form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()); }

  // The magnifier's window as the X server maps it; none while it is not viewable.
  static std::optional<Rect4> Magnifier() {
    const QString id = QString::fromUtf8(RunTool("xdotool", {"search", "--onlyvisible", "--name", "Velmora magnifier"}))
                           .trimmed();
    if (id.isEmpty()) return std::nullopt;
    EXPECT_FALSE(id.contains('\n')) << "one magnifier window";
    Rect4 r;
    for (const QString& line :
         QString::fromUtf8(RunTool("xdotool", {"getwindowgeometry", "--shell", id.split('\n').first()})).split('\n')) {
      if (line.startsWith("X=")) r.x = line.mid(2).toInt();
      if (line.startsWith("Y=")) r.y = line.mid(2).toInt();
      if (line.startsWith("WIDTH=")) r.w = line.mid(6).toInt();
      if (line.startsWith("HEIGHT=")) r.h = line.mid(7).toInt();
    }
    return r;
  }
  static TPoint Pointer() {
    TPoint p;
    for (const QString& line : QString::fromUtf8(RunTool("xdotool", {"getmouselocation", "--shell"})).split('\n')) {
      if (line.startsWith("X=")) p.X = line.mid(2).toInt();
      if (line.startsWith("Y=")) p.Y = line.mid(2).toInt();
    }
    return p;
  }

  // Opens the picture's menu with the right button; the toolkit's menu, or null.
  QMenu* OpenMenu() {
    const TPoint picture = form->Image1->ClientToScreen(Point(32, 19));
    MoveTo(picture.X, picture.Y);
    Xdotool({"click", "3"});
    WaitFor([] { return QApplication::activePopupWidget() && QApplication::activePopupWidget()->isVisible(); });
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }
  // Chooses an item of the open menu with a real click.
  void Choose(QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
      if (a->text() == text) {
        const QPointF centre = menu->mapToGlobal(menu->actionGeometry(a).center());
        MoveTo(static_cast<int>(std::lround(centre.x() * Scale())), static_cast<int>(std::lround(centre.y() * Scale())));
        Xdotool({"click", "1"});
        WaitFor([] { return QApplication::activePopupWidget() == nullptr; });
        return;
      }
    ADD_FAILURE() << "no item " << text.toStdString();
  }
  void ChooseInMenu(const QString& text) {
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "the picture's menu did not open";
    Choose(menu, text);
    ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closes on a choice";
  }
};

// The blocks of the window against the screen around the hot spot, from the
// same screenshot: each on-screen pixel's block, clear of the centre's frame.
// The first block that does not show its pixel, or nothing.
std::string BlockAmiss(const QImage& shot, const Rect4& win, TPoint hot, int W, int H) {
  const TMagnifierLayout l = MagnifierLayout(Scale());
  const int half = kMagnifierSpan / 2, m = 2 * l.Ring;
  for (int j = 0; j < kMagnifierSpan; ++j)
    for (int i = 0; i < kMagnifierSpan; ++i) {
      const int sx = hot.X - half + i, sy = hot.Y - half + j;
      if (sx < 0 || sy < 0 || sx >= W || sy >= H) continue;
      const TColor want = PixelAt(shot, sx, sy);
      const int bx = win.x + l.GridLeft + i * l.Block, by = win.y + l.GridTop + j * l.Block;
      for (int y = by + m; y < by + l.Block - m; ++y)
        for (int x = bx + m; x < bx + l.Block - m; ++x)
          if (PixelAt(shot, x, y) != want)
            return "block " + std::to_string(i) + "," + std::to_string(j) + " for the hot spot " +
                   std::to_string(hot.X) + "," + std::to_string(hot.Y) + " at " + std::to_string(x) + "," +
                   std::to_string(y);
    }
  return {};
}

TEST_F(Aim, TheMagnifierShowsThePixelsAroundThePointerAndIsNeverUnderIt) {
  ASSERT_NO_FATAL_FAILURE(PressOnPicture());
  const int half = kMagnifierSpan / 2;
  struct Case { const char* where; TPoint at; } cases[] = {
      {"inside", Point(100, 60)},
      {"top-left corner", Point(0, 0)},          {"top-right corner", Point(W - 1, 0)},
      {"bottom-left corner", Point(0, H - 1)},   {"bottom-right corner", Point(W - 1, H - 1)},
      {"left edge", Point(0, H - 100)},          {"right edge", Point(W - 1, H - 100)},
      {"top edge", Point(W - 100, 0)},           {"bottom edge", Point(100, H - 1)},
      {"near the right edge", Point(W - 30, 60)}, {"near the bottom edge", Point(60, H - 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    MoveTo(c.at.X, c.at.Y);
    ASSERT_EQ(Pointer(), c.at);
    // The ticks that follow move the magnifier and draw what lies there.
    std::optional<Rect4> win;
    QImage shot;
    WaitFor([&] {
      win = Magnifier();
      if (!win) return false;
      shot = Screenshot();
      return BlockAmiss(shot, *win, c.at, W, H).empty() && form->Eyedropper->Magnifier1->Text() == form->HexOutEdit->Text();
    });
    ASSERT_TRUE(win) << "no magnifier during the drag";
    EXPECT_GE(win->x, 0);
    EXPECT_GE(win->y, 0);
    EXPECT_LE(win->x + win->w, W);
    EXPECT_LE(win->y + win->h, H);
    EXPECT_FALSE(win->Contains(c.at.X, c.at.Y)) << "under the pointer";
    EXPECT_FALSE(win->Intersects(c.at.X - half, c.at.Y - half, c.at.X + half, c.at.Y + half)) << "over what it shows";
    const TMagnifierLayout l = MagnifierLayout(Scale());
    EXPECT_GE(win->w, l.Width);
    EXPECT_GE(win->h, l.Height);
    EXPECT_EQ(BlockAmiss(shot, *win, c.at, W, H), "");
    EXPECT_EQ(form->Eyedropper->Magnifier1->Text(), form->HexOutEdit->Text());
  }
  // Where there is room, it sits to the right of and below the hot spot.
  MoveTo(100, 60);
  std::optional<Rect4> win;
  WaitFor([&] {
    win = Magnifier();
    return win && win->x > 100 && win->y > 60;
  });
  ASSERT_TRUE(win);
  EXPECT_GT(win->x, 100);
  EXPECT_GT(win->y, 60);
  Xdotool({"mouseup", "1"});
}

TEST_F(Aim, EveryWayOutOfTheDragTakesTheMagnifierAway) {
  struct Way { const char* name; std::function<void()> act; } ways[] = {
      {"release", [] { Xdotool({"mouseup", "1"}); }},
      {"Escape", [] { Xdotool({"key", "Escape"}); }},
      {"right button", [] { Xdotool({"click", "3"}); }},
      {"capture lost", [] { ReleaseCapture(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_NO_FATAL_FAILURE(PressOnPicture());
    MoveTo(W - 80, 80);
    ASSERT_TRUE(WaitFor([] { return Magnifier().has_value(); })) << "no magnifier during the drag";
    way.act();
    EXPECT_TRUE(WaitFor([this] { return form->Image1->Visible(); })) << "the drag ended";
    EXPECT_TRUE(WaitFor([] { return !Magnifier(); })) << "the magnifier stays after the drag";
    ASSERT_TRUE(InputHandled());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the right button in a drag opens no menu";
    Xdotool({"mouseup", "1"});
    ASSERT_TRUE(InputHandled());
  }
}

TEST_F(Aim, ArrowKeysMoveThePointerByAPixelOrTenAndTheSampleFollows) {
  ASSERT_NO_FATAL_FAILURE(PressOnPicture());
  MoveTo(60, 50);
  ASSERT_EQ(Eventually([this] { return Channels(); }, clBlack), clBlack);
  struct Step { const char* key; int dx, dy; } steps[] = {
      {"Right", 1, 0}, {"Left", -1, 0}, {"Down", 0, 1}, {"Up", 0, -1},
      {"shift+Down", 0, 10}, {"shift+Right", 10, 0}, {"shift+Down", 0, 10}, {"shift+Left", -10, 0},
      {"shift+Down", 0, 10}, {"Right", 1, 0}, {"shift+Up", 0, -10},
  };
  TPoint at = Point(60, 50);
  for (const Step& s : steps) {
    Xdotool({"key", s.key});
    at = Point(at.X + s.dx, at.Y + s.dy);
    ASSERT_EQ(Eventually(Pointer, at), at) << s.key;
    EXPECT_EQ(Eventually([this] { return Channels(); }, BoardAt(at.X, at.Y)), BoardAt(at.X, at.Y))
        << s.key << " to " << at.X << "," << at.Y;
  }
  EXPECT_TRUE(Magnifier()) << "the keys keep the drag";
  ASSERT_FALSE(form->Image1->Visible());
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(WaitFor([this] { return form->Image1->Visible(); })) << "Escape still ends the drag";
}

TEST_F(Aim, SamplesOverAOnePixelCheckerboard) {
  struct Case { TPoint at; const char16_t* html; };
  struct Choice { const char* item; std::vector<Case> cases; } choices[] = {
      {"Sample 1 pixel", {{Point(50, 50), u"#000000"}, {Point(51, 50), u"#FFFFFF"}, {Point(0, 0), u"#000000"}}},
      {"Sample 3 × 3 average",
       {{Point(50, 50), u"#717171"},  // 4/9 of 255: four white around a black
        {Point(51, 50), u"#8E8E8E"},  // 5/9
        {Point(0, 0), u"#808080"},    // in the corner only the 4 pixels on the screen count: 2/4, a half rounded up
        {Point(30, kCheckerRows + 5), u"#DC1428"}}},
      {"Sample 5 × 5 average",
       {{Point(50, 50), u"#7A7A7A"},  // 12/25
        {Point(51, 50), u"#858585"},  // 13/25
        {Point(0, 0), u"#717171"}}},  // 4/9
  };
  for (bool magnifier : {true, false}) {
    if (!magnifier) ChooseInMenu("Show magnifier");
    for (const Choice& choice : choices) {
      ChooseInMenu(QString::fromUtf8(choice.item));
      ASSERT_NO_FATAL_FAILURE(PressOnPicture());
      for (const Case& c : choice.cases) {
        SCOPED_TRACE(std::string(choice.item) + (magnifier ? ", magnifier" : ", no magnifier") + " at " +
                     std::to_string(c.at.X) + "," + std::to_string(c.at.Y));
        MoveTo(c.at.X, c.at.Y);
        EXPECT_EQ(Eventually([this] { return form->HexOutEdit->Text(); }, String(c.html)), c.html);
        EXPECT_EQ(Eventually([] { return Magnifier().has_value(); }, magnifier), magnifier);
      }
      ASSERT_NO_FATAL_FAILURE(Release());
    }
  }
}

TEST_F(Aim, ThePicturesMenuOffersTheChoicesInOrderAndKeepsThem) {
  auto expectMenu = [&](QMenu* menu, const QString& sample, bool magnifier) {
    ASSERT_NE(menu, nullptr) << "the picture's menu did not open";
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 10);
    // With no display profile the values are sRGB already: that item greyed, with why.
    const QString texts[] = {"Sample 1 pixel", "Sample 3 × 3 average", "Sample 5 × 5 average", "", "Show magnifier",
                             "", "Display values", "sRGB (no display profile)", "", "Check contrast..."};
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(actions[i]->isSeparator(), i == 3 || i == 5 || i == 8) << i;
      EXPECT_EQ(actions[i]->text(), texts[i]) << i;
      EXPECT_EQ(actions[i]->isEnabled(), i != 7) << i;
    }
    EXPECT_FALSE(actions[6]->isChecked());
    EXPECT_TRUE(actions[7]->isChecked());
    for (int i : {0, 1, 2}) EXPECT_EQ(actions[i]->isChecked(), actions[i]->text() == sample) << i;
    EXPECT_TRUE(actions[4]->isCheckable());
    EXPECT_EQ(actions[4]->isChecked(), magnifier);
    // The menu opens where the picture was clicked, on the screen.
    const QRect g = menu->geometry();
    const TPoint picture = form->Image1->ClientToScreen(Point(32, 19));
    EXPECT_NEAR(g.left() * Scale(), picture.X, 2 * Scale() + 1);
    EXPECT_NEAR(g.top() * Scale(), picture.Y, 2 * Scale() + 1);
  };
  QMenu* menu = OpenMenu();
  expectMenu(menu, "Sample 1 pixel", true);
  Choose(menu, "Sample 5 × 5 average");
  EXPECT_EQ(form->Eyedropper->SampleSize(), 5);

  menu = OpenMenu();
  expectMenu(menu, "Sample 5 × 5 average", true);
  Choose(menu, "Show magnifier");

  // A drag in between changes neither choice.
  ASSERT_NO_FATAL_FAILURE(PressOnPicture());
  MoveTo(51, 50);
  EXPECT_EQ(Eventually([this] { return form->HexOutEdit->Text(); }, String(u"#858585")), u"#858585");
  EXPECT_FALSE(Magnifier());
  ASSERT_NO_FATAL_FAILURE(Release());

  menu = OpenMenu();
  expectMenu(menu, "Sample 5 × 5 average", false);
  Choose(menu, "Sample 3 × 3 average");
  menu = OpenMenu();
  expectMenu(menu, "Sample 3 × 3 average", false);
  // Escape closes the menu and changes nothing.
  Xdotool({"key", "Escape"});
  EXPECT_TRUE(WaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  EXPECT_EQ(form->Eyedropper->SampleSize(), 3);
  EXPECT_FALSE(form->Eyedropper->MagnifierItem->Checked());
}

}  // namespace
