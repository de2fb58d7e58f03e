// The desktop portal's colour pick: the client's reading of every kind of
// answer, over a private session bus with the stand-in portal, and the main
// window's eyedropper on a Wayland session: aiming over a still image of the
// screen that the portal's screenshot gives, and the fall-backs from it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <tuple>

#include "Magnifier.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "WaylandPick.h"
#include "PortalStandIn.h"
#include "WinApi.h"
#include "test_dialogs_support.h"
#include "Controls_p.h"

namespace {

// One private bus for the whole program: the toolkit connects to the session bus once.
PrivateBus& Bus() {
  static PrivateBus bus;
  return bus;
}

struct PortalTest : ::testing::Test {
  static void SetUpTestSuite() {
    if (Bus().Address().isEmpty()) {
      const QString address = Bus().Start();
      ASSERT_FALSE(address.isEmpty()) << "dbus-daemon did not start";
      setenv("DBUS_SESSION_BUS_ADDRESS", qPrintable(address), 1);
    }
  }
  PortalStandIn portal;
  bool StartPortal(const QStringList& args) { return portal.Start(Bus().Address(), args); }
};

// ---- the colour's conversion --------------------------------------------------------

TEST(PortalColor, ChannelsScaleRoundAndClamp) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  struct Case { double r, g, b; TColor expected; } cases[] = {
      {0, 0, 0, RGB(0, 0, 0)},
      {1, 1, 1, RGB(255, 255, 255)},
      {0.5, 0.25, 0.75, RGB(128, 64, 191)},         // 127.5 rounds up, 63.75 up, 191.25 down
      {0.00196, 0.002, 254.5 / 255, RGB(0, 1, 255)},  // 0.4998 down, 0.51 up, 254.5 up
      {1.5, -0.2, 1.0000001, RGB(255, 0, 255)},
      {inf, -inf, 0.2, RGB(255, 0, 51)},
  };
  for (const Case& c : cases) {
    TColor got = clNone;
    EXPECT_TRUE(PortalColorToColor(c.r, c.g, c.b, got)) << c.r << " " << c.g << " " << c.b;
    EXPECT_EQ(got, c.expected) << c.r << " " << c.g << " " << c.b;
  }
  const double nan = std::nan("");
  for (auto [r, g, b] : {std::tuple{nan, 0.0, 0.0}, std::tuple{0.0, nan, 0.0}, std::tuple{0.0, 0.0, nan}}) {
    TColor got = clNone;
    EXPECT_FALSE(PortalColorToColor(r, g, b, got));
    EXPECT_EQ(got, clNone) << "left untouched";
  }
}

// ---- the client over D-Bus ------------------------------------------------------------

struct Outcome {
  TScreenPickResult result;
  TColor color;
};

// A window of its own with a picker on it; every outcome told is kept.
struct PickerWindow {
  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TScreenColorPicker* picker = new TScreenColorPicker(form.get());
  std::vector<Outcome> outcomes;
  PickerWindow() {
    picker->OnPick = [this](TObject* sender, const TScreenPickOutcome& o) {
      EXPECT_EQ(sender, picker);
      outcomes.push_back({o.Result, o.Color});
    };
    form->SetClientSize(100, 100);
    form->Show();
  }
  // Waits, with the event loop turning, for the answer under way.
  bool Answered(int ms = 10000) {
    return QTest::qWaitFor([this] { return !picker->Pending(); }, ms);
  }
};

TEST_F(PortalTest, EveryAnswerReadAsThePortalMeantIt) {
  using R = TScreenPickResult;
  struct Case {
    const char* name;
    QStringList portal;  // the stand-in's arguments; empty: no portal at all
    R result;
    TColor color;
    bool asked;  // whether a pick was requested of the portal
  } cases[] = {
      {"a colour", {"--answer", "color=0.2,0.4,0.6"}, R::spPicked, RGB(51, 102, 153), true},
      {"out-of-range channels", {"--answer", "color=1.2,-0.5,0.5"}, R::spPicked, RGB(255, 0, 128), true},
      {"cancelled", {"--answer", "cancel"}, R::spCancelled, clNone, true},
      {"error code 2", {"--answer", "error"}, R::spFailed, clNone, true},
      {"the call refused", {"--answer", "refuse"}, R::spFailed, clNone, true},
      {"no colour in the results", {"--answer", "no-color"}, R::spFailed, clNone, true},
      {"colour of integers", {"--answer", "color-ints"}, R::spFailed, clNone, true},
      {"colour of two channels", {"--answer", "color-pair"}, R::spFailed, clNone, true},
      {"colour as text", {"--answer", "color-text"}, R::spFailed, clNone, true},
      {"a channel not a number", {"--answer", "color-nan"}, R::spFailed, clNone, true},
      {"code as text", {"--answer", "code-text"}, R::spFailed, clNone, true},
      {"no results", {"--answer", "one-arg"}, R::spFailed, clNone, true},
      {"version 1", {"--version", "1", "--answer", "color=1,1,1"}, R::spUnavailable, clNone, false},
      {"no Screenshot interface", {"--no-screenshot"}, R::spUnavailable, clNone, false},
      {"no portal", {}, R::spUnavailable, clNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    portal.Stop();
    if (!c.portal.isEmpty()) {
      ASSERT_TRUE(StartPortal(c.portal));
    }
    PickerWindow w;
    w.picker->Execute(w.form.get());
    EXPECT_TRUE(w.picker->Pending());
    ASSERT_TRUE(w.Answered());
    ASSERT_EQ(w.outcomes.size(), 1u);
    EXPECT_EQ(w.outcomes[0].result, c.result);
    if (c.result == R::spPicked) {
      EXPECT_EQ(w.outcomes[0].color, c.color);
    }
    if (c.portal.isEmpty()) continue;
    const auto requests = portal.Requests();
    ASSERT_EQ(requests.size(), c.asked ? 1u : 0u);
    if (!c.asked) continue;
    // The request's path: the sender's unique name, ':' dropped and '.' as '_', then the token.
    const QStringList parts = requests[0].path.split(u'/');
    ASSERT_EQ(parts.size(), 8) << requests[0].path.toStdString();
    EXPECT_EQ(parts.mid(0, 6).join(u'/'), "/org/freedesktop/portal/desktop/request");
    EXPECT_TRUE(QRegularExpression("^[0-9]+_[0-9]+$").match(parts[6]).hasMatch()) << parts[6].toStdString();
    EXPECT_TRUE(parts[7].startsWith("velmora")) << parts[7].toStdString();
    EXPECT_EQ(requests[0].parent, "") << "an offscreen window has no name the portal knows";
  }
}

TEST_F(PortalTest, ANewRequestDropsTheOneUnderWayAndItsLateAnswer) {
  ASSERT_TRUE(StartPortal({"--answer", "never"}));
  PickerWindow w;
  w.picker->Execute(w.form.get());
  ASSERT_TRUE(portal.WaitFor("request", 5000));
  EXPECT_FALSE(w.Answered(200)) << "a portal that never answers leaves the request open";
  w.picker->Execute(w.form.get());
  ASSERT_TRUE(portal.WaitFor("request", 5000, 2));
  const auto requests = portal.Requests();
  EXPECT_NE(requests[0].path, requests[1].path) << "each request has a token of its own";
  EXPECT_TRUE(portal.WaitFor("closed " + requests[0].path, 5000)) << "the portal is told to close the first";
  portal.Answer("color=1,0,0");  // the first one's answer, after it was dropped
  portal.Answer("color=0,0,1");
  ASSERT_TRUE(w.Answered());
  ASSERT_EQ(w.outcomes.size(), 1u);
  EXPECT_EQ(w.outcomes[0].result, TScreenPickResult::spPicked);
  EXPECT_EQ(w.outcomes[0].color, RGB(0, 0, 255));
}

TEST_F(PortalTest, AnAnswerAfterItsWindowClosedOrWentIsDropped) {
  // Each request held back, then answered once its window has closed (hidden)
  // or gone (freed with its picker). A request answered at once afterwards
  // comes in after the late answer on the same connection, so once it is
  // seen the late one has been dealt with.
  for (bool freed : {false, true}) {
    SCOPED_TRACE(freed ? "window freed" : "window closed");
    ASSERT_TRUE(StartPortal({"--answer", "never", "--answer", "color=0,1,0"}));
    int lateCalls = 0;
    auto late = std::make_unique<PickerWindow>();
    late->picker->OnPick = [&](TObject*, const TScreenPickOutcome&) { ++lateCalls; };
    late->picker->Execute(late->form.get());
    ASSERT_TRUE(portal.WaitFor("request", 5000));
    late->form->Close();
    if (freed) late.reset();
    portal.Answer("color=1,0,0");
    PickerWindow next;
    next.picker->Execute(next.form.get());
    ASSERT_TRUE(next.Answered());
    ASSERT_EQ(next.outcomes.size(), 1u);
    EXPECT_EQ(next.outcomes[0].color, RGB(0, 255, 0));
    EXPECT_EQ(lateCalls, 0);
    if (!freed) {
      EXPECT_FALSE(late->picker->Pending());
    }
  }
}

// ---- the main window's eyedropper on a Wayland session ----------------------------------

// Sets the session variables for a test and puts the old ones back afterwards.
class SessionEnv {
 public:
  SessionEnv(const char* waylandDisplay, const char* sessionType) {
    Save("WAYLAND_DISPLAY", waylandDisplay);
    Save("XDG_SESSION_TYPE", sessionType);
  }
  ~SessionEnv() {
    for (auto& [name, value] : saved_) {
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
    }
  }

 private:
  void Save(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST(EyedropperSession, TheSessionDecidesBetweenPortalAndDrag) {
  struct Case { const char* display; const char* type; bool portal; } cases[] = {
      {"wayland-1", nullptr, true}, {nullptr, "wayland", true}, {"wayland-1", "x11", true},
      {nullptr, "x11", false},      {"", "tty", false},         {nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    SessionEnv env(c.display, c.type);
    TMainForm form(nullptr);
    SCOPED_TRACE(std::string(c.display ? c.display : "-") + " / " + (c.type ? c.type : "-"));
    EXPECT_EQ(form.Eyedropper->ScreenColorPicker1 != nullptr, c.portal);
    EXPECT_EQ(form.Image1->DragMode(), c.portal ? TDragMode::dmManual : TDragMode::dmAutomatic);
    form.Close();  // its close event frees what its create event made
  }
}

struct WaylandEyedropper : PortalTest {
  SessionEnv env{"wayland-velmora-test", nullptr};
  std::unique_ptr<TMainForm> form;
  std::vector<String> htmlWrites;  // the HTML text after each write that reached it

  void SetUp() override {
    form = OpenMainForm(MainFormRole::ApplicationMain);
    ASSERT_TRUE(WaitExposed(form));
    form->UpDownR->SetPosition(1);
    form->UpDownG->SetPosition(2);
    form->UpDownB->SetPosition(3);
    form->HexOutEdit->OnChange = [this](TObject*) { htmlWrites.push_back(form->HexOutEdit->Text()); };
  }
  void TearDown() override {
    if (!form) return;
    form->HexOutEdit->OnChange = nullptr;
    CloseMainForm(form);
  }
  void Press() { QTest::mousePress(WidgetOf(form->Image1), Qt::LeftButton, {}, QPoint(32, 19)); }
  void Release() { QTest::mouseRelease(WidgetOf(form->Image1), Qt::LeftButton, {}, QPoint(32, 19)); }
  bool Answered() { return QTest::qWaitFor([this] { return !form->Eyedropper->ScreenColorPicker1->Pending(); }, 10000); }
  TColor Channels() const { return RGB(form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()); }
};

TEST_F(WaylandEyedropper, APressAsksThePortalAndThePickGoesInRedGreenBlue) {
  ASSERT_TRUE(StartPortal({"--answer", "color=0.2,0.4,0.6"}));
  Press();
  // No drag: nothing hides, no timer, no capture, no cursor of its own.
  EXPECT_TRUE(form->Image1->Visible());
  EXPECT_FALSE(form->Timer1->Enabled());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  ASSERT_TRUE(Answered());
  Release();
  EXPECT_EQ(Channels(), RGB(51, 102, 153));
  EXPECT_EQ(htmlWrites, (std::vector<String>{u"#330203", u"#336603", u"#336699"}));
  EXPECT_EQ(form->EditG->Text(), u"102");
  EXPECT_EQ(form->DelphiOutEdit->Text(), u"$00996633");
  EXPECT_EQ(form->ColorPanel->Color(), RGB(51, 102, 153));
  // The right button asks nothing.
  QTest::mousePress(WidgetOf(form->Image1), Qt::RightButton, {}, QPoint(32, 19));
  EXPECT_FALSE(form->Eyedropper->ScreenColorPicker1->Pending());
  EXPECT_EQ(portal.Requests().size(), 1u);
}

// A cancel changes nothing and says nothing. A failure changes nothing
// either, and is said once per run: the next press would fail the same way.
TEST_F(WaylandEyedropper, CancelOrFailureChangesNothingAndAFailureIsSaidOnce) {
  ASSERT_TRUE(StartPortal({"--answer", "cancel", "--answer", "error", "--answer", "color-pair"}));
  Press();
  ASSERT_TRUE(Answered());
  Release();
  QTest::qWait(50);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a cancel is said";
  QString text;
  WhenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    text = box->text();
    PressKey(box, Qt::Key_Return);
  });
  Press();
  Release();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 10000)) << "the failure is not said";
  EXPECT_TRUE(text.startsWith("The screen could not be picked from: ")) << text.toStdString();
  // A malformed answer fails too: said no more.
  Press();
  ASSERT_TRUE(Answered());
  Release();
  QTest::qWait(50);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "said again";
  EXPECT_EQ(portal.Requests().size(), 3u);
  EXPECT_EQ(Channels(), RGB(1, 2, 3));
  EXPECT_TRUE(htmlWrites.empty());
}

TEST_F(WaylandEyedropper, WithoutThePortalAMessageSaysSoOncePerRun) {
  for (const QStringList& missing : {QStringList{}, QStringList{"--version", "1"}}) {
    SCOPED_TRACE(missing.join(' ').toStdString());
    portal.Stop();
    if (!missing.isEmpty()) {
      ASSERT_TRUE(StartPortal(missing));
    }
    if (!form) SetUp();  // each case on a fresh window: once per run is once per main window
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      text = box->text();
      icon = box->icon();
      PressKey(box, Qt::Key_Return);
    });
    Press();
    Release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !text.isEmpty(); }, 10000));
    EXPECT_TRUE(text.contains("needs the desktop portal")) << text.toStdString();
    EXPECT_EQ(icon, QMessageBox::Information);
    // A second press asks again, and says nothing more.
    Press();
    Release();
    ASSERT_TRUE(Answered());
    // A message would come up within the event loop's next turns: looked for
    // a while, the fault ends the wait.
    QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 500);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Channels(), RGB(1, 2, 3));
    EXPECT_TRUE(htmlWrites.empty());
    TearDown();
  }
}

TEST_F(WaylandEyedropper, ThePortalNeverAnsweringLeavesTheWindowUsable) {
  ASSERT_TRUE(StartPortal({"--answer", "never", "--answer", "color=0,0,0.2"}));
  Press();
  Release();
  ASSERT_TRUE(portal.WaitFor("request", 5000));
  form->InvertBtnClick(form->InvertBtn);
  EXPECT_EQ(Channels(), RGB(254, 253, 252));
  Press();  // a second press asks afresh, and that answer counts
  Release();
  ASSERT_TRUE(Answered());
  EXPECT_EQ(Channels(), RGB(0, 0, 51));
}

// ---- aiming over a still image of the screen ----------------------------------------------

// The still image's pixel at (x, y): each pixel its own colour, so a sample
// tells where it was read.
QRgb ShotPixel(int x, int y) { return qRgb(x & 0xFF, y & 0xFF, ((x >> 8) & 0xF) | (((y >> 8) & 0xF) << 4)); }
TColor ShotColor(int x, int y) {
  const QRgb c = ShotPixel(x, y);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

struct StillScreen : WaylandEyedropper {
  QTemporaryDir dir;
  QString shot;  // the file the stand-in portal hands over, as a portal writes one
  QSize screen;  // the offscreen screen, in device-independent pixels

  // Writes the image the portal hands over: the screen at twice its size, so
  // one logical pixel spans two of the image's.
  void WriteShot(int scale = 2) {
    screen = QGuiApplication::primaryScreen()->geometry().size();
    QImage image(screen * scale, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, ShotPixel(x, y));
    shot = dir.filePath(QStringLiteral("Screenshot.png"));
    ASSERT_TRUE(image.save(shot, "PNG"));
  }
  std::vector<QWidget*> Overlays() {
    std::vector<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("StillImageWindow") && w->isVisible()) out.push_back(w);
    return out;
  }
  bool StartAiming() {
    Press();
    Release();
    return QTest::qWaitFor([this] { return form->Eyedropper->ScreenColorPicker1->Aiming(); }, 10000);
  }
  // A pointer move to a position of the overlay, fractions and all.
  static void MoveTo(QWidget* w, QPointF at) {
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
};

TEST_F(StillScreen, APressShowsTheScreensImageAndTheColorFollowsThePhysicalPixel) {
  ASSERT_NO_FATAL_FAILURE(WriteShot());
  ASSERT_TRUE(StartPortal({"--shot", "file=" + shot, "--answer", "color=0,0,1"}));
  ASSERT_TRUE(StartAiming());
  EXPECT_TRUE(portal.Lines().filter("screenshot ").value(0).endsWith("interactive=false,modal=true"))
      << portal.Lines().join('|').toStdString();
  EXPECT_FALSE(QFile::exists(shot)) << "the portal's file is read once and deleted";

  const std::vector<QWidget*> overlays = Overlays();
  ASSERT_EQ(overlays.size(), static_cast<size_t>(QGuiApplication::screens().size()));
  QWidget* overlay = overlays[0];
  EXPECT_EQ(overlay->geometry(), QGuiApplication::primaryScreen()->geometry());
  EXPECT_TRUE(overlay->windowState() & Qt::WindowFullScreen);

  // The image pixel under the hot spot, to the fraction of a logical pixel.
  struct Case { QPointF at; int x, y; } cases[] = {
      {{100, 50}, 200, 100}, {{100.5, 50}, 201, 100}, {{100.49, 50.99}, 200, 101}, {{399.75, 299.5}, 799, 599}};
  for (const Case& c : cases) {
    MoveTo(overlay, c.at);
    EXPECT_EQ(Channels(), ShotColor(c.x, c.y)) << c.at.x() << "," << c.at.y();
  }
  // The swatch and the texts follow through the channels' one way in.
  EXPECT_EQ(form->ColorPanel->Color(), ShotColor(799, 599));

  // The arrows move the aim by one physical pixel, ten with Shift.
  MoveTo(overlay, {100, 50});
  PressKey(overlay, Qt::Key_Right);
  EXPECT_EQ(Channels(), ShotColor(201, 100));
  PressKey(overlay, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Channels(), ShotColor(201, 110));
  PressKey(overlay, Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Channels(), ShotColor(191, 110));
  // Enter picks the aimed pixel, nudge and all, and every overlay goes.
  PressKey(overlay, Qt::Key_Return);
  EXPECT_EQ(Channels(), ShotColor(191, 110));
  EXPECT_FALSE(form->Eyedropper->ScreenColorPicker1->Pending());
  QApplication::processEvents();
  EXPECT_TRUE(Overlays().empty());
  EXPECT_TRUE(portal.Requests().empty()) << "the portal's own pick is never asked when an image came";
}

TEST_F(StillScreen, AClickPicksAndEscapeOrTheRightButtonPutsTheColorBack) {
  ASSERT_NO_FATAL_FAILURE(WriteShot());
  ASSERT_TRUE(StartPortal({"--shot", "file=" + shot}));
  enum class End { Click, Escape, RightClick };
  for (End end : {End::Escape, End::RightClick, End::Click}) {
    ASSERT_NO_FATAL_FAILURE(WriteShot());  // the last one was deleted
    const TColor before = Channels();
    ASSERT_TRUE(StartAiming());
    QWidget* overlay = Overlays().at(0);
    MoveTo(overlay, {20, 30});
    EXPECT_EQ(Channels(), ShotColor(40, 60));
    switch (end) {
      case End::Escape: PressKey(overlay, Qt::Key_Escape); break;
      case End::RightClick: QTest::mouseClick(overlay, Qt::RightButton, {}, QPoint(20, 30)); break;
      case End::Click: QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(30, 40)); break;
    }
    EXPECT_FALSE(form->Eyedropper->ScreenColorPicker1->Pending());
    EXPECT_EQ(Channels(), end == End::Click ? ShotColor(60, 80) : before) << static_cast<int>(end);
    QApplication::processEvents();
    EXPECT_TRUE(Overlays().empty());
  }
}

// The click ends the aim at its release, so the release comes to the image
// too; a button held from before the image showed is no click on it.
TEST_F(StillScreen, TheAimEndsAtTheClicksReleaseAndOnlyAClickBegunOverTheImage) {
  ASSERT_NO_FATAL_FAILURE(WriteShot());
  ASSERT_TRUE(StartPortal({"--shot", "file=" + shot}));
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
    ASSERT_NO_FATAL_FAILURE(WriteShot());  // the last one was deleted
    const TColor before = Channels();
    ASSERT_TRUE(StartAiming());
    QWidget* overlay = Overlays().at(0);
    MoveTo(overlay, {20, 30});
    QTest::mouseRelease(overlay, button, {}, QPoint(20, 30));
    EXPECT_TRUE(form->Eyedropper->ScreenColorPicker1->Aiming()) << "a release whose press came before the image";
    QTest::mousePress(overlay, button, {}, QPoint(30, 40));
    EXPECT_TRUE(form->Eyedropper->ScreenColorPicker1->Aiming()) << "the button held";
    QTest::mouseRelease(overlay, button, {}, QPoint(30, 40));
    EXPECT_FALSE(form->Eyedropper->ScreenColorPicker1->Pending());
    EXPECT_EQ(Channels(), button == Qt::LeftButton ? ShotColor(60, 80) : before);
    QApplication::processEvents();
    EXPECT_TRUE(Overlays().empty());
  }
}

TEST_F(StillScreen, TheMenusChoicesApplyToTheAim) {
  ASSERT_NO_FATAL_FAILURE(WriteShot(1));  // one image pixel per logical pixel
  ASSERT_TRUE(StartPortal({"--shot", "file=" + shot}));
  ASSERT_NE(form->Eyedropper->PickMenu, nullptr) << "the picture's menu is offered on Wayland too";
  form->Eyedropper->Sample3Item->Click();
  ASSERT_TRUE(StartAiming());
  QWidget* overlay = Overlays().at(0);
  MoveTo(overlay, {100, 50});
  // The mean of the 3 x 3 square: red 99..101, green 49..51.
  EXPECT_EQ(Channels(), RGB(100, 50, 0));
  MoveTo(overlay, {0, 0});  // at the corner only the pixels on the image count
  EXPECT_EQ(Channels(), RGB(1, 1, 0));  // means of 0,0,1,1 and 0,1,0,1: a half, up

  // The magnifier is drawn over the image beside the hot spot, its centre
  // block the aimed pixel.
  MoveTo(overlay, {100, 50});
  QApplication::processEvents();
  const QImage face = overlay->grab().toImage();
  const TMagnifierLayout l = MagnifierLayout(1);
  const QPoint centre(100 + 16 + l.GridLeft + 5 * l.Block + l.Block / 2, 50 + 16 + l.GridTop + 5 * l.Block + l.Block / 2);
  EXPECT_EQ(face.pixel(centre) & 0xFFFFFF, ShotPixel(100, 50) & 0xFFFFFF);
  const QPoint left(centre.x() - l.Block, centre.y());
  EXPECT_EQ(face.pixel(left) & 0xFFFFFF, ShotPixel(99, 50) & 0xFFFFFF);
  EXPECT_EQ(face.pixel(200, 300) & 0xFFFFFF, ShotPixel(200, 300) & 0xFFFFFF) << "elsewhere the image, unchanged";
  PressKey(overlay, Qt::Key_Escape);

  // Without the magnifier the image alone shows.
  form->Eyedropper->MagnifierItem->Click();
  ASSERT_NO_FATAL_FAILURE(WriteShot(1));
  ASSERT_TRUE(StartAiming());
  overlay = Overlays().at(0);
  MoveTo(overlay, {100, 50});
  QApplication::processEvents();
  EXPECT_EQ(overlay->grab().toImage().pixel(centre) & 0xFFFFFF, ShotPixel(centre.x(), centre.y()) & 0xFFFFFF);
  PressKey(overlay, Qt::Key_Escape);
}

TEST_F(StillScreen, WhenNoImageComesThePortalsOwnPickServes) {
  // Each way a screenshot can fail falls to the one-click pick.
  for (const char* shotAnswer : {"cancel", "error", "refuse", "no-uri", "uri-number", "uri-remote", "file=/nonexistent"}) {
    SCOPED_TRACE(shotAnswer);
    ASSERT_TRUE(StartPortal({"--shot", shotAnswer, "--answer", "color=0.2,0.4,0.6"}));
    form->UpDownR->SetPosition(1);
    form->UpDownG->SetPosition(2);
    form->UpDownB->SetPosition(3);
    Press();
    Release();
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(portal.WaitFor("screenshot", 1000));
    EXPECT_EQ(portal.Requests().size(), 1u);
    EXPECT_EQ(Channels(), RGB(51, 102, 153));
    EXPECT_TRUE(Overlays().empty());
  }
}

TEST_F(StillScreen, OnlyARegularFileOfThisUsersIsReadAndDeleted) {
  ASSERT_NO_FATAL_FAILURE(WriteShot());
  // A link where the portal's file should be: neither followed nor removed.
  const QString link = dir.filePath(QStringLiteral("link.png"));
  ASSERT_TRUE(QFile::link(shot, link));
  ASSERT_TRUE(StartPortal({"--shot", "file=" + link, "--answer", "cancel"}));
  Press();
  Release();
  ASSERT_TRUE(Answered());
  EXPECT_TRUE(portal.WaitFor("request", 1000)) << "no image: the portal's own pick";
  EXPECT_TRUE(QFile::exists(shot));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST_F(StillScreen, ANewPressDropsTheScreenshotUnderWayAndItsLateAnswer) {
  ASSERT_NO_FATAL_FAILURE(WriteShot());
  const QString late = dir.filePath(QStringLiteral("late.png"));
  ASSERT_TRUE(QFile::copy(shot, late));
  ASSERT_TRUE(StartPortal({"--shot", "never", "--shot", "file=" + shot}));
  Press();
  Release();
  ASSERT_TRUE(portal.WaitFor("screenshot", 5000));
  ASSERT_TRUE(StartAiming()) << "a second press asks afresh, and that answer counts";
  EXPECT_TRUE(portal.WaitFor("closed", 5000)) << "the portal is asked to close the dropped request";
  portal.AnswerShot("file=" + late);  // the first request's answer, late
  // The program would take the file within the event loop's next turns:
  // looked for a while, the fault ends the wait.
  QTest::qWaitFor([&] { return !QFile::exists(late); }, 1000);
  EXPECT_TRUE(QFile::exists(late)) << "a dropped request's file is not the program's to read";
  EXPECT_EQ(Overlays().size(), static_cast<size_t>(QGuiApplication::screens().size()));
  QWidget* overlay = Overlays().at(0);
  MoveTo(overlay, {10, 10});
  EXPECT_EQ(Channels(), ShotColor(20, 20));
  PressKey(overlay, Qt::Key_Escape);
  EXPECT_EQ(Channels(), RGB(1, 2, 3));
}

}  // namespace
