// The real program in a headless GNOME session (session.sh) with the real
// desktop portal, shown natively and through XWayland: the eyedropper asks
// the portal for an image of the screen (GNOME asks the user once, and the
// test answers with a real click), aims over it with the magnifier, the
// nudge and the 3 x 3 average, picks with a click, calls off with Escape,
// deletes the file the portal wrote, and the copy outlives the program;
// velmora --pick does the same with no main window.
// Everything is checked in the shell's own screenshots, against a window of
// known pixels the test shows beside the program.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <iostream>
#include <iterator>
#include <string>

#include "GnomeSupport.h"
#include "Magnifier.h"
#include "MagnifierSpots.h"
#include "Pattern.h"

namespace {

// Points of the main window's client area, from its stored layout.
const QPoint kEyedropper(40, 27);
const QPoint kCopy(40, 159);
const QPoint kCloseOnSelection(14, 200);
const QPoint kHtmlForm(96, 30), kTripleForm(96, 160);
const QRect kSwatch(206, 12, 48, 40);  // the swatch's face above its two buttons
const QSize kScreen(1280, 1024);

enum class Shown { Natively, ThroughXWayland };

bool Same(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

struct GnomeSession : ::testing::TestWithParam<Shown> {
  RemoteInput input;
  QProcess app, pattern;
  QTemporaryDir runtime, home;  // the program's own runtime and home folders
  QPoint client;                // the main window's client area on the screen
  QPoint patternAt;             // the pattern window's
  const QDir portalHome{SessionVar("VELMORA_GNOME_HOME")};

  void SetUp() override {
    ASSERT_FALSE(SessionVar("VELMORA_GNOME_BUS").isEmpty()) << "runs inside tests/gnome/session.sh";
    ASSERT_TRUE(GnomeBus().isConnected());
    ASSERT_EQ(Screenshot().size(), kScreen) << "no screenshot from the shell";
    ASSERT_TRUE(input.Start(kScreen)) << "no remote desktop session";
    // Out of the overview the shell starts in, and a first key: until one
    // has come, the seat has no keyboard and the clipboard cannot be read.
    input.Tap(RemoteInput::kEscape);
    input.Move(QPoint(900, 900));
  }
  void TearDown() override {
    for (QProcess* p : {&app, &pattern}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill();
      p->waitForFinished();
    }
    input.Stop();
  }

  QProcessEnvironment SessionEnvironment(bool x11) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("XDG_CURRENT_DESKTOP", "GNOME");
    env.insert("WAYLAND_DISPLAY", SessionVar("VELMORA_GNOME_WAYLAND_DISPLAY"));
    env.insert("DISPLAY", SessionVar("VELMORA_GNOME_X11_DISPLAY"));
    env.insert("XAUTHORITY", SessionVar("VELMORA_GNOME_XAUTHORITY"));
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("HOME", home.path());
    env.insert("DBUS_SESSION_BUS_ADDRESS", SessionVar("VELMORA_GNOME_BUS"));
    env.insert("QT_QPA_PLATFORM", x11 ? "xcb" : "wayland");
    env.insert("QT_LOGGING_RULES", "velmora.pick.info=true");  // the way each pick went, on standard error
    return env;
  }

  // The window of known pixels, found on the screen.
  void StartPattern() {
    pattern.setProcessEnvironment(SessionEnvironment(false));
    pattern.start(VELMORA_TEST_PATTERN, {});
    ASSERT_TRUE(pattern.waitForStarted(5000));
    ASSERT_TRUE(Eventually([&] {
      const std::optional<QPoint> at = Find(Screenshot(), {{{0, 0}, kPatternA},
                                                           {{kEdgeB - 1, 0}, kPatternA},
                                                           {{kEdgeB, 0}, kPatternB},
                                                           {{kEdgeChecks, 0}, PatternPixel({kEdgeChecks, 0})},
                                                           {{kEdgeChecks + 1, 0}, PatternPixel({kEdgeChecks + 1, 0})},
                                                           {{0, kPatternSize.height() - 1}, kPatternA}});
      if (at) patternAt = *at;
      return at.has_value();
    })) << "the pattern window did not show";
  }
  // The pattern, then the program's main window beside it.
  void StartProgram() {
    ASSERT_NO_FATAL_FAILURE(StartPattern());
    app.setProcessEnvironment(SessionEnvironment(GetParam() == Shown::ThroughXWayland));
    app.start(VELMORA_BINARY, {});
    ASSERT_TRUE(app.waitForStarted(5000));
    // The swatch: black at its face's corners, not black just outside them.
    ASSERT_TRUE(Eventually([&] {
      const QRgb black = qRgb(0, 0, 0);
      const QImage shot = Screenshot();
      const std::optional<QPoint> at = Find(shot, {{{0, 0}, black},
                                                   {{kSwatch.width() - 1, 0}, black},
                                                   {{0, kSwatch.height() - 1}, black},
                                                   {{kSwatch.width() - 1, kSwatch.height() - 1}, black}});
      if (!at || Same(shot.pixel(*at - QPoint(1, 0)), black) || Same(shot.pixel(*at - QPoint(0, 1)), black))
        return false;
      client = *at - kSwatch.topLeft();
      return true;
    })) << "the main window did not show";
    ASSERT_FALSE(QRect(client, QSize(469, 217)).intersects(QRect(patternAt, kPatternSize)))
        << "the shell placed the program over the pattern";
    // Through XWayland, input reaches the window once the shell has made it
    // the active one (XWayland's root names it).
    if (GetParam() == Shown::ThroughXWayland) {
      ASSERT_TRUE(Eventually([&] { return XWaylandActiveTitle().startsWith(QStringLiteral(" Velmora")); }))
          << "the shell never activated the main window; active: " << XWaylandActiveTitle().toStdString();
    }
  }
  // The title of the window XWayland's root names active (_NET_ACTIVE_WINDOW), if any.
  static QString XWaylandActiveTitle() {
    const auto xprop = [](const QStringList& args) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("XAUTHORITY", SessionVar("VELMORA_GNOME_XAUTHORITY"));
      p.setProcessEnvironment(env);
      p.start("xprop", QStringList{"-display", SessionVar("VELMORA_GNOME_X11_DISPLAY")} + args);
      p.waitForFinished(10000);
      return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString active = xprop({"-root", "_NET_ACTIVE_WINDOW"}).section('#', 1).section(',', 0, 0).trimmed();
    if (active.isEmpty() || active == "0x0") return {};
    return xprop({"-id", active, "_NET_WM_NAME"}).section('"', 1, 1);
  }
  QPoint At(QPoint inClient) const { return client + inClient; }
  QPoint Pattern(QPoint inPattern) const { return patternAt + inPattern; }
  void Click(QPoint inClient, int button = RemoteInput::kLeft) { input.Click(At(inClient), button); }

  bool SwatchShows(QRgb color) {
    const QImage shot = Screenshot();
    const QRect r(At(kSwatch.topLeft()), kSwatch.size());
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (!Same(shot.pixel(x, y), color)) return false;
    return true;
  }
  // Whether the magnifier over the image shows `centre` in its centre block
  // and `sample` in its swatch, for the pixel aimed at.
  bool MagnifierShows(QPoint aim, QRgb centre, QRgb sample) {
    const QImage shot = Screenshot();
    const MagnifierSpots at = MagnifierFor(aim, kScreen);
    return Same(shot.pixel(at.centre), centre) && Same(shot.pixel(at.swatch), sample);
  }
  bool MagnifierShows(QPoint aim, QRgb color) { return MagnifierShows(aim, color, color); }
  // Aims over the still image from a press on the eyedropper.
  // The image shows a while after the press, when the portal has answered;
  // the pointer moves over it until the magnifier shows where it is. Moved
  // again, since the shell tells a window that maps under a pointer at rest
  // nothing of the pointer until it moves or a button goes down (Qt's
  // qt.qpa.wayland.input log shows no enter on the image's native window
  // between its showing and the next press): moved once, before the image
  // was up, the pointer left the aim live but unseen, no magnifier, and the
  // next press anywhere, the eyedropper's picture included, picked from the
  // image and asked the portal nothing. On XWayland the X server sends the
  // enter itself.
  void StartAiming(QPoint firstAim) {
    Click(kEyedropper);
    ASSERT_TRUE(Eventually([&] {
      input.Move(firstAim);
      return MagnifierShows(firstAim, Truth(firstAim));
    })) << "no magnifier over the still image";
  }
  // Whether the pattern shows as it is, with the pointer moved over it: no
  // magnifier, nothing of the aim's left on the screen.
  bool PatternUncovered(QPoint pointer) {
    input.Move(pointer);
    QTest::qWait(200);
    const QImage shot = Screenshot();
    for (int y = 0; y < kPatternSize.height(); ++y)
      for (int x = 0; x < kPatternSize.width(); ++x)
        if (!Same(shot.pixel(patternAt + QPoint(x, y)), PatternPixel(QPoint(x, y)))) return false;
    return true;
  }
  QRgb Truth(QPoint onScreen) const { return PatternPixel(onScreen - patternAt); }
  // Whether a menu stands right of and below the eyedropper's picture (most
  // of that block differs from the screen before the menu), or none does (all
  // of it is as before).
  bool MenuShows(const QImage& before, const QImage& now, bool shown) const {
    if (before.size() != now.size()) return false;
    int changed = 0, all = 0;
    for (int y = 8; y < 48; ++y)
      for (int x = 8; x < 68; ++x, ++all) {
        const QPoint p = At(kEyedropper) + QPoint(x, y);
        if (!now.rect().contains(p)) return false;
        changed += !Same(before.pixel(p), now.pixel(p));
      }
    return shown ? changed > all * 3 / 4 : changed == 0;
  }
  // Copies in one string form and reads the clipboard back as another program would.
  std::string CopyAs(QPoint form, const std::string& expected) {
    Click(form);
    Click(kCopy);
    return CopiedText(SessionVar("VELMORA_GNOME_WAYLAND_DISPLAY"), expected);
  }
  // The shell's "Allow Applications to Take Screenshots?" dialog stands in
  // the middle of the screen, "Deny" and "Allow" side by side at its foot,
  // "Allow" on the right. Its button's face, found in a screenshot, where
  // the dialog shows.
  static std::optional<QPoint> AllowButton(const QImage& shot) {
    const QRgb face = qRgb(0x52, 0x52, 0x52), body = qRgb(0x30, 0x30, 0x30);  // Adwaita's, in the shell
    const int x = kScreen.width() / 2 + 120;
    for (int y = kScreen.height() / 3; y + 8 < kScreen.height(); ++y) {
      bool button = Same(shot.pixel(x, y - 1), body);
      for (int dy = 0; button && dy < 8; ++dy) button = Same(shot.pixel(x, y + dy), face);
      if (button) return QPoint(x, y + 10);
    }
    return std::nullopt;
  }
  // The screenshots GNOME's portal wrote into its home folder and nobody deleted.
  QStringList LeftBehind() const { return portalHome.entryList({"Screenshot*"}, QDir::Files); }
};

TEST_P(GnomeSession, TheFirstAimAsksForPermissionOnceAndLeavesNoFile) {
  ASSERT_TRUE(ForgetScreenshotPermission());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Click(kEyedropper);
  // Now and then, on a loaded machine, the first press on a window XWayland
  // has just mapped never reaches the program: it asks nothing, and a user
  // would press again. Pressed again only then: a second press while the
  // portal asks would call off the first request.
  if (!Eventually(PortalRequestOpen, 8000)) {
    std::cerr << "the press on the eyedropper asked the portal nothing; pressing again\n";
    Click(kEyedropper);
  }
  // The shell's dialog dims the desktop around it; its right-hand button allows.
  // It slides in: it is answered once it stands still.
  std::optional<QPoint> allow, last;
  QImage shot;
  const bool asked = Eventually([&] {
    last = allow;
    shot = Screenshot();
    allow = AllowButton(shot);
    return allow.has_value() && allow == last;
  }, 20000);
  const QString seen = QDir::temp().filePath("velmora-gnome-no-dialog.png");
  if (!asked) shot.save(seen);
  ASSERT_TRUE(asked) << "no \"Allow Applications to Take Screenshots?\" dialog; the screen is in " << seen.toStdString();
  input.Click(*allow);
  const QPoint aim = Pattern(QPoint(20, 20));
  ASSERT_TRUE(Eventually([&] {
    input.Move(aim);
    return MagnifierShows(aim, kPatternA);
  })) << "no still image after allowing";
  EXPECT_EQ(ScreenshotPermission(), QStringList{"yes"}) << "the answer is kept";
  EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(' ').toStdString();
  input.Tap(RemoteInput::kEscape);
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(aim); })) << "Escape ends the aim";

  // Asked once: the next press aims at once.
  ASSERT_NO_FATAL_FAILURE(StartAiming(Pattern(QPoint(100, 20))));
  input.Tap(RemoteInput::kEscape);
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(Pattern(QPoint(100, 20))); }));
  EXPECT_TRUE(SwatchShows(qRgb(0, 0, 0)));
  EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(' ').toStdString();
}

TEST_P(GnomeSession, AimNudgeAverageClickEscapeAndTheCopyAfterExit) {
  ASSERT_TRUE(GrantScreenshotPermission());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const QPoint lastA = Pattern(QPoint(kEdgeB - 1, 30)), inB = Pattern(QPoint(kEdgeB + 5, 30));

  // The colour follows the pointer; the arrows move the aim by one pixel, ten with Shift.
  ASSERT_NO_FATAL_FAILURE(StartAiming(lastA));
  input.Tap(RemoteInput::kRightKey);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(lastA + QPoint(1, 0), kPatternB); })) << "nudged right";
  input.Tap(RemoteInput::kLeftKey);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(lastA, kPatternA); })) << "nudged back";
  input.Move(inB);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(inB, kPatternB); })) << "the aim follows the pointer";
  input.Key(RemoteInput::kShift, true);
  input.Tap(RemoteInput::kLeftKey);
  input.Key(RemoteInput::kShift, false);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(inB - QPoint(10, 0), kPatternA); })) << "ten pixels with Shift";
  // A click picks where the pointer is.
  input.Move(inB);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(inB, kPatternB); }));
  input.Click(inB);
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(inB); })) << "the click ends the aim";
  EXPECT_TRUE(SwatchShows(kPatternB)) << "the click picked";
  EXPECT_EQ(CopyAs(kHtmlForm, "#28A03C"), "#28A03C");

  // Escape puts back the colour from before the press.
  ASSERT_NO_FATAL_FAILURE(StartAiming(lastA));
  input.Tap(RemoteInput::kEscape);
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(lastA); })) << "Escape ends the aim";
  EXPECT_TRUE(SwatchShows(kPatternB)) << "Escape restores";

  // The 3 x 3 average from the picture's menu, over the checkerboard: a white
  // pixel with four black neighbours is 5/9 white.
  const QImage beforeMenu = Screenshot();
  Click(kEyedropper, RemoteInput::kRight);
  ASSERT_TRUE(Eventually([&] { return MenuShows(beforeMenu, Screenshot(), true); })) << "the picture's menu";
  input.Tap(RemoteInput::kDownKey);
  input.Tap(RemoteInput::kDownKey);
  input.Tap(RemoteInput::kReturn);
  ASSERT_TRUE(Eventually([&] { return MenuShows(beforeMenu, Screenshot(), false); })) << "the choice closes the menu";
  const QPoint white = Pattern(QPoint(kEdgeChecks + 20, 40));
  ASSERT_EQ(Truth(white), 0xFFFFFFFFu);
  const QRgb mean = qRgb(142, 142, 142);
  Click(kEyedropper);
  EXPECT_TRUE(Eventually([&] {
    input.Move(white);
    return MagnifierShows(white, Truth(white), mean);
  })) << "the 3 x 3 mean";
  input.Click(white);
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(white); }));
  EXPECT_TRUE(SwatchShows(mean)) << "the click picked the mean";
  EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(' ').toStdString();

  // "Close on selection": the copy ends the program, and the text stays.
  Click(kCloseOnSelection);
  Click(kTripleForm);
  Click(kCopy);
  // waitForFinished is false for a program that has ended already.
  ASSERT_TRUE(app.state() == QProcess::NotRunning || app.waitForFinished(10000));
  EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(app.exitCode(), 0);
  bool ok = false;
  EXPECT_EQ(Paste(&ok).toStdString(), "142,142,142");
  EXPECT_TRUE(ok) << "the clipboard is empty after the program exited";
}

// Pick after pick from the main window: each press on the eyedropper aims
// (pressed once), each click's colour goes into the channels, and the aim
// lasts while the button is held, ending at its release. Each press says its
// way on standard error: a still image from the portal every time.
TEST_P(GnomeSession, PickAfterPickEachPressAimsAndTheReleasePicks) {
  ASSERT_TRUE(GrantScreenshotPermission());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  // Each colour differs from the one before it, so each pick shows.
  const struct { QPoint aim; bool held; } picks[] = {{Pattern(QPoint(kEdgeChecks + 20, 40)), false},
                                                     {Pattern(QPoint(20, 20)), true},
                                                     {Pattern(QPoint(kEdgeChecks + 21, 40)), false},
                                                     {Pattern(QPoint(kEdgeB + 20, 20)), true}};
  for (int i = 0; i < int(std::size(picks)); ++i) {
    SCOPED_TRACE("press " + std::to_string(i + 1));
    const QPoint aim = picks[i].aim;
    ASSERT_NO_FATAL_FAILURE(StartAiming(aim));
    input.Button(RemoteInput::kLeft, true);
    if (picks[i].held) {
      // An aim that ended at the press would show within a moment: looked
      // for a while, the fault ends the wait.
      Eventually([&] { return !MagnifierShows(aim, Truth(aim)); }, 1500);
      EXPECT_TRUE(MagnifierShows(aim, Truth(aim))) << "the aim lasts while the button is held";
    }
    input.Button(RemoteInput::kLeft, false);
    EXPECT_TRUE(Eventually([&] { return PatternUncovered(aim); })) << "the release ends the aim";
    EXPECT_TRUE(SwatchShows(Truth(aim))) << "the click picked";
  }
  EXPECT_EQ(CopyAs(kHtmlForm, "#28A03C"), "#28A03C");
  const QString log = QString::fromUtf8(app.readAllStandardError());
  EXPECT_EQ(log.count("velmora.pick: still image from the portal"), int(std::size(picks))) << log.toStdString();
  EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(' ').toStdString();
}

// velmora --pick, as a key binding runs it: no main window, the still image
// at once, the colour on standard output.
TEST_P(GnomeSession, PickFromTheCommandLinePrintsTheColorOrNothing) {
  ASSERT_TRUE(GrantScreenshotPermission());
  ASSERT_NO_FATAL_FAILURE(StartPattern());
  const auto pick = [&](const QStringList& args, QPoint aim) {
    app.setProcessEnvironment(SessionEnvironment(GetParam() == Shown::ThroughXWayland));
    app.start(VELMORA_BINARY, QStringList{"--pick"} + args);
    ASSERT_TRUE(app.waitForStarted(5000));
    ASSERT_TRUE(Eventually([&] {
      input.Move(aim);
      return MagnifierShows(aim, Truth(aim));
    })) << "no magnifier over the still image";
  };
  const auto exitCode = [&] {
    if (app.state() != QProcess::NotRunning && !app.waitForFinished(10000)) return -1;
    return app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
  };

  const QPoint inA = Pattern(QPoint(30, 30)), inB = Pattern(QPoint(kEdgeB + 30, 30));
  ASSERT_NO_FATAL_FAILURE(pick({"--format", "css-rgb"}, inA));
  input.Tap(RemoteInput::kEscape);
  EXPECT_EQ(exitCode(), 1) << "Escape calls it off";
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), "");
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(inA); })) << "nothing of the aim left";

  ASSERT_NO_FATAL_FAILURE(pick({"--format", "css-rgb", "--copy"}, inB));
  input.Tap(RemoteInput::kRightKey);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(inB + QPoint(1, 0), kPatternB); })) << "nudged right";
  input.Click(inB);
  EXPECT_EQ(exitCode(), 0) << app.readAllStandardError().toStdString();
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), "rgb(40 160 60)\n");
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(inB); }));
  bool ok = false;
  EXPECT_TRUE(Eventually([&] { return Paste(&ok) == "rgb(40 160 60)" && ok; }, 5000))
      << "--copy: the text stays after the exit, got \"" << Paste().toStdString() << '"';
  EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(' ').toStdString();
}

// At scale 2 (VELMORA_GNOME_SCALE=2) the pixel picked is the device pixel
// under the hot spot: the pointer's fractional position times the scale,
// rounded down. Each probe moves the pointer to a quarter- or half-pixel
// position over the grid whose every device pixel has a colour of its own
// (the shell keeps the fractions of the remote desktop's relative moves) and
// clicks there; the table shows the device pixel expected and the one
// picked. The shell lays its monitor out in device pixels at a whole scale
// (its physical layout): XWayland's screen is in device pixels too, so
// through XWayland the same device pixel is picked.
struct GnomeAtScale2 : GnomeSession {
  void SetUp() override {
    ASSERT_FALSE(SessionVar("VELMORA_GNOME_BUS").isEmpty()) << "runs inside tests/gnome/session.sh";
    ASSERT_EQ(SessionVar("VELMORA_GNOME_SCALE"), "2") << "runs in a session at scale 2";
    ASSERT_EQ(Screenshot().size(), kScreen * 2) << "no screenshot from the shell";
    ASSERT_TRUE(input.Start(kScreen, 2)) << "no remote desktop session";
    input.Tap(RemoteInput::kEscape);
    input.Move(QPoint(900, 900));
  }
};

TEST_P(GnomeAtScale2, APickReadsTheDevicePixelUnderTheHotSpotAtHalfPixelPositions) {
  constexpr int scale = 2;
  ASSERT_TRUE(GrantScreenshotPermission());
  pattern.setProcessEnvironment(SessionEnvironment(false));
  pattern.start(VELMORA_TEST_PATTERN, {"--device-grid"});
  ASSERT_TRUE(pattern.waitForStarted(5000));
  std::optional<QPoint> grid;
  ASSERT_TRUE(Eventually([&] {
    grid = Find(Screenshot(), {{{0, 0}, DeviceGridPixel(0, 0)}, {{1, 0}, DeviceGridPixel(1, 0)},
                               {{0, 1}, DeviceGridPixel(0, 1)}, {{37, 21}, DeviceGridPixel(37, 21)}});
    return grid.has_value();
  })) << "the device grid did not show";
  const bool x11 = GetParam() == Shown::ThroughXWayland;
  const QPointF base = QPointF(*grid) / scale + QPointF(20, 20);
  const QPointF offsets[] = {{0, 0},   {0.25, 0},  {0.5, 0},     {0.75, 0},
                             {0, 0.5}, {0.5, 0.5}, {0.25, 0.75}, {0.75, 0.75}};
  int n = 0;
  for (const QPointF& off : offsets) {
    const QPointF at = base + off + QPointF(n % 3, n / 3) * 3;
    ++n;
    const QPoint device(int(std::floor(at.x() * scale)), int(std::floor(at.y() * scale)));
    const QPoint expected = device - *grid;
    // The grid's window lets go of the focus first (a click on the desktop):
    // the shell stacks a new window it denies the focus just below the
    // focused one, and the image's would then lie under the grid, its
    // magnifier hidden and the click the grid's.
    input.Click(QPoint(900, 900));
    app.setProcessEnvironment(SessionEnvironment(x11));
    app.start(VELMORA_BINARY, {"--pick"});
    ASSERT_TRUE(app.waitForStarted(5000));
    // The magnifier shows once the pointer has moved over the image (the
    // shell says nothing of a pointer at rest to a window that maps under
    // it): its frame's corner, near the spot.
    const auto frameNear = [&](QPoint spot) {
      const QImage shot = Screenshot();
      for (int y = std::max(0, spot.y() - 80); y < spot.y() + 80; ++y)
        for (int x = std::max(0, spot.x() - 80); x < spot.x() + 80; ++x)
          if (Same(shot.pixel(x, y), qRgb(0x20, 0x20, 0x20)) && Same(shot.pixel(x + 6, y), qRgb(0x20, 0x20, 0x20)) &&
              Same(shot.pixel(x, y + 6), qRgb(0x20, 0x20, 0x20)))
            return true;
      return false;
    };
    const bool shown = Eventually([&] {
      input.Move(at);
      return frameNear(device);
    });
    const QString seen = QDir::temp().filePath("velmora-gnome-scale2.png");
    if (!shown) Screenshot().save(seen);
    ASSERT_TRUE(shown) << "no magnifier near the pointer's spot; the screen is in " << seen.toStdString()
                       << "; the program said: " << app.readAllStandardError().toStdString();
    input.Button(RemoteInput::kLeft, true);
    input.Button(RemoteInput::kLeft, false);
    ASSERT_TRUE(app.state() == QProcess::NotRunning || app.waitForFinished(10000)) << "the click did not end the pick";
    EXPECT_EQ(app.exitCode(), 0) << app.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(app.readAllStandardOutput()).trimmed();
    QPoint picked(-1, -1);
    const bool known = out.size() == 7 && DeviceGridCell(QColor::fromString(out).rgb(), picked);
    std::cout << "half-pixel table: gnome " << (x11 ? "through XWayland" : "natively") << " scale 2, pointer ("
              << at.x() << ", " << at.y() << "): device pixel expected (" << expected.x() << ", " << expected.y()
              << "), picked "
              << (known ? "(" + std::to_string(picked.x()) + ", " + std::to_string(picked.y()) + ")" : out.toStdString())
              << (known && picked == expected ? "" : "  WRONG") << "\n";
    EXPECT_TRUE(known && picked == expected) << "pointer at " << at.x() << ", " << at.y();
  }
}

INSTANTIATE_TEST_SUITE_P(Shown, GnomeAtScale2, ::testing::Values(Shown::Natively, Shown::ThroughXWayland),
                         [](const auto& info) {
                           return info.param == Shown::Natively ? "Natively" : "ThroughXWayland";
                         });

INSTANTIATE_TEST_SUITE_P(Shown, GnomeSession, ::testing::Values(Shown::Natively, Shown::ThroughXWayland),
                         [](const auto& info) {
                           return info.param == Shown::Natively ? "Natively" : "ThroughXWayland";
                         });

}  // namespace
