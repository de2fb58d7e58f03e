// The real program in a headless Wayland session (session.sh), shown natively
// and through XWayland: the eyedropper aims over a still image of the screen
// that the compositor's screen copy gives (grim), with the magnifier drawn
// over it, at the output's scale; where the compositor gives no image, it
// picks through the stand-in portal with real clicks, the pick shows on the
// screen and in every copy, a cancelled pick changes nothing, a missing
// portal gives the message once, and the copy reads back after the program
// has exited.
#include <gtest/gtest.h>

#include <QFile>
#include <QColor>
#include <QTemporaryDir>
#include <iostream>
#include <optional>
#include <algorithm>

#include "Magnifier.h"
#include "MagnifierSpots.h"
#include "Pattern.h"
#include "PortalStandIn.h"
#include "WaylandSupport.h"

namespace {

constexpr quint32 kReturnKey = 0xff0d, kEscapeKey = 0xff1b, kSpaceKey = 0x20;  // X keysyms
const QString kMainTitle = QStringLiteral(" Velmora   v.3.0");
// Points of the main window's client area, from its stored layout.
const QPoint kEyedropper(40, 27);
const QPoint kCopy(40, 159);
const QPoint kCloseOnSelection(14, 200);
const QPoint kHtmlForm(96, 30), kIntegerForm(96, 134), kTripleForm(96, 160);
const QRect kSwatch(206, 12, 48, 40);  // the swatch's face above its two buttons
const QPoint kFace(190, 100);            // the window's own colour, clear of its controls
constexpr QRgb kFaceColor = 0xF2F2F2;

enum class Shown { Natively, ThroughXWayland };

struct WaylandSession : ::testing::TestWithParam<Shown> {
  PrivateBus bus;
  PortalStandIn portal;
  VncInput input;
  QProcess app;
  QTemporaryDir runtime;  // the program's own runtime folder
  SessionWindow main;
  QString programWaylandDisplay = SessionVar("VELMORA_WAYLAND_DISPLAY");
  // Whether the compositor's screen copy reaches the program. Without it a
  // grim that fails as it does where the compositor offers none stands first
  // on its PATH, and the program falls to the portal.
  bool screenCopy = false;
  QTemporaryDir noScreenCopy;
  // The real portal's bus (real_portal.sh), else the test's own empty one.
  QString realPortalBus;
  const int scale = std::max(1, SessionVar("VELMORA_WAYLAND_SCALE").toInt());

  void SetUp() override {
    ASSERT_FALSE(SessionVar("VELMORA_VNC_SOCKET").isEmpty()) << "runs inside tests/wayland/session.sh";
    ASSERT_FALSE(bus.Start().isEmpty()) << "dbus-daemon did not start";
    ASSERT_TRUE(input.Connect(SessionVar("VELMORA_VNC_SOCKET"))) << "no input through wayvnc";
  }
  void TearDown() override {
    if (app.state() == QProcess::NotRunning) return;
    app.terminate();
    if (!app.waitForFinished(5000)) app.kill();
    app.waitForFinished();
  }

  // Starts the program as a Wayland session starts it, and waits for its window.
  void StartProgram() {
    ASSERT_NO_FATAL_FAILURE(Launch({}));
    ASSERT_TRUE(Eventually([&] {
      for (const SessionWindow& w : WindowsOf(app.processId()))
        if (w.title == kMainTitle) main = w;
      return main.pid != 0;
    })) << "the main window did not show";
    EXPECT_EQ(main.shell.toStdString(), GetParam() == Shown::Natively ? "xdg_shell" : "xwayland");
    EXPECT_EQ(main.rect.size(), QSize(469, 217));
    // Its first paint: the window's own colour around its controls.
    ASSERT_TRUE(Eventually([&] {
      const QImage shot = Screenshot();
      return shot.rect().contains(At(kFace)) && (shot.pixel(At(kFace)) & 0xFFFFFF) == kFaceColor;
    })) << "the main window was never drawn";
  }
  // Starts the program with its arguments, as a Wayland session starts it.
  void Launch(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("WAYLAND_DISPLAY", programWaylandDisplay);
    env.insert("DISPLAY", SessionVar("VELMORA_X11_DISPLAY"));
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("DBUS_SESSION_BUS_ADDRESS", realPortalBus.isEmpty() ? bus.Address() : realPortalBus);
    if (GetParam() == Shown::ThroughXWayland) env.insert("QT_QPA_PLATFORM", "xcb");
    if (!screenCopy) {
      QFile grim(noScreenCopy.filePath("grim"));
      ASSERT_TRUE(grim.open(QIODevice::WriteOnly));
      grim.write("#!/bin/sh\necho \"compositor doesn't support wlr-screencopy-unstable-v1\" >&2\nexit 1\n");
      grim.close();
      grim.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther | QFileDevice::ExeOther);
      env.insert("PATH", noScreenCopy.path() + ":" + env.value("PATH"));
    }
    app.setProcessEnvironment(env);
    app.start(VELMORA_BINARY, args);
    ASSERT_TRUE(app.waitForStarted(5000));
  }
  // A point of the main window's client area on the output, in the
  // physical pixels that input and screenshots use.
  QPoint At(QPoint client) const { return (main.rect.topLeft() + client) * scale; }
  void Click(QPoint client) { input.Click(At(client)); }

  // Whether every pixel of the swatch's face shows the colour.
  bool SwatchShows(QRgb color) {
    const QImage shot = Screenshot();
    const QRect r(At(kSwatch.topLeft()), kSwatch.size() * scale);
    if (!shot.rect().contains(r)) return false;
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if ((shot.pixel(x, y) & 0xFFFFFF) != (color & 0xFFFFFF)) return false;
    return true;
  }
  // Copies in one string form and reads the clipboard back as another program would.
  std::string CopyAs(QPoint form, const std::string& expected) {
    Click(form);
    Click(kCopy);
    return CopiedText(SessionVar("VELMORA_WAYLAND_DISPLAY"), expected);
  }
  bool ExitedCleanly() {
    if (app.state() != QProcess::NotRunning && !app.waitForFinished(10000)) return false;
    return app.exitStatus() == QProcess::NormalExit && app.exitCode() == 0;
  }
};

TEST_P(WaylandSession, EyedropperPicksThroughThePortalAndTheCopyOutlivesTheProgram) {
  ASSERT_TRUE(portal.Start(bus.Address(), {"--answer", "color=0.2,0.4,0.6", "--answer", "cancel"}));
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  ASSERT_TRUE(SwatchShows(qRgb(0, 0, 0)));

  Click(kEyedropper);
  ASSERT_TRUE(portal.WaitFor("request", 10000)) << "the press asked the portal nothing";
  const auto requests = portal.Requests();
  if (GetParam() == Shown::ThroughXWayland) {
    EXPECT_EQ(requests[0].parent.toStdString(), "x11:" + QString::number(main.x11Window, 16).toStdString());
  } else {
    EXPECT_EQ(requests[0].parent.toStdString(), "") << "no exported handle for a native window";
  }
  EXPECT_TRUE(Eventually([&] { return SwatchShows(qRgb(51, 102, 153)); })) << "the swatch shows the pick";
  EXPECT_EQ(CopyAs(kHtmlForm, "#336699"), "#336699");
  EXPECT_EQ(CopyAs(kIntegerForm, "10053171"), "10053171");
  EXPECT_EQ(CopyAs(kTripleForm, "51,102,153"), "51,102,153");

  // A cancelled pick: same swatch, same texts.
  Click(kEyedropper);
  ASSERT_TRUE(portal.WaitFor("request", 10000, 2));
  // A change would show within a moment: looked for a while, the fault ends the wait.
  Eventually([&] { return !SwatchShows(qRgb(51, 102, 153)); }, 1500);
  EXPECT_TRUE(SwatchShows(qRgb(51, 102, 153)));
  EXPECT_EQ(CopyAs(kHtmlForm, "#336699"), "#336699");

  // "Close on selection": the copy ends the program, and the text stays.
  Click(kCloseOnSelection);
  Click(kTripleForm);
  Click(kCopy);
  const bool exited = ExitedCleanly();
  const QByteArray errors = app.readAllStandardError();
  ASSERT_TRUE(exited) << errors.toStdString();
  EXPECT_FALSE(errors.contains("wl-copy")) << errors.toStdString();
  bool ok = false;
  EXPECT_EQ(Paste(&ok).toStdString(), "51,102,153");
  EXPECT_TRUE(ok) << "the clipboard is empty after the program exited";
}

TEST_P(WaylandSession, WithoutAPortalAMessageSaysSoOnceAndNothingChanges) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Click(kEyedropper);
  SessionWindow message;
  ASSERT_TRUE(Eventually([&] {
    for (const SessionWindow& w : WindowsOf(app.processId()))
      if (w.title != kMainTitle) message = w;
    return message.pid != 0;
  })) << "no message came up";
  EXPECT_EQ(message.title.toStdString(), "Information");
  EXPECT_TRUE(message.focused) << "the message box takes the keys";
  input.Tap(kReturnKey);
  ASSERT_TRUE(Eventually([&] { return WindowsOf(app.processId()).size() == 1; })) << "Enter closes the message";

  EXPECT_TRUE(SwatchShows(qRgb(0, 0, 0)));
  EXPECT_EQ(CopyAs(kHtmlForm, "#000000"), "#000000");
  // Once per run: a second press says nothing more. A message would come up
  // within a moment: looked for a while, the fault ends the wait.
  Click(kEyedropper);
  Eventually([&] { return WindowsOf(app.processId()).size() > 1; }, 3000);
  EXPECT_EQ(WindowsOf(app.processId()).size(), 1u);
}

// With wl-copy unable to reach the compositor, the program says so once and
// still ends. Only an X program can run without reaching it.
TEST_P(WaylandSession, AFailedHandOverIsSaidOnce) {
  if (GetParam() == Shown::Natively) GTEST_SKIP() << "a native window needs the compositor wl-copy would use";
  programWaylandDisplay = runtime.filePath("no-compositor-here");
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  Click(kCloseOnSelection);
  Click(kCopy);
  ASSERT_TRUE(ExitedCleanly());
  const QList<QByteArray> said = app.readAllStandardError().split('\n');
  EXPECT_EQ(std::count_if(said.begin(), said.end(), [](const QByteArray& l) { return l.contains("wl-copy"); }), 1)
      << QByteArray(said.join('\n')).toStdString();
}

// ---- aiming over a still image of the screen ----------------------------------------------

// Run inside real_portal.sh: the image comes from the compositor's screen
// copy, or, with VELMORA_TEST_CAPTURE=portal, from the real wlroots portal's
// screenshot (whose file, /tmp/out.png, the program deletes).
struct StillImageAim : WaylandSession {
  QSize output;
  const bool throughPortal = SessionVar("VELMORA_TEST_CAPTURE") == QLatin1String("portal");
  static constexpr const char* kPortalsFile = "/tmp/out.png";
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    ASSERT_NO_FATAL_FAILURE(StartProgram());
  }
  void Prepare() {
    WaylandSession::SetUp();
    realPortalBus = SessionVar("VELMORA_REAL_PORTAL_BUS");
    ASSERT_FALSE(realPortalBus.isEmpty()) << "runs inside tests/wayland/real_portal.sh";
    screenCopy = !throughPortal;
    QFile::remove(kPortalsFile);
    output = Screenshot().size();
    ASSERT_EQ(output, QSize(1280, 800)) << "the output's physical size";
  }
  // The program's windows beyond the main one: the still image's.
  std::vector<SessionWindow> Overlays() {
    std::vector<SessionWindow> out;
    for (const SessionWindow& w : WindowsOf(app.processId()))
      if (w.title != kMainTitle) out.push_back(w);
    return out;
  }
  void StartAiming() {
    Click(kEyedropper);
    ASSERT_TRUE(Eventually([&] { return Overlays().size() == 1; })) << "no still image came up";
    const SessionWindow overlay = Overlays()[0];
    EXPECT_EQ(overlay.rect, QRect(QPoint(0, 0), output / scale)) << "full-screen, in logical pixels";
    EXPECT_TRUE(overlay.focused) << "the keys go to the image";
    EXPECT_FALSE(QFile::exists(kPortalsFile)) << "the portal's file is read once and deleted";
  }
  // Whether the magnifier drawn over the image shows the colour at its centre and in its swatch.
  bool MagnifierShows(QPoint hotSpot, QRgb color) {
    const QImage shot = Screenshot();
    const MagnifierSpots at = MagnifierFor(hotSpot, output, scale);
    constexpr QRgb kFrame = 0x202020;  // the magnifier's frame
    return (shot.pixel(at.corner) & 0xFFFFFF) == kFrame && (shot.pixel(at.centre) & 0xFFFFFF) == (color & 0xFFFFFF) &&
           (shot.pixel(at.swatch) & 0xFFFFFF) == (color & 0xFFFFFF);
  }
};

TEST_P(StillImageAim, TheColorFollowsThePointerAClickPicksAndEscapeCallsItOff) {
  const QRgb kBackground = qRgb(0x33, 0x66, 0x99), kBlack = qRgb(0, 0, 0);
  // A point of the desktop's background, away from the window.
  const QPoint background = QPoint(40, 40) * scale;
  ASSERT_EQ(Screenshot().pixel(background) & 0xFFFFFF, kBackground & 0xFFFFFF);
  const QPoint swatch = At(kSwatch.center());

  // The keyboard aims it as a press does: the eyedropper, the first Tab stop,
  // has the focus at start. Space or Enter starts the aim, Escape calls it
  // off, and the keyboard is back in the main window for the next key.
  for (quint32 key : {kSpaceKey, kReturnKey}) {
    input.Tap(key);
    ASSERT_TRUE(Eventually([&] { return Overlays().size() == 1; })) << "a key on the eyedropper starts the aim";
    EXPECT_TRUE(Overlays()[0].focused) << "the keys go to the image";
    input.Tap(kEscapeKey);
    ASSERT_TRUE(Eventually([&] { return Overlays().empty(); })) << "Escape ends the aim";
  }
  EXPECT_TRUE(Eventually([&] { return SwatchShows(kBlack); })) << "called off: the colour stays";

  // Escape: the colour aimed at goes, the one before comes back.
  ASSERT_NO_FATAL_FAILURE(StartAiming());
  input.Move(background);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(background, kBackground); })) << "the magnifier over the image";
  input.Move(swatch);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(swatch, kBlack); }));
  input.Move(background);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(background, kBackground); }));
  input.Tap(kEscapeKey);
  ASSERT_TRUE(Eventually([&] { return Overlays().empty(); })) << "Escape ends the aim";
  EXPECT_TRUE(Eventually([&] { return SwatchShows(kBlack); })) << "and puts the colour back";

  // A click picks the pixel under the hot spot.
  ASSERT_NO_FATAL_FAILURE(StartAiming());
  input.Move(background);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(background, kBackground); }));
  input.Click(background);
  ASSERT_TRUE(Eventually([&] { return Overlays().empty(); })) << "a click ends the aim";
  EXPECT_TRUE(Eventually([&] { return SwatchShows(kBackground); }));
  EXPECT_EQ(CopyAs(kHtmlForm, "#336699"), "#336699");

  // The right button calls it off too.
  ASSERT_NO_FATAL_FAILURE(StartAiming());
  input.Move(swatch);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(swatch, kBackground); })) << "the swatch now shows the pick";
  input.Move(At(QPoint(300, 200)));
  input.Click(At(QPoint(300, 200)), VncInput::kRight);
  ASSERT_TRUE(Eventually([&] { return Overlays().empty(); }));
  EXPECT_TRUE(Eventually([&] { return SwatchShows(kBackground); }));
}

// `velmora --pick` on Wayland: no main window, the aim over the still image
// at once, the pick on standard output.
struct StillImagePick : StillImageAim {
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(Prepare()); }
  void StartPick(const QStringList& args) {
    // Headless sway draws the pointer into every image of the screen: it is
    // parked away from where the test aims, and the screen left to settle
    // after the last pick's windows went.
    const QPoint parked(output.width() - 100, output.height() - 100);
    input.Move(parked);
    const QPoint background = QPoint(40, 40) * scale;
    const QPoint frame = MagnifierFor(background, output, scale).corner;
    ASSERT_TRUE(Eventually([&] {
      const QImage shot = Screenshot();
      return (shot.pixel(background) & 0xFFFFFF) == 0x336699u && (shot.pixel(frame) & 0xFFFFFF) == 0x336699u;
    })) << "the last pick's windows are still on the screen";
    ASSERT_NO_FATAL_FAILURE(Launch(QStringList{"--pick"} + args));
    ASSERT_TRUE(Eventually([&] { return Overlays().size() == 1; })) << "no still image came up";
    EXPECT_TRUE(Overlays()[0].focused) << "the keys go to the image";
  }
  int ExitCode() {
    if (app.state() != QProcess::NotRunning && !app.waitForFinished(10000)) return -1;
    return app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
  }
};

TEST_P(StillImagePick, PrintsThePickOrNothingWhenCalledOff) {
  const QPoint background = QPoint(40, 40) * scale;
  ASSERT_NO_FATAL_FAILURE(StartPick({"--format", "css-rgb"}));
  input.Move(background);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(background, qRgb(0x33, 0x66, 0x99)); }));
  input.Tap(kEscapeKey);
  EXPECT_EQ(ExitCode(), 1) << "called off";
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), "");

  ASSERT_NO_FATAL_FAILURE(StartPick({"--format", "css-rgb", "--no-magnifier"}));
  input.Move(background);
  const QPoint corner = MagnifierFor(background, output, scale).corner;
  // A magnifier would show within a moment: looked for a while, the fault ends the wait.
  Eventually([&] { return (Screenshot().pixel(corner) & 0xFFFFFF) != 0x336699u; }, 1500);
  EXPECT_EQ(Screenshot().pixel(corner) & 0xFFFFFF, 0x336699u) << "--no-magnifier: the image alone";
  input.Click(background);
  EXPECT_EQ(ExitCode(), 0) << app.readAllStandardError().toStdString();
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), "rgb(51 102 153)\n");
  EXPECT_FALSE(QFile::exists(kPortalsFile)) << "the portal's file is read once and deleted";
}

// At scale 2 the pixel picked is the device pixel under the hot spot: the
// pointer's position (wayvnc's, in the output's device pixels, so every
// other one is a half logical pixel) times the scale, rounded down. Each
// probe moves the pointer over the grid whose every device pixel has a
// colour of its own and clicks; the table shows the device pixel expected
// and the one picked. Through XWayland the program sees the X server's
// pointer, in whole logical pixels of the X screen sway scales up: there the
// pick is the first device pixel of the pointer's logical pixel.
TEST_P(StillImagePick, APickReadsTheDevicePixelUnderTheHotSpotAtHalfPixelPositions) {
  if (scale != 2) GTEST_SKIP() << "at scale 2 only";
  QProcess grid;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("WAYLAND_DISPLAY", programWaylandDisplay);
  env.insert("XDG_RUNTIME_DIR", runtime.path());
  env.insert("QT_QPA_PLATFORM", "wayland");
  grid.setProcessEnvironment(env);
  grid.start(VELMORA_TEST_PATTERN, {"--device-grid"});
  ASSERT_TRUE(grid.waitForStarted(5000));
  std::optional<QPoint> origin;
  ASSERT_TRUE(Eventually([&] {
    origin = Find(Screenshot(), {{{0, 0}, DeviceGridPixel(0, 0)}, {{1, 0}, DeviceGridPixel(1, 0)},
                                 {{0, 1}, DeviceGridPixel(0, 1)}, {{37, 21}, DeviceGridPixel(37, 21)}});
    return origin.has_value();
  })) << "the device grid did not show";
  const bool x11 = GetParam() == Shown::ThroughXWayland;
  const QPoint offsets[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {7, 4}, {4, 7}, {9, 9}, {12, 3}};
  for (const QPoint off : offsets) {
    const QPoint at = *origin + QPoint(40, 40) + off;  // device pixels, as wayvnc takes them
    const QPoint told = x11 ? QPoint(at.x() / 2 * 2, at.y() / 2 * 2) : at;
    const QPoint expected = told - *origin;
    // Headless sway draws the pointer into its images: it waits up and to
    // the left of the spot while the image is taken, its picture clear of it.
    input.Move(at - QPoint(40, 40));
    ASSERT_NO_FATAL_FAILURE(Launch({"--pick"}));
    ASSERT_TRUE(Eventually([&] { return Overlays().size() == 1; })) << "no still image came up";
    // The magnifier shows once the pointer is over the image: its frame's
    // corner near the spot (where exactly is the pick's to tell).
    const QPoint frame = MagnifierFor(told, output, scale).corner;
    const auto frameNear = [&] {
      const QImage shot = Screenshot();
      for (int y = std::max(0, frame.y() - 8); y <= frame.y() + 8; ++y)
        for (int x = std::max(0, frame.x() - 8); x <= frame.x() + 8; ++x)
          if ((shot.pixel(x, y) & 0xFFFFFF) == 0x202020u && (shot.pixel(x + 6, y) & 0xFFFFFF) == 0x202020u &&
              (shot.pixel(x, y + 6) & 0xFFFFFF) == 0x202020u)
            return true;
      return false;
    };
    ASSERT_TRUE(Eventually([&] {
      input.Move(at + QPoint(1, 0));  // off the spot and back: a move to where it is is no motion
      input.Move(at);
      return frameNear();
    })) << "no magnifier near the pointer's spot";
    input.Click(at);
    EXPECT_EQ(ExitCode(), 0) << app.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(app.readAllStandardOutput()).trimmed();
    QPoint picked(-1, -1);
    const bool known = out.size() == 7 && DeviceGridCell(QColor::fromString(out).rgb(), picked);
    std::cout << "half-pixel table: sway (" << (throughPortal ? "portal" : "grim") << ") "
              << (x11 ? "through XWayland" : "natively") << " scale 2, pointer (" << at.x() / 2.0 << ", "
              << at.y() / 2.0 << "): device pixel expected (" << expected.x() << ", " << expected.y() << "), picked "
              << (known ? "(" + std::to_string(picked.x()) + ", " + std::to_string(picked.y()) + ")" : out.toStdString())
              << (known && picked == expected ? "" : "  WRONG") << "\n";
    EXPECT_TRUE(known && picked == expected) << "pointer at device pixel " << at.x() << ", " << at.y();
  }
  grid.terminate();
  grid.waitForFinished(5000);
}

INSTANTIATE_TEST_SUITE_P(Shown, StillImagePick, ::testing::Values(Shown::Natively, Shown::ThroughXWayland),
                         [](const auto& info) {
                           return info.param == Shown::Natively ? "Natively" : "ThroughXWayland";
                         });

INSTANTIATE_TEST_SUITE_P(Shown, StillImageAim, ::testing::Values(Shown::Natively, Shown::ThroughXWayland),
                         [](const auto& info) {
                           return info.param == Shown::Natively ? "Natively" : "ThroughXWayland";
                         });

INSTANTIATE_TEST_SUITE_P(Shown, WaylandSession, ::testing::Values(Shown::Natively, Shown::ThroughXWayland),
                         [](const auto& info) {
                           return info.param == Shown::Natively ? "Natively" : "ThroughXWayland";
                         });

}  // namespace
