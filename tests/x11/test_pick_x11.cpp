// `velmora --pick`, the real program on a real X server with real input
// (xdotool): what it prints and its exit status, the nudge, the averages,
// the copy kept after exit, the grabs given back on every way out, one pick
// at a time, and callers the way scripts call it (pipes, closed streams, a
// full disk, a hostile argument).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include <xcb/xfixes.h>

#include "ClipboardReadBack.h"
#include "ColorText.h"
#include "FakeClipboardManager.h"
#include "RootProfiles.h"
#include "TestFolder.h"
#include "X11Support.h"

namespace {

constexpr int kLeft = 100, kTop = 100, kStripe = 40, kHeight = 60;
const TColor kStripes[3] = {RGB(60, 120, 180), RGB(200, 30, 90), RGB(10, 250, 128)};

std::string Html(TColor c) {
  const auto v = static_cast<DWORD>(c);
  return ToUtf8(ColorFormText(TColorForm::Html, GetRValue(v), GetGValue(v), GetBValue(v)));
}

// A connection of the test's own: probes the grabs, and keeps a window of
// its own under the pointer that tells whether a click reached it.
class Probe {
 public:
  Probe() {
    c_ = xcb_connect(nullptr, nullptr);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~Probe() { xcb_disconnect(c_); }

  enum Grabs { kNone, kSome, kBoth };
  // Whether another client holds the pointer and the keyboard: a grab of our
  // own is tried and given back at once.
  Grabs HeldElsewhere() {
    auto* p = xcb_grab_pointer_reply(c_, xcb_grab_pointer(c_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                          XCB_NONE, XCB_NONE, XCB_CURRENT_TIME), nullptr);
    auto* k = xcb_grab_keyboard_reply(
        c_, xcb_grab_keyboard(c_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    const bool pointerHeld = p && p->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    const bool keyboardHeld = k && k->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (p && p->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    if (k && k->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    free(p);
    free(k);
    return pointerHeld && keyboardHeld ? kBoth : pointerHeld || keyboardHeld ? kSome : kNone;
  }

  // Takes the pointer (no key: the test's own input tool needs none) and
  // keeps it until Release.
  bool HoldPointer() {
    auto* r = xcb_grab_pointer_reply(c_, xcb_grab_pointer(c_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                          XCB_NONE, XCB_NONE, XCB_CURRENT_TIME), nullptr);
    const bool held = r && r->status == XCB_GRAB_STATUS_SUCCESS;
    free(r);
    return held;
  }
  void Release() {
    xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    xcb_flush(c_);
  }

  // Waits for the pointer to stand at x; whether it does.
  bool PointerReaches(int x) {
    return WaitFor([this, x] {
      auto* r = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, root_), nullptr);
      const bool there = r && r->root_x == x;
      free(r);
      return there;
    });
  }

  // Whether a pick holds its claim (a selection named after the program),
  // which it takes before it reaches for the grabs.
  bool PickClaimed() {
    auto* r = xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, InternAtom(c_, "_VELMORA_PICK")), nullptr);
    const bool owned = r && r->owner != XCB_NONE;
    free(r);
    return owned;
  }

  // A plain window of ours at (x, y) that listens for button presses.
  void ShowTarget(int x, int y, int w, int h) {
    target_ = xcb_generate_id(c_);
    const uint32_t values[] = {0x808080, XCB_EVENT_MASK_BUTTON_PRESS};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, target_, root_, static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c_, target_);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // the map has been done
  }
  // Whether a button press has reached the target window: every event the
  // server sent this connection before now is read (a round trip comes
  // back after them).
  bool TargetPressed() {
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    bool press = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      press = press || ((e->response_type & 0x7F) == XCB_BUTTON_PRESS &&
                        reinterpret_cast<xcb_button_press_event_t*>(e)->event == target_);
      free(e);
    }
    return press;
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t root_;
  xcb_window_t target_ = 0;
};

// One run of `velmora --pick`, started with the pointer where it is.
class Pick {
 public:
  // Starts the program without waiting for anything.
  bool Launch(const QStringList& options) {
    p_.start(VELMORA_BINARY, QStringList{"--pick"} + options);
    return p_.waitForStarted(5000);
  }
  // The environment the program starts in; the test's own when not set.
  void SetEnvironment(const QProcessEnvironment& e) { p_.setProcessEnvironment(e); }
  // Starts the program and waits until it holds the pointer and the keyboard.
  bool Start(const QStringList& options) {
    p_.start(VELMORA_BINARY, QStringList{"--pick"} + options);
    if (!p_.waitForStarted(5000)) return false;
    Probe probe;
    bool ended = false;
    const bool held = WaitFor([&] {
      ended = p_.state() == QProcess::NotRunning;
      return ended || probe.HeldElsewhere() == Probe::kBoth;
    });
    if (ended) {
      ADD_FAILURE() << "the pick ended before it took the pointer and keyboard: "
                    << p_.readAllStandardError().toStdString();
      return false;
    }
    return held;
  }
  // Waits for the end; the exit status, or -1 for a crash or no end in 20 s.
  int Finish() {
    WaitFor([this] { return p_.state() == QProcess::NotRunning || p_.waitForFinished(10); }, 20000);
    if (p_.state() != QProcess::NotRunning) {
      p_.kill();
      p_.waitForFinished();
      return -1;
    }
    out_ = p_.readAllStandardOutput();
    err_ = p_.readAllStandardError();
    return p_.exitStatus() == QProcess::NormalExit ? p_.exitCode() : -1;
  }
  void Signal(int sig) {
    // Never 0: that would signal the test's own process group.
    if (const auto pid = static_cast<pid_t>(p_.processId()); pid > 0) ::kill(pid, sig);
  }
  // The sockets the program holds: one is the grab's own connection to the
  // X server; the toolkit's connection is another.
  int Sockets() const {
    int n = 0;
    const QString dir = QString("/proc/%1/fd").arg(p_.processId());
    for (const QString& fd : QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files | QDir::Dirs)) {
      char target[64] = {};
      if (readlink((dir + "/" + fd).toLocal8Bit().constData(), target, sizeof target - 1) > 0)
        n += std::strncmp(target, "socket:", 7) == 0;
    }
    return n;
  }
  // Whether the program blocks SIGINT, SIGTERM or SIGHUP: every program it
  // started would inherit that.
  bool BlocksTermination() const {
    QFile status(QString("/proc/%1/status").arg(p_.processId()));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("SigBlk:"))
        return (line.mid(7).trimmed().toULongLong(nullptr, 16) & ((1ull << (SIGINT - 1)) | (1ull << (SIGTERM - 1)) |
                                                                  (1ull << (SIGHUP - 1)))) != 0;
    return false;
  }
  std::string Out() const { return out_.toStdString(); }
  std::string Err() const { return err_.toStdString(); }

 private:
  QProcess p_;
  QByteArray out_, err_;
};

// Another program's window showing a picture at a known place.
class PictureWindow {
 public:
  bool Show(const QImage& img, int left, int top) {
    const QString file = dir_.filePath("picture.png");
    if (!img.save(file)) return false;
    display_.start("display", {"-geometry", QString("+%1+%2").arg(left).arg(top), "-borderwidth", "0", "-title",
                               "known picture", file});
    if (!display_.waitForStarted()) return false;
    RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "known picture"});
    // Painted: its corners where it stands.
    const QRgb first = img.pixel(0, 0), last = img.pixel(img.width() - 1, img.height() - 1);
    return WaitFor([&] {
      const QImage shot = Screenshot();
      return !shot.isNull() && shot.pixel(left, top) == first &&
             shot.pixel(left + img.width() - 1, top + img.height() - 1) == last;
    });
  }
  ~PictureWindow() {
    display_.kill();
    display_.waitForFinished();
  }

 private:
  QProcess display_;
  QTemporaryDir dir_;
};

struct PickX11 : ::testing::Test {
  static void SetUpTestSuite() {
    stripes_ = new KnownColorsWindow;
    ASSERT_TRUE(stripes_->Show(kStripes, kStripe, kHeight, kLeft, kTop));
  }
  static void TearDownTestSuite() {
    delete stripes_;
    stripes_ = nullptr;
  }
  static void MoveTo(int x, int y) { Xdotool({"mousemove", QString::number(x), QString::number(y)}); }
  static KnownColorsWindow* stripes_;
};
KnownColorsWindow* PickX11::stripes_ = nullptr;

TEST_F(PickX11, AClickPrintsTheColorUnderThePointerInEachForm) {
  for (const TColorFormInfo& form : kColorForms) {
    SCOPED_TRACE(form.Name);
    MoveTo(kLeft + kStripe / 2, kTop + kHeight / 2);
    Pick pick;
    ASSERT_TRUE(pick.Start({"--format", form.Name}));
    Xdotool({"click", "1"});
    EXPECT_EQ(pick.Finish(), 0) << pick.Err();
    EXPECT_EQ(pick.Out(), ToUtf8(ColorFormText(form.Form, 60, 120, 180)) + "\n");
  }
  // One form spelled out in full, not through the module under test.
  MoveTo(kLeft + kStripe / 2, kTop + 10);
  Pick pick;
  ASSERT_TRUE(pick.Start({"--format=oklch", "--no-magnifier"}));
  Xdotool({"click", "1"});
  EXPECT_EQ(pick.Finish(), 0);
  EXPECT_EQ(pick.Out(), "oklch(56.05% 0.11259 250.51)\n");
}

// The CSS name and a template of the user's own print what the pick took;
// --contrast reads two colours and needs no pick.
TEST_F(PickX11, NamesTemplatesAndTheContrastOfTwoColors) {
  struct Case { QStringList args; std::string out; } cases[] = {
      {{"--format", "name"}, "\xE2\x89\x88 steelblue\n"},
      {{"--format", "0x%RR%GG%BB / %fr"}, "0x3C78B4 / 0.235\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.out);
    MoveTo(kLeft + kStripe / 2, kTop + kHeight / 2);
    Pick pick;
    ASSERT_TRUE(pick.Start(c.args));
    Xdotool({"click", "1"});
    EXPECT_EQ(pick.Finish(), 0) << pick.Err();
    EXPECT_EQ(pick.Out(), c.out);
  }
  struct Contrast { QStringList colors; int status; std::string out; bool oneErrorLine; } checks[] = {
      {{"#777777", "white"}, 0,
       "4.47:1\nAA normal text: fail\nAA large text: pass\nAAA normal text: fail\nAAA large text: fail\nNon-text: pass\n",
       false},
      {{"#767676", "white"}, 0,
       "4.54:1\nAA normal text: pass\nAA large text: pass\nAAA normal text: fail\nAAA large text: pass\nNon-text: pass\n",
       false},
      {{"#767676", "whit"}, 2, "", true},
  };
  for (const Contrast& c : checks) {
    QProcess p;
    p.start(QStringLiteral(VELMORA_BINARY), QStringList{"--contrast"} + c.colors);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), c.status) << c.colors.join(' ').toStdString();
    EXPECT_EQ(p.readAllStandardOutput().toStdString(), c.out);
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(err.count('\n'), c.oneErrorLine ? 1 : 0) << err.toStdString();
  }
}

// The program under a user's locale prints every form and reads every colour
// as under C: the toolkit hands the locale to the C library at start, and
// German and French write "4,5" there, Turkish lowers no 'I'. The rows
// printed as "locale table:" are the report's table.
TEST_F(PickX11, EveryFormAndTheContrastAreTheSameInEveryLocale) {
  const auto environment = [](const char* locale) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("LOCPATH", VELMORA_LOCALE_DIR);
    e.insert("LC_ALL", locale);
    e.insert("LANG", locale);
    return e;
  };
  std::map<std::string, std::vector<std::string>> printed;
  for (const char* locale : {"C", "de_DE.UTF-8", "fr_FR.UTF-8", "tr_TR.UTF-8"}) {
    SCOPED_TRACE(locale);
    std::vector<std::string>& lines = printed[locale];
    for (int stripe = 0; stripe < 3; ++stripe) {
      std::string row;
      for (const TColorFormInfo& form : kColorForms) {
        MoveTo(kLeft + stripe * kStripe + kStripe / 2, kTop + kHeight / 2);
        Pick pick;
        pick.SetEnvironment(environment(locale));
        ASSERT_TRUE(pick.Start({"--format", form.Name, "--no-magnifier"}));
        Xdotool({"key", "Return"});
        EXPECT_EQ(pick.Finish(), 0) << pick.Err();
        lines.push_back(pick.Out());
        row += (row.empty() ? "" : " | ") + pick.Out().substr(0, pick.Out().size() - 1);
      }
      std::printf("locale table: %s pick %s\n", locale, row.c_str());
    }
    for (const QStringList& colors : {QStringList{"rgb(23.5% 47.1% 70.6%)", "black"}, QStringList{"INDIGO", "WHITE"},
                                       QStringList{"hsl(0.5833turn 50% 47.1%)", "#FFF"}}) {
      QProcess p;
      p.setProcessEnvironment(environment(locale));
      p.start(QStringLiteral(VELMORA_BINARY), QStringList{"--contrast"} + colors);
      ASSERT_TRUE(p.waitForFinished(10000));
      EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
      std::string out = p.readAllStandardOutput().toStdString();
      lines.push_back(out);
      for (char& c : out) c = c == '\n' ? ';' : c;
      std::printf("locale table: %s --contrast %s: %s\n", locale, colors.join(' ').toStdString().c_str(), out.c_str());
    }
  }
  // The C locale's answers are right to begin with.
  const std::vector<std::string>& c = printed["C"];
  ASSERT_EQ(c.size(), 3u * kColorForms.size() + 3);
  for (int stripe = 0; stripe < 3; ++stripe) {
    const auto v = static_cast<DWORD>(kStripes[stripe]);
    for (size_t f = 0; f < kColorForms.size(); ++f)
      EXPECT_EQ(c[stripe * kColorForms.size() + f],
                ToUtf8(ColorFormText(kColorForms[f].Form, GetRValue(v), GetGValue(v), GetBValue(v))) + "\n");
  }
  EXPECT_EQ(c[3 * kColorForms.size()].substr(0, 7), "4.53:1\n") << "rgb(23.5% 47.1% 70.6%) is 60,120,180";
  for (const auto& [locale, lines] : printed) EXPECT_EQ(lines, c) << locale;
}

TEST_F(PickX11, EscapeAndTheRightButtonCancelWithNothingPrinted) {
  for (const QStringList& input : {QStringList{"key", "Escape"}, QStringList{"click", "3"}}) {
    SCOPED_TRACE(input.join(' ').toStdString());
    MoveTo(kLeft + kStripe / 2, kTop + kHeight / 2);
    Pick pick;
    ASSERT_TRUE(pick.Start({}));
    Xdotool(input);
    EXPECT_EQ(pick.Finish(), 1);
    EXPECT_EQ(pick.Out(), "");
    EXPECT_EQ(pick.Err().find("velmora:"), std::string::npos) << pick.Err();
  }
}

// Sees the moment another client grabs the pointer with a cursor, as
// bench/startpick does: XFixes tells each change of the cursor shown, and
// at each one a grab of our own is tried.
class GrabWatch {
 public:
  GrabWatch() {
    c_ = xcb_connect(nullptr, nullptr);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    free(xcb_xfixes_query_version_reply(c_, xcb_xfixes_query_version(c_, 4, 0), nullptr));
    xcb_xfixes_select_cursor_input(c_, root_, XCB_XFIXES_CURSOR_NOTIFY_MASK_DISPLAY_CURSOR);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // in place before anything starts
    cursorNotify_ = xcb_get_extension_data(c_, &xcb_xfixes_id)->first_event + XCB_XFIXES_CURSOR_NOTIFY;
  }
  ~GrabWatch() { xcb_disconnect(c_); }
  // Waits up to ten seconds for a cursor change that came with a grab.
  bool WaitForGrab() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
      bool grabbed = false;
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        grabbed |= (e->response_type & 0x7F) == cursorNotify_;
        free(e);
      }
      if (grabbed && HeldElsewhere()) return true;
      pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
      poll(&p, 1, 100);
    }
    return false;
  }

 private:
  bool HeldElsewhere() {
    auto* r = xcb_grab_pointer_reply(c_, xcb_grab_pointer(c_, 0, root_, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                          XCB_NONE, XCB_NONE, XCB_CURRENT_TIME), nullptr);
    const bool held = r && r->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
    if (r && r->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    xcb_flush(c_);
    free(r);
    return held;
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
  uint8_t cursorNotify_ = 0;
};

// The grab comes before the toolkit starts; what the user does meanwhile
// waits for the pick and counts, in order. The program is stopped the moment
// its grab shows, which is while the toolkit is still loading, and the input
// sent while it is stopped waits in the server's queue for it as input does
// during the toolkit's start. A nudge counts for what comes after it: the
// server's place for a key or click sent before the pick moved the pointer
// is from before the move.
TEST_F(PickX11, InputBeforeTheToolkitIsUpCountsInOrder) {
  const int middle = kTop + kHeight / 2;
  const struct {
    const char* name;
    int x;
    std::function<void(Pick&)> input;
    int status;
    std::string out;
  } cases[] = {
      {"a click", kLeft + kStripe / 2, [](Pick&) { Xdotool({"click", "1"}); }, 0, Html(kStripes[0]) + "\n"},
      {"Escape", kLeft + kStripe / 2, [](Pick&) { Xdotool({"key", "Escape"}); }, 1, ""},
      {"the right button", kLeft + kStripe / 2, [](Pick&) { Xdotool({"click", "3"}); }, 1, ""},
      {"Right, then Enter", kLeft + kStripe - 1, [](Pick&) { Xdotool({"key", "Right", "Return"}); }, 0,
       Html(kStripes[1]) + "\n"},
      {"Left, then a click", kLeft + kStripe, [](Pick&) { Xdotool({"key", "Left"}); Xdotool({"click", "1"}); }, 0,
       Html(kStripes[0]) + "\n"},
      {"SIGTERM", kLeft + kStripe / 2, [](Pick& p) { p.Signal(SIGTERM); }, 1, ""},
  };
  int beforeTheToolkit = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    MoveTo(k.x, middle);
    GrabWatch watch;
    Pick pick;
    ASSERT_TRUE(pick.Launch({}));
    ASSERT_TRUE(watch.WaitForGrab());
    pick.Signal(SIGSTOP);
    beforeTheToolkit += pick.Sockets() == 1;
    EXPECT_FALSE(pick.BlocksTermination()) << "held, not blocked: what the toolkit's start runs would inherit a mask";
    k.input(pick);
    pick.Signal(SIGCONT);
    EXPECT_EQ(pick.Finish(), k.status) << pick.Err();
    EXPECT_EQ(pick.Out(), k.out);
    EXPECT_EQ(Probe().HeldElsewhere(), Probe::kNone);
  }
  std::printf("stopped before the toolkit's connection in %d of %zu runs\n", beforeTheToolkit, std::size(cases));
}

TEST_F(PickX11, ArrowKeysNudgeTheSampleOnePixelAndTenWithShift) {
  const struct {
    int x;
    const char* key;
    int stripe;
  } cases[] = {
      {kLeft + kStripe - 1, "Right", 1}, {kLeft + kStripe, "Left", 0},      {kLeft + kStripe - 1, "Left", 0},
      {kLeft + kStripe - 10, "shift+Right", 1}, {kLeft + 2 * kStripe + 9, "shift+Left", 1},
      {kLeft + kStripe - 11, "shift+Right", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.x << " " << k.key);
    MoveTo(k.x, kTop + kHeight / 2);
    Pick pick;
    ASSERT_TRUE(pick.Start({}));
    Xdotool({"key", k.key});
    // The click waits for the program to have moved the pointer: a person's
    // click comes long after, xdotool's at once.
    const int step = QString(k.key).startsWith("shift") ? 10 : 1;
    EXPECT_TRUE(Probe().PointerReaches(k.x + (QString(k.key).endsWith("Right") ? step : -step)));
    Xdotool({"click", "1"});
    EXPECT_EQ(pick.Finish(), 0);
    EXPECT_EQ(pick.Out(), Html(kStripes[k.stripe]) + "\n");
  }
}

TEST_F(PickX11, AveragesOverACheckerboard) {
  // One-pixel black and white squares: white where x + y is even.
  constexpr int kLeftBoard = 400, kTopBoard = 100, kSide = 40;
  QImage board(kSide, kSide, QImage::Format_RGB32);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) board.setPixel(x, y, (x + y) % 2 ? 0xFF000000u : 0xFFFFFFFFu);
  PictureWindow window;
  ASSERT_TRUE(window.Show(board, kLeftBoard, kTopBoard));
  const struct {
    int dx;  // 0: a white pixel in the middle, 1: a black one
    const char* average;
    const char* html;
  } cases[] = {
      {0, "1", "#FFFFFF"}, {1, "1", "#000000"},
      {0, "3", "#8E8E8E"},  // 5 white of 9: 141.7
      {1, "3", "#717171"},  // 4 of 9: 113.3
      {0, "5", "#858585"},  // 13 of 25: 132.6
      {1, "5", "#7A7A7A"},  // 12 of 25: 122.4
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.dx << " --average " << k.average);
    MoveTo(kLeftBoard + 20 + k.dx, kTopBoard + 20);
    Pick pick;
    ASSERT_TRUE(pick.Start({"--average", k.average}));
    Xdotool({"click", "1"});
    EXPECT_EQ(pick.Finish(), 0);
    EXPECT_EQ(pick.Out(), std::string(k.html) + "\n");
  }
}

TEST_F(PickX11, TheCopyOutlivesTheProgramWithoutAClipboardManager) {
  ASSERT_TRUE(Keepers().isEmpty());
  MoveTo(kLeft + kStripe + kStripe / 2, kTop + kHeight / 2);
  Pick pick;
  ASSERT_TRUE(pick.Start({"--copy", "--format", "css-rgb"}));
  Xdotool({"click", "1"});
  EXPECT_EQ(pick.Finish(), 0) << pick.Err();
  EXPECT_EQ(pick.Out(), "rgb(200 30 90)\n");
  EXPECT_EQ(Paste(), "rgb(200 30 90)");
  EXPECT_FALSE(Keepers().isEmpty());
  ClipboardTo("other");
  EXPECT_TRUE(WaitFor([] { return Keepers().isEmpty(); }));
}

TEST_F(PickX11, TheCopyGoesToARunningClipboardManager) {
  ASSERT_TRUE(Keepers().isEmpty());
  FakeClipboardManager manager;
  MoveTo(kLeft + 2 * kStripe + kStripe / 2, kTop + kHeight / 2);
  Pick pick;
  ASSERT_TRUE(pick.Start({"--copy"}));
  Xdotool({"click", "1"});
  EXPECT_EQ(pick.Finish(), 0) << pick.Err();
  EXPECT_EQ(pick.Out(), "#0AFA80\n");
  EXPECT_TRUE(manager.Saved());
  EXPECT_EQ(manager.Text(), "#0AFA80");
  EXPECT_TRUE(Keepers().isEmpty());
}

// A pick joins the history where the XDG rules put it, unless --no-history;
// a history that cannot be kept says so in one line and changes neither the
// pick's text nor its status.
TEST_F(PickX11, APickJoinsTheHistoryUnlessNoHistory) {
  TestFolder own;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", QString::fromStdString(own / "home"));
  env.insert("XDG_STATE_HOME", QString::fromStdString(own / "state"));
  env.insert("XDG_DATA_HOME", QString::fromStdString(own / "data"));
  const QString history = QString::fromStdString(own / "state/velmora/history");
  const auto lines = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList{};
  };
  const auto pick = [&](int stripe, const QStringList& args, const QProcessEnvironment& e, std::string* err = nullptr) {
    MoveTo(kLeft + stripe * kStripe + kStripe / 2, kTop + kHeight / 2);
    Pick p;
    p.SetEnvironment(e);
    if (!p.Start(args)) return std::string("<did not start>");
    Xdotool({"click", "1"});
    const int status = p.Finish();
    if (err) *err = p.Err();
    else EXPECT_EQ(p.Err().find("velmora:"), std::string::npos) << "nothing to say: " << p.Err();
    return std::to_string(status) + " " + p.Out();
  };
  EXPECT_EQ(pick(0, {}, env), "0 #3C78B4\n");
  ASSERT_EQ(lines(history).size(), 1);
  EXPECT_TRUE(lines(history)[0].startsWith("#3C78B4 20")) << lines(history)[0].toStdString();
  EXPECT_EQ(pick(1, {"--no-history", "--format", "rgb"}, env), "0 200,30,90\n");
  EXPECT_EQ(lines(history).size(), 1) << "--no-history leaves it out";
  EXPECT_EQ(pick(1, {"--format", "css-rgb"}, env), "0 rgb(200 30 90)\n");
  ASSERT_EQ(lines(history).size(), 2);
  EXPECT_TRUE(lines(history)[0].startsWith("#C81E5A "));
  QProcess listing;
  listing.setProcessEnvironment(env);
  listing.start(VELMORA_BINARY, {"--history"});
  ASSERT_TRUE(listing.waitForFinished(10000));
  EXPECT_EQ(listing.exitCode(), 0);
  EXPECT_EQ(listing.readAllStandardOutput().toStdString(), "#C81E5A\n#3C78B4\n");

  // With no XDG variables, under HOME.
  QProcessEnvironment homeOnly = env;
  homeOnly.remove("XDG_STATE_HOME");
  homeOnly.remove("XDG_DATA_HOME");
  EXPECT_EQ(pick(2, {}, homeOnly), "0 #0AFA80\n");
  EXPECT_EQ(lines(QString::fromStdString(own / "home/.local/state/velmora/history")).size(), 1);

  // A history that is a link to another file: the pick as ever, one line about it, the file untouched.
  ASSERT_TRUE(QFile::remove(history));
  QFile other(QString::fromStdString(own / "other"));
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("#123456\n");
  other.close();
  ASSERT_TRUE(QFile::link(other.fileName(), history));
  std::string err;
  EXPECT_EQ(pick(0, {}, env, &err), "0 #3C78B4\n");
  const size_t line = err.find("velmora: ");
  ASSERT_NE(line, std::string::npos) << err;
  EXPECT_EQ(err.find('\n', line), err.size() - 1) << "one line, the last: " << err;
  EXPECT_NE(err.find("is a symbolic link, which is not followed"), std::string::npos) << err;
  EXPECT_EQ(lines(other.fileName()), QStringList{"#123456"});
}

TEST_F(PickX11, WithoutCopyTheClipboardIsLeftAlone) {
  ClipboardTo("before");
  MoveTo(kLeft + kStripe / 2, kTop + kHeight / 2);
  Pick pick;
  ASSERT_TRUE(pick.Start({}));
  Xdotool({"click", "1"});
  EXPECT_EQ(pick.Finish(), 0);
  EXPECT_EQ(Paste(), "before");
}

TEST_F(PickX11, APointerHeldByAnotherProgramIsOneLineAndStatusTwo) {
  Probe holder;
  ASSERT_TRUE(holder.HoldPointer());
  Pick pick;
  ASSERT_TRUE(pick.Launch({}));
  EXPECT_EQ(pick.Finish(), 2);
  EXPECT_EQ(pick.Out(), "");
  const std::string err = pick.Err();
  const size_t line = err.find("velmora: ");
  ASSERT_NE(line, std::string::npos) << err;
  EXPECT_EQ(err.find('\n', line), err.size() - 1) << "one line, the last: " << err;
  holder.Release();
  Probe probe;
  EXPECT_EQ(Eventually([&] { return probe.HeldElsewhere(); }, Probe::kNone), Probe::kNone)
      << "a refused pick holds nothing";
}

TEST_F(PickX11, TheGrabsAreGivenBackOnEveryWayOut) {
  constexpr int kTargetX = 700, kTargetY = 300;
  Probe probe;
  probe.ShowTarget(kTargetX, kTargetY, 100, 100);
  const struct {
    const char* name;
    std::function<void(Pick&)> end;
    int status;  // -1: killed
  } ways[] = {
      {"left click", [](Pick&) { Xdotool({"click", "1"}); }, 0},
      {"Escape", [](Pick&) { Xdotool({"key", "Escape"}); }, 1},
      {"right click", [](Pick&) { Xdotool({"click", "3"}); }, 1},
      {"SIGINT", [](Pick& p) { p.Signal(SIGINT); }, 1},
      {"SIGTERM", [](Pick& p) { p.Signal(SIGTERM); }, 1},
      {"SIGHUP", [](Pick& p) { p.Signal(SIGHUP); }, 1},
      {"SIGSEGV", [](Pick& p) { p.Signal(SIGSEGV); }, -1},
      {"SIGKILL", [](Pick& p) { p.Signal(SIGKILL); }, -1},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    MoveTo(kTargetX + 50, kTargetY + 50);
    Pick pick;
    ASSERT_TRUE(pick.Start({}));
    EXPECT_FALSE(probe.TargetPressed()) << "nothing reaches the window below during the pick";
    way.end(pick);
    EXPECT_EQ(pick.Finish(), way.status) << pick.Err();
    // The server lets the grabs go once it has seen the ungrab, or the
    // connection of a killed process close: a moment after the process ended.
    EXPECT_EQ(Eventually([&] { return probe.HeldElsewhere(); }, Probe::kNone), Probe::kNone);
    Xdotool({"click", "1"});
    EXPECT_TRUE(probe.TargetPressed()) << "the window below gets the next click";
  }
}

// ---- callers as scripts are ---------------------------------------------------------------

extern "C" char** environ;

// `velmora --pick` started the way a shell starts it for a script: each
// standard stream a pipe the caller reads to its end, closed, or a file;
// the caller is done when both outputs have ended (a process left behind
// holding one keeps it waiting) and the program has exited.
class Caller {
 public:
  enum Stream { kPipe, kClosed, kFull, kReaderGone };
  struct How {
    Stream out = kPipe, err = kPipe;
    bool inClosed = false;
    std::vector<std::string> unset;  // variables taken out of the environment
    std::vector<std::string> set;    // NAME=value put in
    How& Out(Stream s) { return out = s, *this; }
    How& Err(Stream s) { return err = s, *this; }
    How& InClosed() { return inClosed = true, *this; }
    How& Unset(std::string name) { return unset.push_back(std::move(name)), *this; }
    How& Set(std::string entry) { return set.push_back(std::move(entry)), *this; }
  };

  bool Start(const QStringList& args, const How& how) {
    std::vector<std::string> words = {VELMORA_BINARY, "--pick"};
    for (const QString& a : args) words.push_back(a.toStdString());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      bool drop = false;
      for (const std::string& u : how.unset) drop |= entry.rfind(u + "=", 0) == 0;
      for (const std::string& v : how.set) drop |= entry.rfind(v.substr(0, v.find('=') + 1), 0) == 0;
      if (!drop) env.push_back(entry);
    }
    for (const std::string& v : how.set) env.push_back(v);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    int pipes[2][2] = {{-1, -1}, {-1, -1}};
    const Stream streams[2] = {how.out, how.err};
    for (int i = 0; i < 2; ++i) {
      const int target = i + 1;
      if (streams[i] == kPipe || streams[i] == kReaderGone) {
        if (pipe2(pipes[i], O_CLOEXEC) != 0) return false;
        posix_spawn_file_actions_adddup2(&fa, pipes[i][1], target);
      } else if (streams[i] == kClosed) {
        posix_spawn_file_actions_addclose(&fa, target);
      } else {
        posix_spawn_file_actions_addopen(&fa, target, "/dev/full", O_WRONLY, 0);
      }
    }
    if (how.inClosed) posix_spawn_file_actions_addclose(&fa, 0);
    else posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    const int failed = posix_spawn(&pid_, VELMORA_BINARY, &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    for (int i = 0; i < 2; ++i) {
      if (pipes[i][1] >= 0) close(pipes[i][1]);
      read_[i] = pipes[i][0];
      if (streams[i] == kReaderGone && read_[i] >= 0) {
        close(read_[i]);  // gone before the program writes
        read_[i] = -1;
      }
    }
    return failed == 0;
  }

  // Whether it comes to hold the pointer and the keyboard.
  bool Aiming() {
    Probe probe;
    bool held = false;
    WaitFor([&] {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = -1;
        return true;
      }
      held = probe.HeldElsewhere() == Probe::kBoth;
      return held;
    });
    return held;
  }

  // Reads both outputs to their end and waits for the exit, ten seconds at
  // most; the exit status, or -1 for a crash or no end.
  int Finish() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string* into[2] = {&out_, &err_};
    while ((read_[0] >= 0 || read_[1] >= 0) && std::chrono::steady_clock::now() < until) {
      pollfd fds[2];
      for (int i = 0; i < 2; ++i) fds[i] = {read_[i], POLLIN, 0};
      if (poll(fds, 2, 50) <= 0) continue;
      for (int i = 0; i < 2; ++i) {
        if (read_[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        const ssize_t n = read(read_[i], buf, sizeof buf);
        if (n > 0) {
          into[i]->append(buf, static_cast<size_t>(n));
        } else {
          close(read_[i]);
          read_[i] = -1;
        }
      }
    }
    ended_ = std::chrono::steady_clock::now();
    const bool streamsEnded = read_[0] < 0 && read_[1] < 0;
    for (int& fd : read_)
      if (fd >= 0) close(fd), fd = -1;
    int status = -1;
    WaitFor([&] {
      if (waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
      return pid_ <= 0;
    }, static_cast<int>(std::max<std::chrono::steady_clock::duration::rep>(
           0, std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count())));
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
      return -1;
    }
    if (!streamsEnded) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::chrono::steady_clock::time_point Ended() const { return ended_; }
  const std::string& Out() const { return out_; }
  const std::string& Err() const { return err_; }
  ~Caller() {
    for (int fd : read_)
      if (fd >= 0) close(fd);
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

 private:
  pid_t pid_ = -1;
  int read_[2] = {-1, -1};
  std::string out_, err_;
  std::chrono::steady_clock::time_point ended_;
};

// Exactly one line, the last, with nothing in it a terminal would act on.
::testing::AssertionResult OnePlainLine(const std::string& err) {
  if (err.empty() || err.back() != '\n' || err.find('\n') != err.size() - 1)
    return ::testing::AssertionFailure() << "not one line: " << err;
  for (unsigned char c : err.substr(0, err.size() - 1))
    if (c < 0x20 || c == 0x7F) return ::testing::AssertionFailure() << "control byte " << int(c) << " in: " << err;
  return ::testing::AssertionSuccess();
}

// What a running process holds on its three standard streams and beyond them,
// and whether it has a session of its own (not the test's).
struct HeldFiles {
  std::vector<std::string> standard, others;
  bool ownSession = false;
};
HeldFiles FilesOf(const QString& pid) {
  HeldFiles h;
  const QString dir = "/proc/" + pid + "/fd";
  for (const QString& fd : QDir(dir).entryList(QDir::NoDotAndDotDot | QDir::System | QDir::Files | QDir::Dirs)) {
    char target[256] = {};
    const ssize_t n = readlink((dir + "/" + fd).toLocal8Bit().constData(), target, sizeof target - 1);
    if (n < 0) continue;
    (fd.toInt() <= 2 ? h.standard : h.others).push_back(fd.toStdString() + " " + target);
  }
  std::sort(h.standard.begin(), h.standard.end());
  h.ownSession = getsid(static_cast<pid_t>(pid.toInt())) != getsid(0);
  return h;
}


TEST_F(PickX11, CallersAsScriptsAreServedAndLetGo) {
  // Each picks the second stripe, rgb(200 30 90).
  const struct {
    const char* name;
    QStringList args;
    Caller::How how;
    int status;
    const char* out;  // null: not read
    const char* err;  // "": nothing; else the one line holds this; null: not read
    bool copied;
    bool timed;  // the time from the click to the end of both streams
  } cases[] = {
      {"pipes on both streams, --copy", {"--copy"}, Caller::How(), 0, "rgb(200 30 90)\n", "", true, true},
      {">&-", {}, Caller::How().Out(Caller::kClosed), 0, nullptr, "", false, false},
      {"2>&- and no XDG_RUNTIME_DIR", {}, Caller::How().Err(Caller::kClosed).Unset("XDG_RUNTIME_DIR"), 0,
       "rgb(200 30 90)\n", nullptr, false, false},
      {"<&-", {}, Caller::How().InClosed(), 0, "rgb(200 30 90)\n", "", false, false},
      {">/dev/full", {}, Caller::How().Out(Caller::kFull), 2, nullptr, "No space left on device", false, false},
      {">/dev/full, --copy", {"--copy"}, Caller::How().Out(Caller::kFull), 2, nullptr, "No space left on device",
       true, false},
      {"a reader that has gone", {}, Caller::How().Out(Caller::kReaderGone), 2, nullptr, "Broken pipe", false, false},
      // The message about it finds no reader either: the copy is still made.
      {"readers of both streams gone, --copy", {"--copy"},
       Caller::How().Out(Caller::kReaderGone).Err(Caller::kReaderGone), 2, nullptr, nullptr, true, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ClipboardTo("before");
    MoveTo(kLeft + kStripe + kStripe / 2, kTop + kHeight / 2);
    Caller caller;
    ASSERT_TRUE(caller.Start(QStringList{"--format", "css-rgb"} + k.args, k.how));
    ASSERT_TRUE(caller.Aiming());
    const auto click = std::chrono::steady_clock::now();
    Xdotool({"click", "1"});
    EXPECT_EQ(caller.Finish(), k.status) << caller.Err();
    if (k.out) {
      EXPECT_EQ(caller.Out(), k.out);
    }
    if (k.err && !*k.err) {
      EXPECT_EQ(caller.Err(), "");
    }
    if (k.err && *k.err) {
      EXPECT_TRUE(OnePlainLine(caller.Err()));
      EXPECT_NE(caller.Err().find(k.err), std::string::npos) << caller.Err();
    }
    EXPECT_EQ(Paste(), QString(k.copied ? "rgb(200 30 90)" : "before"));
    if (!k.copied) continue;
    // A process left holding a stream (the keeper) would keep the caller
    // waiting until the next copy: the streams ended within Finish's
    // deadline, and the keeper holds none of them (below). The time is a
    // figure only; speed is for the benchmarks to judge.
    if (k.timed) {
      const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(caller.Ended() - click).count();
      std::printf("caller (%s): both streams ended %lld ms after the click\n", k.name, static_cast<long long>(ms));
    }
    // The keeper that serves the copy holds nothing of the caller's.
    const QString keeper = Keepers();
    ASSERT_FALSE(keeper.isEmpty());
    ASSERT_FALSE(keeper.contains(' ')) << keeper.toStdString();
    const HeldFiles held = FilesOf(keeper);
    EXPECT_EQ(held.standard, (std::vector<std::string>{"0 /dev/null", "1 /dev/null", "2 /dev/null"}));
    for (const std::string& f : held.others) EXPECT_NE(f.find(" socket:"), std::string::npos) << f;
    EXPECT_TRUE(held.ownSession);
  }
  ClipboardTo("other");
  EXPECT_TRUE(WaitFor([] { return Keepers().isEmpty(); }));
}

TEST_F(PickX11, AHostileArgumentIsQuotedInOneShortLine) {
  Caller caller;
  const QString hostile = QString::fromLatin1("\x1b]0;owned\x07\n") + QString(100000, 'y');
  ASSERT_TRUE(caller.Start({"--format", hostile}, Caller::How()));
  EXPECT_EQ(caller.Finish(), 2);
  EXPECT_EQ(caller.Out(), "");
  EXPECT_TRUE(OnePlainLine(caller.Err()));
  EXPECT_LT(caller.Err().size(), 160u) << caller.Err();
  EXPECT_NE(caller.Err().find("try 'velmora --help'"), std::string::npos) << caller.Err();
}

TEST_F(PickX11, AScreenTheDisplayLacksIsNamed) {
  // The tier's display with a screen number its server (one screen) lacks.
  std::string noScreen = std::getenv("DISPLAY");
  if (const size_t dot = noScreen.rfind('.'); dot != std::string::npos && dot > noScreen.rfind(':')) noScreen.erase(dot);
  noScreen += ".7";
  Caller caller;
  ASSERT_TRUE(caller.Start({}, Caller::How().Set("DISPLAY=" + noScreen)));
  EXPECT_EQ(caller.Finish(), 2);
  EXPECT_EQ(caller.Err(), "velmora: no such screen: the X display '" + noScreen + "' has no screen 7\n");
}

TEST_F(PickX11, ASecondPickIsRefusedAtOnceWhileTheFirstAims) {
  MoveTo(kLeft + kStripe / 2, kTop + kHeight / 2);
  Pick first;
  ASSERT_TRUE(first.Start({}));
  Caller second;
  ASSERT_TRUE(second.Start({}, Caller::How()));
  EXPECT_EQ(second.Finish(), 2);
  EXPECT_TRUE(OnePlainLine(second.Err()));
  EXPECT_NE(second.Err().find("another program is picking"), std::string::npos) << second.Err();
  // The first is still aiming, and its click is its own.
  EXPECT_EQ(Probe().HeldElsewhere(), Probe::kBoth);
  Xdotool({"click", "1"});
  EXPECT_EQ(first.Finish(), 0);
  EXPECT_EQ(first.Out(), Html(kStripes[0]) + "\n");
  // Once it has ended, the next pick is free to start.
  Pick third;
  ASSERT_TRUE(third.Start({}));
  Xdotool({"key", "Escape"});
  EXPECT_EQ(third.Finish(), 1);
}

TEST_F(PickX11, AGrabLetGoWithinTheWaitStillLetsThePickStart) {
  // A key binding's grab, still held a moment after its key press.
  Probe binding;
  ASSERT_TRUE(binding.HoldPointer());
  MoveTo(kLeft + kStripe / 2, kTop + kHeight / 2);
  Pick pick;
  ASSERT_TRUE(pick.Launch({}));
  // Let go once the pick reaches for the grabs, within the time it waits for them.
  ASSERT_TRUE(WaitFor([&] { return binding.PickClaimed(); })) << "the pick never started";
  binding.Release();
  Probe probe;
  ASSERT_TRUE(WaitFor([&] { return probe.HeldElsewhere() == Probe::kBoth; }))
      << "the pick took the pointer once the binding let it go";
  Xdotool({"click", "1"});
  EXPECT_EQ(pick.Finish(), 0) << pick.Err();
  EXPECT_EQ(pick.Out(), Html(kStripes[0]) + "\n");
}

TEST_F(PickX11, OnAProfiledDisplayPrintsSrgbOrWithColorSpaceDisplayTheDisplaysValues) {
  const TColor colors[2] = {RGB(200, 100, 50), RGB(0, 255, 0)};
  const TColor shown[3] = {colors[0], colors[1], colors[1]};
  KnownColorsWindow window;
  ASSERT_TRUE(window.Show(shown, kStripe, kHeight, 400, 300));
  RootProfiles profiles;
  std::vector<std::uint8_t> truncated = IccFile("SwappedRedAndGreen.icc");
  const size_t whole = truncated.size();
  truncated.resize(1000);
  const std::string refused = "velmora: the display's colour profile (_ICC_PROFILE, 1000 bytes) is refused: it is truncated "
                              "(1000 of the " + std::to_string(whole) + " bytes its header announces); the eyedropper "
                              "reports the display's values\n";
  const std::string clamped = "velmora: out of gamut: the colour lies outside sRGB and was clamped into it\n";
  const struct {
    const char* profile;
    std::vector<std::uint8_t> bytes;
    int color;
    const char *srgb, *display;
    std::string srgbLine;  // what the sRGB pick says on standard error; the display's says nothing
  } cases[] = {
      {"SwappedRedAndGreen.icc", IccFile("SwappedRedAndGreen.icc"), 0, "#64C832", "#C86432", ""},
      {"sRGB.icc", IccFile("sRGB.icc"), 0, "#C86432", "#C86432", ""},
      {"AdobeRGB1998.icc", IccFile("AdobeRGB1998.icc"), 0, "#E3642A", "#C86432", ""},
      {"AdobeRGB1998.icc", IccFile("AdobeRGB1998.icc"), 1, "#00FF00", "#00FF00", clamped},
      {"truncated to 1000 bytes", truncated, 0, "#C86432", "#C86432", refused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profile);
    profiles.Set(c.bytes);
    std::string got[2];
    for (int display : {0, 1}) {
      MoveTo(400 + c.color * kStripe + kStripe / 2, 300 + kHeight / 2);
      Pick pick;
      ASSERT_TRUE(pick.Start(display ? QStringList{"--colour-space", "display"} : QStringList{}));
      Xdotool({"click", "1"});
      EXPECT_EQ(pick.Finish(), 0) << pick.Err();
      EXPECT_EQ(pick.Out(), std::string(display ? c.display : c.srgb) + "\n");
      got[display] = pick.Out().size() == 8 ? pick.Out().substr(1, 6) : "000000";
      // Its one line, and no other of the program's.
      const std::string err = pick.Err(), line = display ? std::string() : c.srgbLine;
      size_t lines = 0;
      for (size_t at = 0; (at = err.find("velmora: ", at)) != std::string::npos; ++at) ++lines;
      EXPECT_EQ(lines, line.empty() ? 0u : 1u) << err;
      if (!line.empty()) {
        EXPECT_NE(err.find(line), std::string::npos) << err;
      }
    }
    const auto triple = [](const std::string& hex) {
      return std::to_string(std::stoi(hex.substr(0, 2), nullptr, 16)) + "," +
             std::to_string(std::stoi(hex.substr(2, 2), nullptr, 16)) + "," +
             std::to_string(std::stoi(hex.substr(4, 2), nullptr, 16));
    };
    const auto v = static_cast<DWORD>(colors[c.color]);
    PrintProfileRow("--pick", c.profile,
                    std::to_string(GetRValue(v)) + "," + std::to_string(GetGValue(v)) + "," + std::to_string(GetBValue(v)),
                    triple(got[1]), triple(got[0]), c.srgbLine == clamped);
  }
}

}  // namespace
