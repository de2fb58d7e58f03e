// The real program, installed as its package installs it, in a headless KDE
// Plasma session (session.sh) with the real desktop portal and its KDE
// backend, shown natively and through XWayland: the eyedropper's still
// image comes from KWin (no dialog, no file, no cursor in it), it is aimed
// over with the magnifier, the nudge and the 3 x 3 average, a click picks,
// Escape calls off, and the copy outlives the program; velmora --pick does
// the same with no main window. Then what goes wrong on KDE: no ~/Pictures
// for the portal, a build the session has not granted KWin's screenshots
// (the portal, and KWin's own one-click pick with no time limit), Enter
// before the pointer is known, software compositing (a failure, not a
// cancel), and every device pixel at scale 2.
// Everything is checked in KWin's own screenshots and window list, against
// windows of known pixels the test shows beside the program.
#include <gtest/gtest.h>

#include <QColor>
#include <QDeadlineTimer>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <iterator>
#include <string>

#include "KdeSupport.h"
#include "Magnifier.h"
#include "MagnifierSpots.h"
#include "Pattern.h"
#include "WindowWait.h"

namespace {

// Points of the main window's client area, from its stored layout.
const QPoint kEyedropper(40, 27);
const QPoint kCopy(40, 159);
const QPoint kCloseOnSelection(14, 200);
const QPoint kHtmlForm(96, 30), kTripleForm(96, 160);
const QRect kSwatch(206, 12, 48, 40);  // the swatch's face above its two buttons
const QSize kMainClient(469, 217);

enum class Shown { Natively, ThroughXWayland };

bool Same(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }
std::string Hex(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QChar(u'0')).toUpper().toStdString(); }

struct KdeSession : ::testing::TestWithParam<Shown> {
  KdeInput input;
  QProcess app, pattern;
  QTemporaryDir runtime, home;  // the program's own runtime and home folders
  QPoint client;                // the main window's client area, logical
  QPoint patternAt;             // the pattern window's, logical
  const QSize screen = KdeLogicalSize();
  const int scale = KdeScale();
  QString log_;  // the program's standard error so far
  QDir pictures{SessionVar("VELMORA_KDE_HOME") + "/Pictures"};
  // No ~/Pictures, for the session's portal and the program alike.
  void RemovePictures() {
    ASSERT_TRUE(pictures.removeRecursively());
    ASSERT_TRUE(QDir(home.filePath("Pictures")).removeRecursively());
  }

  void SetUp() override {
    ASSERT_FALSE(SessionVar("VELMORA_KDE_BUS").isEmpty()) << "runs inside tests/kde/session.sh";
    ASSERT_TRUE(KdeBus().isConnected());
    // Composited in software, KWin takes no screenshots, for the tests either.
    if (!Software()) {
      ASSERT_EQ(Screenshot().size(), screen * scale) << "no screenshot from KWin";
    }
    ASSERT_TRUE(input.Start()) << "no input through KWin's fake input";
    // The program's home is the portal's in a real session: it has the
    // folder the portal's KDE backend saves in whenever the session's has.
    ASSERT_TRUE(QDir(home.path()).mkpath("Pictures"));
    ASSERT_TRUE(input.Move(QPointF(screen.width() - 100, screen.height() - 100)));
  }
  void TearDown() override {
    // Whatever a failed test left on the screen (KWin's own pick among
    // them) goes with Escape.
    input.Tap(KdeInput::kEscape);
    for (QProcess* p : {&app, &pattern}) {
      if (p->state() == QProcess::NotRunning) continue;
      p->terminate();
      if (!p->waitForFinished(5000)) p->kill();
      p->waitForFinished();
    }
    if (!pictures.exists()) QDir().mkpath(pictures.path());
    input.Stop();
  }

  // The program's environment as a Plasma session gives it, with its own
  // home and runtime folders.
  QProcessEnvironment SessionEnvironment(bool x11) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("XDG_CURRENT_DESKTOP", "KDE");
    env.insert("KDE_SESSION_VERSION", "5");
    env.insert("WAYLAND_DISPLAY", SessionVar("VELMORA_KDE_WAYLAND_DISPLAY"));
    env.insert("DISPLAY", SessionVar("VELMORA_KDE_X11_DISPLAY"));
    env.remove("XAUTHORITY");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    env.insert("HOME", home.path());
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
      env.insert(v, home.filePath(QString::fromLatin1(v).toLower()));
    env.insert("DBUS_SESSION_BUS_ADDRESS", SessionVar("VELMORA_KDE_BUS"));
    env.insert("QT_QPA_PLATFORM", x11 ? "xcb" : "wayland");
    env.insert("QT_LOGGING_RULES", "velmora.pick.info=true");  // the way each pick went, on standard error
    return env;
  }
  bool ThroughXWayland() const { return GetParam() == Shown::ThroughXWayland; }
  static bool Software() { return SessionVar("VELMORA_KDE_COMPOSE") == QLatin1String("Q"); }

  // The window of known pixels, found on the screen.
  void StartPattern(const QStringList& args = {}) {
    pattern.setProcessEnvironment(SessionEnvironment(false));
    pattern.start(VELMORA_TEST_PATTERN, args);
    ASSERT_TRUE(pattern.waitForStarted(5000));
    ASSERT_TRUE(Eventually([&] {
      const std::vector<KWinWindow> w = WindowsOf(pattern.processId());
      if (w.size() != 1) return false;
      patternAt = w[0].client.topLeft();
      return args.isEmpty() ? PatternShows() : true;
    })) << "the pattern window did not show";
  }
  bool PatternShows() {
    const QImage shot = Screenshot();
    for (const QPoint p : {QPoint(0, 0), QPoint(kEdgeB - 1, 0), QPoint(kEdgeB, 0), QPoint(kEdgeChecks, 0),
                           QPoint(kEdgeChecks + 1, 0), QPoint(0, kPatternSize.height() - 1)})
      if (!Same(shot.pixel((patternAt + p) * scale), PatternPixel(p))) return false;
    return true;
  }
  // The program, from the installed binary unless told otherwise.
  void Launch(const QStringList& args, const QString& binary = SessionVar("VELMORA_KDE_PROGRAM")) {
    app.setProcessEnvironment(SessionEnvironment(ThroughXWayland()));
    app.start(binary, args);
    ASSERT_TRUE(app.waitForStarted(5000));
  }
  // The pattern, then the program's main window beside it.
  void StartProgram(const QString& binary = SessionVar("VELMORA_KDE_PROGRAM")) {
    ASSERT_NO_FATAL_FAILURE(StartPattern());
    ASSERT_NO_FATAL_FAILURE(Launch({}, binary));
    // The swatch: black at its face's corners, not black just outside them.
    ASSERT_TRUE(Eventually([&] {
      const std::vector<KWinWindow> w = WindowsOf(app.processId());
      if (w.size() != 1) return false;
      const QImage shot = Screenshot();
      const QRgb black = qRgb(0, 0, 0);
      const QRect frame(w[0].frame.topLeft() * scale, w[0].frame.size() * scale);
      const QImage part = shot.copy(frame);
      const std::optional<QPoint> at = Find(part, {{{0, 0}, black},
                                                   {{kSwatch.width() - 1, 0}, black},
                                                   {{0, kSwatch.height() - 1}, black},
                                                   {{kSwatch.width() - 1, kSwatch.height() - 1}, black}});
      if (!at || Same(part.pixel(*at - QPoint(1, 0)), black) || Same(part.pixel(*at - QPoint(0, 1)), black))
        return false;
      client = w[0].frame.topLeft() + *at - kSwatch.topLeft();
      return true;
    })) << "the main window did not show";
    ASSERT_FALSE(QRect(client, kMainClient).intersects(QRect(patternAt, kPatternSize)))
        << "KWin placed the program over the pattern";
    ASSERT_TRUE(Eventually([&] {
      const std::vector<KWinWindow> w = WindowsOf(app.processId());
      return w.size() == 1 && w[0].active;
    })) << "the main window is not the active one";
  }
  QPoint At(QPoint inClient) const { return client + inClient; }
  QPoint Pattern(QPoint inPattern) const { return patternAt + inPattern; }
  void Click(QPoint inClient, int button = KdeInput::kLeft) { input.Click(At(inClient), button); }
  // A click on a control of the program's, brought there as a hand does,
  // and again until the program shows it had it: through XWayland a click
  // that comes with the move is now and then not the program's (KWin tells
  // the X server the pointer left the window just as it came, and the press
  // goes elsewhere). Only for clicks that do the same thing twice over.
  bool ClickUntil(QPoint inClient, int button, const std::function<bool()>& seen) {
    const QDeadlineTimer deadline(kWindowWaitMs);
    do {
      Hover(At(inClient));
      input.Button(button, true);
      input.Button(button, false);
      if (Eventually(seen, 3000)) return true;
    } while (!deadline.hasExpired());
    return false;
  }
  // The pointer brought to a point with a last small move, as a hand does:
  // a move to where the pointer already is is no motion at all.
  void Hover(QPoint p) {
    input.Move(p + QPoint(1, 0));
    input.Move(p);
  }

  bool SwatchShows(QRgb color) {
    const QImage shot = Screenshot();
    const QRect r(At(kSwatch.topLeft()) * scale, kSwatch.size() * scale);
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (!Same(shot.pixel(x, y), color)) return false;
    return true;
  }
  // Whether the magnifier over the image shows `centre` in its centre block
  // and `sample` in its swatch, for the pixel aimed at, inside its frame
  // (KWin's desktop is black, as a black pixel's magnifier is).
  bool MagnifierShows(QPoint aim, QRgb centre, QRgb sample) {
    constexpr QRgb kFrame = 0x202020;
    const QImage shot = Screenshot();
    const MagnifierSpots at = MagnifierFor(aim * scale, screen * scale, scale);
    return Same(shot.pixel(at.corner), kFrame) && Same(shot.pixel(at.centre), centre) &&
           Same(shot.pixel(at.swatch), sample);
  }
  bool MagnifierShows(QPoint aim, QRgb color) { return MagnifierShows(aim, color, color); }
  // The screen as it is, kept for a look at a failure.
  void SaveScreen(const char* what) {
    const QString file = QDir::temp().filePath(QStringLiteral("velmora-kde-%1.png").arg(what));
    Screenshot().save(file);
    std::cerr << "the screen is in " << file.toStdString() << "\n";
  }
  // Whether the magnifier's frame shows for the pixel aimed at, whatever it shows.
  bool MagnifierVisible(QPoint aim) {
    constexpr QRgb kFrame = 0x202020;
    return Same(Screenshot().pixel(MagnifierFor(aim * scale, screen * scale, scale).corner), kFrame);
  }
  // The still image's window: the program's full-screen one.
  bool Aiming() {
    for (const KWinWindow& w : WindowsOf(app.processId()))
      if (w.fullScreen) return true;
    return false;
  }
  // Aims over the still image from a press on the eyedropper, moving the
  // pointer to the first aim until the magnifier shows there.
  void StartAiming(QPoint firstAim) {
    ASSERT_TRUE(ClickUntil(kEyedropper, KdeInput::kLeft, [&] { return Aiming(); })) << "the press started no pick";
    const bool shown = Eventually([&] {
      Hover(firstAim);
      return MagnifierShows(firstAim, Truth(firstAim));
    });
    if (!shown) {
      SaveScreen("no-magnifier");
      std::cerr << "the program said:\n" << app.readAllStandardError().toStdString();
    }
    ASSERT_TRUE(shown) << "no magnifier over the still image";
  }
  // Whether the pattern shows as it is, with the pointer moved over it: no
  // magnifier, nothing of the aim's left on the screen.
  bool PatternUncovered(QPoint pointer) {
    input.Move(pointer);
    if (Aiming()) return false;
    const QImage shot = Screenshot();
    for (int y = 0; y < kPatternSize.height(); ++y)
      for (int x = 0; x < kPatternSize.width(); ++x)
        if (!Same(shot.pixel((patternAt + QPoint(x, y)) * scale), PatternPixel(QPoint(x, y)))) return false;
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
        const QPoint p = (At(kEyedropper) + QPoint(x, y)) * scale;
        if (!now.rect().contains(p)) return false;
        changed += !Same(before.pixel(p), now.pixel(p));
      }
    return shown ? changed > all * 3 / 4 : changed == 0;
  }
  // Whether the still image's window is the active one: mapped, and given the
  // pointer and the keyboard (KWin activates a window as it shows it).
  bool AimingActive() {
    for (const KWinWindow& w : WindowsOf(app.processId()))
      if (w.fullScreen && w.active) return true;
    return false;
  }
  // Copies in one string form and reads the clipboard back as another program would.
  std::string CopyAs(QPoint form, const std::string& expected) {
    // The form and the copy, clicked again until the clipboard holds the
    // copy (a click missed as ClickUntil says); both do the same twice.
    std::string text;
    const QDeadlineTimer deadline(kWindowWaitMs);
    do {
      Hover(At(form));
      input.Click(At(form));
      Hover(At(kCopy));
      input.Click(At(kCopy));
      text = CopiedText(SessionVar("VELMORA_KDE_WAYLAND_DISPLAY"), expected, 3000);
    } while (text != expected && !deadline.hasExpired());
    return text;
  }
  // The shots the portal's KDE backend saved in its ~/Pictures and nobody deleted.
  QStringList LeftBehind() const { return pictures.entryList(QDir::Files); }
  int ExitCode() {
    if (app.state() != QProcess::NotRunning && !app.waitForFinished(10000)) return -1;
    return app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
  }
  // What the program said on standard error, its pick log taken out.
  QStringList Said() {
    QStringList lines;
    for (const QString& l : QString::fromUtf8(app.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts))
      if (!l.startsWith(QLatin1String("velmora.pick:"))) lines << l;
    return lines;
  }
};

// ---- what the gnome tier checks, on KDE -----------------------------------------------------

// The still image comes from KWin: nothing asks, no file is written, no cursor in it.
TEST_P(KdeSession, TheImageComesFromKWinWithNoDialogAndNoFile) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const QPoint aim = Pattern(QPoint(20, 20));
  ASSERT_NO_FATAL_FAILURE(StartAiming(aim));
  EXPECT_EQ(WindowsOf(app.processId()).size(), 2u) << "the main window and the image's, nothing else";
  EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(' ').toStdString();
  input.Tap(KdeInput::kEscape);
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(aim); })) << "Escape ends the aim";
  EXPECT_TRUE(SwatchShows(qRgb(0, 0, 0)));
  const QString log = QString::fromUtf8(app.readAllStandardError());
  EXPECT_TRUE(log.contains("velmora.pick: still image from KWin")) << log.toStdString();
}

TEST_P(KdeSession, AimNudgeAverageClickEscapeAndTheCopyAfterExit) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const QPoint lastA = Pattern(QPoint(kEdgeB - 1, 30)), inB = Pattern(QPoint(kEdgeB + 5, 30));

  // The colour follows the pointer; the arrows move the aim by one pixel, ten with Shift.
  ASSERT_NO_FATAL_FAILURE(StartAiming(lastA));
  input.Tap(KdeInput::kRightKey);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(lastA + QPoint(1, 0), kPatternB); })) << "nudged right";
  input.Tap(KdeInput::kLeftKey);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(lastA, kPatternA); })) << "nudged back";
  Hover(inB);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(inB, kPatternB); })) << "the aim follows the pointer";
  input.Key(KdeInput::kShift, true);
  input.Tap(KdeInput::kLeftKey);
  input.Key(KdeInput::kShift, false);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(inB - QPoint(10, 0), kPatternA); })) << "ten pixels with Shift";
  // A click picks where the pointer is, once it has moved. Away first, and
  // seen there: two moves at once may come as one (the toolkit merges X
  // motion), and one back to where the pointer already was moves no aim.
  input.Move(inB + QPoint(5, 0));
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(inB + QPoint(5, 0), kPatternB); }));
  input.Move(inB);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(inB, kPatternB); }));
  input.Click(inB);
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(inB); })) << "the click ends the aim";
  EXPECT_TRUE(SwatchShows(kPatternB)) << "the click picked";
  EXPECT_EQ(CopyAs(kHtmlForm, "#28A03C"), "#28A03C");

  // Escape puts back the colour from before the press.
  ASSERT_NO_FATAL_FAILURE(StartAiming(lastA));
  input.Tap(KdeInput::kEscape);
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(lastA); })) << "Escape ends the aim";
  EXPECT_TRUE(SwatchShows(kPatternB)) << "Escape restores";

  // The 3 x 3 average from the picture's menu, over the checkerboard: a white
  // pixel with four black neighbours is 5/9 white.
  const QImage beforeMenu = Screenshot();
  ASSERT_TRUE(ClickUntil(kEyedropper, KdeInput::kRight, [&] { return MenuShows(beforeMenu, Screenshot(), true); }))
      << "the picture's menu";
  input.Tap(KdeInput::kDownKey);
  input.Tap(KdeInput::kDownKey);
  input.Tap(KdeInput::kReturn);
  ASSERT_TRUE(Eventually([&] { return MenuShows(beforeMenu, Screenshot(), false); })) << "the choice closes the menu";
  const QPoint white = Pattern(QPoint(kEdgeChecks + 20, 40));
  ASSERT_EQ(Truth(white), 0xFFFFFFFFu);
  const QRgb mean = qRgb(142, 142, 142);
  ASSERT_TRUE(ClickUntil(kEyedropper, KdeInput::kLeft, [&] { return Aiming(); })) << "the press started no pick";
  EXPECT_TRUE(Eventually([&] {
    Hover(white);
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
  EXPECT_EQ(SessionPaste(SessionVar("VELMORA_KDE_WAYLAND_DISPLAY"), &ok).toStdString(), "142,142,142");
  EXPECT_TRUE(ok) << "the clipboard is empty after the program exited";
}

// Pick after pick from the main window: each press on the eyedropper aims,
// each click's colour goes into the channels, and the aim lasts while the
// button is held, ending at its release. Each press says its way on
// standard error: a still image from KWin every time.
TEST_P(KdeSession, PickAfterPickEachPressAimsAndTheReleasePicks) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const struct { QPoint aim; bool held; } picks[] = {{Pattern(QPoint(kEdgeChecks + 20, 40)), false},
                                                     {Pattern(QPoint(20, 20)), true},
                                                     {Pattern(QPoint(kEdgeChecks + 21, 40)), false},
                                                     {Pattern(QPoint(kEdgeB + 20, 20)), true}};
  for (int i = 0; i < int(std::size(picks)); ++i) {
    SCOPED_TRACE("press " + std::to_string(i + 1));
    const QPoint aim = picks[i].aim;
    ASSERT_NO_FATAL_FAILURE(StartAiming(aim));
    input.Button(KdeInput::kLeft, true);
    if (picks[i].held) {
      // An aim ended by the press would show within a moment: looked for a
      // while, the fault ends the wait.
      Eventually([&] { return !Aiming(); }, 1500);
      EXPECT_TRUE(MagnifierShows(aim, Truth(aim))) << "the aim lasts while the button is held";
    }
    input.Button(KdeInput::kLeft, false);
    EXPECT_TRUE(Eventually([&] { return PatternUncovered(aim); })) << "the release ends the aim";
    EXPECT_TRUE(SwatchShows(Truth(aim))) << "the click picked";
  }
  EXPECT_EQ(CopyAs(kHtmlForm, "#28A03C"), "#28A03C");
  const QString log = QString::fromUtf8(app.readAllStandardError());
  EXPECT_EQ(log.count("velmora.pick: still image from KWin"), int(std::size(picks))) << log.toStdString();
  EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(' ').toStdString();
}

// velmora --pick, as a key binding runs it: no main window, the still image
// at once, the colour on standard output.
TEST_P(KdeSession, PickFromTheCommandLinePrintsTheColorOrNothing) {
  ASSERT_NO_FATAL_FAILURE(StartPattern());
  const auto pick = [&](const QStringList& args, QPoint aim) {
    ASSERT_NO_FATAL_FAILURE(Launch(QStringList{"--pick"} + args));
    ASSERT_TRUE(Eventually([&] {
      Hover(aim);
      return MagnifierShows(aim, Truth(aim));
    })) << "no magnifier over the still image";
  };
  const QPoint inA = Pattern(QPoint(30, 30)), inB = Pattern(QPoint(kEdgeB + 30, 30));
  ASSERT_NO_FATAL_FAILURE(pick({"--format", "css-rgb"}, inA));
  input.Tap(KdeInput::kEscape);
  EXPECT_EQ(ExitCode(), 1) << "Escape calls it off";
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), "");
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(inA); })) << "nothing of the aim left";

  ASSERT_NO_FATAL_FAILURE(pick({"--format", "css-rgb", "--copy"}, inB));
  input.Tap(KdeInput::kRightKey);
  EXPECT_TRUE(Eventually([&] { return MagnifierShows(inB + QPoint(1, 0), kPatternB); })) << "nudged right";
  input.Click(inB);
  EXPECT_EQ(ExitCode(), 0) << app.readAllStandardError().toStdString();
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), "rgb(40 160 60)\n");
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(inB); }));
  bool ok = false;
  EXPECT_TRUE(Eventually([&] {
    return SessionPaste(SessionVar("VELMORA_KDE_WAYLAND_DISPLAY"), &ok) == "rgb(40 160 60)" && ok;
  }, 5000)) << "--copy: the text stays after the exit";
  EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(' ').toStdString();
}

// ---- KDE's own cases -----------------------------------------------------------------------

// The pointer rests over the pattern when the pick starts and the click
// comes without a move: the pixel under it is the pattern's, not the
// cursor's (KDE's portal puts the cursor into its shots).
TEST_P(KdeSession, APickAtTheRestingPointersOwnSpotHasNoCursorInIt) {
  ASSERT_NO_FATAL_FAILURE(StartPattern());
  for (const QPoint at : {Pattern(QPoint(30, 30)), Pattern(QPoint(kEdgeB + 30, 60))}) {
    SCOPED_TRACE("at " + std::to_string(at.x()) + "," + std::to_string(at.y()));
    ASSERT_TRUE(input.Move(at));
    ASSERT_NO_FATAL_FAILURE(Launch({"--pick"}));
    ASSERT_TRUE(Eventually([&] { return AimingActive(); })) << "no still image";
    ASSERT_TRUE(input.Button(KdeInput::kLeft, true) && input.Button(KdeInput::kLeft, false));
    EXPECT_EQ(ExitCode(), 0) << app.readAllStandardError().toStdString();
    EXPECT_EQ(app.readAllStandardOutput().toStdString(), Hex(Truth(at)) + "\n");
  }
}

// The portal's KDE backend saves every shot to ~/Pictures and answers
// "cancelled" where there is none; the still image from KWin needs no folder.
TEST_P(KdeSession, WithNoPicturesFolderTheStillImageStillComes) {
  ASSERT_NO_FATAL_FAILURE(RemovePictures());
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  const QPoint inB = Pattern(QPoint(kEdgeB + 10, 10));
  ASSERT_NO_FATAL_FAILURE(StartAiming(inB));
  input.Click(inB);
  EXPECT_TRUE(Eventually([&] { return PatternUncovered(inB); })) << "the click ends the aim";
  EXPECT_TRUE(SwatchShows(kPatternB));
  EXPECT_FALSE(pictures.exists()) << "nothing made the folder";
}

// A build the session has not granted KWin's screenshots (its binary is no
// installed entry's Exec=): the portal gives the image, with nothing said.
// The pointer's own spot has the cursor in the portal's image, so the aim is
// nudged away from it.
TEST_P(KdeSession, RefusedByKWinThePortalTakesTheShotSilently) {
  ASSERT_NO_FATAL_FAILURE(StartPattern());
  const QPoint aim = Pattern(QPoint(kEdgeB + 30, 30));
  ASSERT_TRUE(input.Move(aim));
  ASSERT_NO_FATAL_FAILURE(Launch({"--pick"}, VELMORA_BUILD_BINARY));
  ASSERT_TRUE(Eventually([&] { return Aiming(); })) << "no still image";
  ASSERT_TRUE(Eventually([&] {
    Hover(aim);
    return MagnifierVisible(aim);
  })) << "no magnifier over the still image";
  input.Key(KdeInput::kShift, true);
  input.Tap(KdeInput::kLeftKey);
  input.Tap(KdeInput::kLeftKey);
  input.Key(KdeInput::kShift, false);
  input.Tap(KdeInput::kReturn);
  EXPECT_EQ(ExitCode(), 0);
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), Hex(Truth(aim - QPoint(20, 0))) + "\n");
  const QString log = QString::fromUtf8(app.readAllStandardError());
  EXPECT_TRUE(log.contains("velmora.pick: still image from the portal")) << log.toStdString();
  QStringList said;
  for (const QString& l : log.split(u'\n', Qt::SkipEmptyParts))
    if (!l.startsWith(QLatin1String("velmora.pick:"))) said << l;
  EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
  EXPECT_TRUE(LeftBehind().isEmpty()) << LeftBehind().join(' ').toStdString();
}

// With no still image at all (not granted, and no ~/Pictures for the
// portal), KWin's own one-click pick: it stays up as long as the user
// takes, past the 25 s the portal's KDE backend waits for it, and its
// Escape is a cancel.
TEST_P(KdeSession, KWinsOwnPickWaitsAsLongAsItIsOnTheScreen) {
  ASSERT_NO_FATAL_FAILURE(RemovePictures());
  ASSERT_NO_FATAL_FAILURE(StartPattern());
  const QPoint inA = Pattern(QPoint(40, 40));
  ASSERT_TRUE(input.Move(inA));
  ASSERT_NO_FATAL_FAILURE(Launch({"--pick"}, VELMORA_BUILD_BINARY));
  // The user takes their time: longer than D-Bus's 25 s.
  QTest::qWait(27000);
  EXPECT_EQ(app.state(), QProcess::Running) << "gave up on a pick still on the screen";
  ASSERT_TRUE(input.Click(inA));
  EXPECT_EQ(ExitCode(), 0) << app.readAllStandardError().toStdString();
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), Hex(kPatternA) + "\n");

  // KWin's pick is free again, and Escape there calls the pick off.
  ASSERT_NO_FATAL_FAILURE(Launch({"--pick"}, VELMORA_BUILD_BINARY));
  // KWin's pick hears Escape once it is up; one before goes elsewhere.
  EXPECT_TRUE(Eventually([&] {
    input.Tap(KdeInput::kEscape);
    return app.waitForFinished(200) || app.state() == QProcess::NotRunning;
  })) << "Escape never ended KWin's pick";
  EXPECT_EQ(ExitCode(), 1) << app.readAllStandardError().toStdString();
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), "");
  EXPECT_TRUE(Said().isEmpty());
}

// Through XWayland the X server's idea of the pointer is where it last was
// over an X window. The pointer leaves the main window for the pattern, the
// aim starts from the keyboard, and Enter comes before any motion: nothing
// is picked from a place the pointer has left; once it moves, Enter picks
// where it is.
TEST_P(KdeSession, EnterBeforeAnyMotionPicksNothingFromAStalePlace) {
  ASSERT_NO_FATAL_FAILURE(StartProgram());
  // The X server sees the pointer over the eyedropper; Escape ends that aim.
  ASSERT_NO_FATAL_FAILURE(StartAiming(Pattern(QPoint(20, 20))));
  input.Tap(KdeInput::kEscape);
  ASSERT_TRUE(Eventually([&] { return !Aiming(); }));
  ASSERT_TRUE(input.Move(At(kEyedropper)));
  const QPoint inB = Pattern(QPoint(kEdgeB + 40, 40));
  ASSERT_TRUE(input.Move(inB));
  // The eyedropper has the keyboard: Space starts the aim, Enter then.
  input.Tap(KdeInput::kSpace);
  ASSERT_TRUE(Eventually([&] { return Aiming(); })) << "Space on the eyedropper starts the aim";
  ASSERT_TRUE(Eventually([&] { return AimingActive(); })) << "the still image is not the active window";
  input.Tap(KdeInput::kReturn);
  // An Enter that picked would end the aim within a moment: looked for a
  // while, the end stops the wait.
  Eventually([&] { return !Aiming(); }, 1500);
  if (!Aiming()) {
    // Picked at once: only where the pointer really is will do.
    EXPECT_TRUE(Eventually([&] { return SwatchShows(kPatternB); })) << "picked from a place the pointer had left";
    return;
  }
  EXPECT_TRUE(SwatchShows(qRgb(0, 0, 0))) << "the aim waits with nothing picked";
  ASSERT_TRUE(Eventually([&] {
    Hover(inB);
    return MagnifierShows(inB, kPatternB);
  })) << "the pointer's move shows the magnifier where it is";
  input.Tap(KdeInput::kReturn);
  EXPECT_TRUE(Eventually([&] { return !Aiming(); }));
  EXPECT_TRUE(Eventually([&] { return SwatchShows(kPatternB); })) << "Enter picks where the pointer is";
}

// ---- at scale 2 (VELMORA_KDE_SCALE=2) -------------------------------------------------------

// The pixel picked is the device pixel under the hot spot: the pointer's
// fractional position times the scale, rounded down. Each probe rests the
// pointer at a quarter- or half-pixel position over the grid whose every
// device pixel has a colour of its own, starts the pick and clicks there
// without a move (KWin 5.27 tells a window where the pointer is with its
// fraction when the window maps under it, but rounds every motion it sends
// to whole logical pixels); the table shows the device pixel expected and
// the one picked. Through XWayland the program sees the X server's pointer,
// which is in whole logical pixels of the X screen KWin scales up: there the
// pick is the first device pixel of the pointer's logical pixel, and the
// others are the arrows' (one device pixel each).
struct KdeAtScale2 : KdeSession {};

TEST_P(KdeAtScale2, APickReadsTheDevicePixelUnderTheHotSpotAtHalfPixelPositions) {
  ASSERT_EQ(scale, 2) << "runs in a session at scale 2";
  ASSERT_NO_FATAL_FAILURE(StartPattern({"--device-grid"}));
  // The grid's first device pixel on the screen.
  std::optional<QPoint> grid;
  ASSERT_TRUE(Eventually([&] {
    grid = Find(Screenshot(), {{{0, 0}, DeviceGridPixel(0, 0)}, {{1, 0}, DeviceGridPixel(1, 0)},
                               {{0, 1}, DeviceGridPixel(0, 1)}, {{37, 21}, DeviceGridPixel(37, 21)}});
    return grid.has_value();
  })) << "the device grid did not show";
  const QPointF base = QPointF(*grid) / scale + QPointF(20, 20);
  const QPointF offsets[] = {{0, 0},    {0.25, 0},   {0.5, 0},      {0.75, 0},
                             {0, 0.5},  {0.5, 0.5},  {0.25, 0.75},  {0.75, 0.75}};
  int right = 0;
  for (const QPointF& off : offsets) {
    const QPointF at = base + off + QPointF(right % 3, right / 3) * 3;
    const QPointF told = ThroughXWayland() ? QPointF(std::floor(at.x()), std::floor(at.y())) : at;
    const QPoint expected(int(std::floor(told.x() * scale)) - grid->x(), int(std::floor(told.y() * scale)) - grid->y());
    ASSERT_TRUE(input.Move(at));
    ASSERT_NO_FATAL_FAILURE(Launch({"--pick"}));
    ASSERT_TRUE(Eventually([&] { return AimingActive(); })) << "no still image";
    ASSERT_TRUE(input.Button(KdeInput::kLeft, true) && input.Button(KdeInput::kLeft, false));
    EXPECT_EQ(ExitCode(), 0) << app.readAllStandardError().toStdString();
    const QString out = QString::fromUtf8(app.readAllStandardOutput()).trimmed();
    QPoint picked(-1, -1);
    const bool known = out.size() == 7 && DeviceGridCell(QColor::fromString(out).rgb(), picked);
    std::cout << "half-pixel table: kde " << (ThroughXWayland() ? "through XWayland" : "natively") << " scale 2, pointer ("
              << at.x() << ", " << at.y() << "): device pixel expected (" << expected.x() << ", " << expected.y()
              << "), picked " << (known ? "(" + std::to_string(picked.x()) + ", " + std::to_string(picked.y()) + ")"
                                        : out.toStdString())
              << (known && picked == expected ? "" : "  WRONG") << "\n";
    EXPECT_TRUE(known && picked == expected) << "pointer at " << at.x() << ", " << at.y();
    ++right;
  }
}

// ---- under software compositing (VELMORA_KDE_COMPOSE=Q) ------------------------------------

// KWin composites with QPainter: it offers no screenshot and no colour
// picker, the portal's KDE backend answers both "cancelled" at once, and
// nothing was on the screen to call off. A failure, said in one line.
struct KdeSoftwareCompositing : KdeSession {};

TEST_P(KdeSoftwareCompositing, PickFromTheCommandLineFailsInOneLineNotAsACancel) {
  ASSERT_TRUE(Software()) << "runs in a session composited with QPainter";
  ASSERT_NO_FATAL_FAILURE(Launch({"--pick"}));
  EXPECT_EQ(ExitCode(), 2) << "a failure, not a cancel (1)";
  EXPECT_EQ(app.readAllStandardOutput().toStdString(), "");
  const QStringList said = Said();
  ASSERT_EQ(said.size(), 1) << said.join('\n').toStdString();
  EXPECT_TRUE(said[0].startsWith("velmora: ")) << said[0].toStdString();
  EXPECT_TRUE(said[0].contains("software (QPainter)")) << said[0].toStdString();
  EXPECT_TRUE(said[0].contains("OpenGL")) << "what it needs: " << said[0].toStdString();
}

TEST_P(KdeSoftwareCompositing, TheMainWindowSaysItOnce) {
  ASSERT_TRUE(Software()) << "runs in a session composited with QPainter";
  ASSERT_NO_FATAL_FAILURE(Launch({}));
  ASSERT_TRUE(Eventually([&] {
    const std::vector<KWinWindow> w = WindowsOf(app.processId());
    return w.size() == 1 && w[0].active;
  })) << "the main window did not show";
  const auto pressEnded = [&](int presses) {
    // Each press ends at the portal's own pick, the last way tried.
    log_ += QString::fromUtf8(app.readAllStandardError());
    return log_.count("velmora.pick: the portal's own pick") >= presses;
  };
  // The eyedropper has the keyboard at the start: Space is its press.
  input.Tap(KdeInput::kSpace);
  ASSERT_TRUE(Eventually([&] { return pressEnded(1); })) << log_.toStdString();
  ASSERT_TRUE(Eventually([&] { return WindowsOf(app.processId()).size() == 2; })) << "no message";
  input.Tap(KdeInput::kReturn);  // its OK
  ASSERT_TRUE(Eventually([&] { return WindowsOf(app.processId()).size() == 1; })) << "the message stays";
  input.Tap(KdeInput::kSpace);
  ASSERT_TRUE(Eventually([&] { return pressEnded(2); })) << log_.toStdString();
  // A second message would show within a moment: looked for a while, the
  // fault ends the wait.
  Eventually([&] { return WindowsOf(app.processId()).size() != 1; }, 1500);
  EXPECT_EQ(WindowsOf(app.processId()).size(), 1u) << "said again";
}

INSTANTIATE_TEST_SUITE_P(Shown, KdeSession, ::testing::Values(Shown::Natively, Shown::ThroughXWayland),
                         [](const auto& info) {
                           return info.param == Shown::Natively ? "Natively" : "ThroughXWayland";
                         });
INSTANTIATE_TEST_SUITE_P(Shown, KdeAtScale2, ::testing::Values(Shown::Natively, Shown::ThroughXWayland),
                         [](const auto& info) {
                           return info.param == Shown::Natively ? "Natively" : "ThroughXWayland";
                         });
INSTANTIATE_TEST_SUITE_P(Shown, KdeSoftwareCompositing, ::testing::Values(Shown::Natively, Shown::ThroughXWayland),
                         [](const auto& info) {
                           return info.param == Shown::Natively ? "Natively" : "ThroughXWayland";
                         });

}  // namespace
