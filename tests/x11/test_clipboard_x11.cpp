// Copying to the real X clipboard, read back by another program (xclip), and
// the copy outliving the program when "Close on selection" ends it.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>

#include "ClipboardReadBack.h"
#include "FakeClipboardManager.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "X11Support.h"
#include "ClipboardManager_p.h"
#include "Controls_p.h"

namespace {

struct ClipboardX11 : MainFormFixture {
  void SetRGB(int r, int g, int b) {
    form->UpDownR->SetPosition(r);
    form->UpDownG->SetPosition(g);
    form->UpDownB->SetPosition(b);
  }
  QString CopyForm(int index) {
    form->RadioGroup1->SetItemIndex(index);
    form->ColorPickBtnClick(form->ColorPickBtn);
    return Paste();
  }
};

TEST_F(ClipboardX11, SixFormsReadBackByAnotherProgram) {
  struct Case { int r, g, b; const char* forms[6]; } cases[] = {
      {1, 2, 3, {"#010203", "$00030201", "0x00030201", "&030201", "197121", "1,2,3"}},
      {255, 255, 255, {"#FFFFFF", "$00FFFFFF", "0x00FFFFFF", "&FFFFFF", "16777215", "255,255,255"}},
      {255, 128, 0, {"#FF8000", "$000080FF", "0x000080FF", "&0080FF", "33023", "255,128,0"}},
  };
  for (auto& k : cases) {
    SetRGB(k.r, k.g, k.b);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(CopyForm(i).toStdString(), k.forms[i]) << "form " << i;
  }
}

TEST_F(ClipboardX11, StartUpTextsAndEditsCopiedAsShown) {
  EXPECT_EQ(CopyForm(0), "#000000");
  EXPECT_EQ(CopyForm(1), "$00000000");
  EXPECT_EQ(CopyForm(4), "0");
  form->UpDownR->SetPosition(255);
  form->EditG->SetText(u"");
  EXPECT_EQ(CopyForm(5), "255,,0");
  form->EditB->SetText(u"abc");
  EXPECT_EQ(CopyForm(5), "255,,abc");
}

TEST_F(ClipboardX11, OfferedAsUnicodeTextReplacingTheWholeClipboard) {
  RunTool("sh", {"-c", "printf '<b>x</b>' | xclip -selection clipboard -t text/html"});
  ASSERT_TRUE(WaitFor([] { return Paste("TARGETS").contains("text/html"); })) << "xclip took the clipboard";
  SetRGB(1, 2, 3);
  // A real click on the button.
  const TPoint p = form->ColorPickBtn->ClientToScreen(Point(32, 19));
  Xdotool({"mousemove", QString::number(p.X), QString::number(p.Y), "click", "1"});
  ASSERT_TRUE(InputHandled());
  const QString targets = Paste("TARGETS");
  EXPECT_TRUE(targets.contains("UTF8_STRING")) << targets.toStdString();
  EXPECT_TRUE(targets.contains("STRING")) << targets.toStdString();
  EXPECT_FALSE(targets.contains("text/html")) << "the earlier content is gone";
  EXPECT_EQ(Paste("UTF8_STRING"), "#010203");
}

// The real program in a process of its own, driven with real input at its
// layout's client coordinates.
struct RealProgram {
  QProcess app;
  int x = 0, y = 0;  // the client area's origin on the screen
  QString window;

  bool Start() {
    app.start(VELMORA_BINARY, {});
    if (!app.waitForStarted()) return false;
    window = QString::fromUtf8(RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "Velmora   v"}))
                 .trimmed()
                 .split('\n')
                 .first();
    const QStringList geometry =
        QString::fromUtf8(RunTool("xdotool", {"getwindowgeometry", "--shell", window})).split('\n');
    for (const QString& line : geometry) {
      if (line.startsWith("X=")) x = line.mid(2).toInt();
      if (line.startsWith("Y=")) y = line.mid(2).toInt();
    }
    // Mapped where it stays (no window manager moves it): input given from
    // here on reaches it, in order.
    return !window.isEmpty();
  }
  // Input reaches the program in the order it is given; what it does with
  // it is waited for where the test reads it (the clipboard, its end).
  void Click(int cx, int cy) {
    Xdotool({"mousemove", QString::number(x + cx), QString::number(y + cy), "click", "1"});
  }
  void Keys(const QStringList& keys) { Xdotool(QStringList{"key"} + keys); }
  // Replaces the red channel's text by typing.
  void TypeRed(const QString& text) {
    Click(413 + 16, 12 + 10);
    Keys({"ctrl+a"});
    Xdotool({"type", text});
  }
  void CopyButton() { Click(40, 159); }
  // Asks the window to close, as a window manager's close box does.
  void CloseBox() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    auto atom = [c](const char* name) { return InternAtom(c, name); };
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window.toUInt();
    m.type = atom("WM_PROTOCOLS");
    m.data.data32[0] = atom("WM_DELETE_WINDOW");
    m.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, m.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
    // A round trip before hanging up: the server may drop what a client sent
    // just before it went away.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    xcb_disconnect(c);
  }
  // True when the program ended within `ms`.
  bool Ended(int ms = 10000) {
    // The event loop turning inside the tools may already have seen the end.
    if (app.state() == QProcess::NotRunning || app.waitForFinished(ms)) return true;
    app.kill();
    app.waitForFinished();
    return false;
  }
};

// Times a program's exit from its main window going off the screen to the
// process's end, in a thread of its own that sees both as they happen, so
// the test's own waits (for its input tools, say) do not blur the figure.
class ExitClock {
 public:
  ExitClock(const QString& window, qint64 pid)
      : c_(xcb_connect(nullptr, nullptr)), pidfd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, window.toUInt(), XCB_CW_EVENT_MASK, &mask);
    // Watching from here on: the round trip makes the server take the mask.
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    thread_ = std::thread([this] { Run(); });
  }
  ~ExitClock() {
    if (thread_.joinable()) thread_.join();
    if (pidfd_ >= 0) close(pidfd_);
    xcb_disconnect(c_);
  }
  // Milliseconds from the window going to the process's end; -1 when either
  // was not seen within ten seconds.
  qint64 Ms() {
    if (thread_.joinable()) thread_.join();
    return ms_;
  }

 private:
  void Run() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::optional<Clock::time_point> closed;
    while (Clock::now() - start < std::chrono::seconds(10) && pidfd_ >= 0) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        const uint8_t type = e->response_type & 0x7F;
        std::free(e);
        if (!closed && (type == XCB_UNMAP_NOTIFY || type == XCB_DESTROY_NOTIFY)) closed = Clock::now();
      }
      pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {pidfd_, POLLIN, 0}};
      poll(fds, 2, 100);
      if (fds[1].revents & POLLIN) {
        const Clock::time_point ended = Clock::now();
        // A window the server took down with its client counts as closed then.
        if (!closed) closed = ended;
        ms_ = std::chrono::duration_cast<std::chrono::milliseconds>(ended - *closed).count();
        return;
      }
    }
  }

  xcb_connection_t* c_;
  int pidfd_;
  std::thread thread_;
  qint64 ms_ = -1;
};

// How long the program took from its main window closing to its end (ms),
// or -1 when it did not end within ExitClock's ten seconds; it ended
// normally with status 0. A wait for a clipboard manager without a bound
// shows as no end; the time itself is a figure only, printed by the callers
// (speed is for the benchmarks to judge).
qint64 TimeTheExit(RealProgram& p, ExitClock& clock) {
  const qint64 ms = clock.Ms();
  if (!p.Ended()) return -1;
  EXPECT_EQ(p.app.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.app.exitCode(), 0);
  return ms;
}

// Starts the real program, ticks "Close on selection" and presses "Copy to
// Clipboard"; returns how long the program took to end after its window
// closed (ms), printed under `what`, or -1 when it did not end.
qint64 CopyAndCloseTheRealProgram(const char* what) {
  RealProgram p;
  EXPECT_TRUE(p.Start());
  // "Close on selection" at client (14, 200), "Copy to Clipboard" at (40, 159).
  p.Click(14, 200);
  ExitClock clock(p.window, p.app.processId());
  Xdotool({"mousemove", QString::number(p.x + 40), QString::number(p.y + 159), "click", "1"});
  const qint64 ms = TimeTheExit(p, clock);
  std::printf("[ exit time ] %s: %lld ms from the window closing to the program's end\n", what,
              static_cast<long long>(ms));
  return ms;
}

// Takes the clipboard from whoever serves it and waits for the keepers to end.
void TakeTheClipboardBack() {
  ClipboardTo("other");
  EXPECT_TRUE(WaitFor([] { return Keepers().isEmpty(); }));
}

// With no clipboard manager running, the text stays on the clipboard.
TEST(ClipboardAfterExit, CopyOutlivesTheProgramWithoutAManager) {
  const qint64 ms = CopyAndCloseTheRealProgram("no clipboard manager");
  ASSERT_GE(ms, 0) << "the program must end after the copy";
  EXPECT_EQ(Paste(), "#000000");
  EXPECT_EQ(Paste("UTF8_STRING"), "#000000");

  // The keeper ends by itself once another program takes the clipboard.
  EXPECT_FALSE(Keepers().isEmpty());
  TakeTheClipboardBack();
  EXPECT_EQ(Paste(), "other");
}

// With a clipboard manager running, the text goes to the manager and no keeper starts.
TEST(ClipboardAfterExit, CopyGoesToARunningManager) {
  ASSERT_TRUE(Keepers().isEmpty());
  FakeClipboardManager manager;
  const qint64 ms = CopyAndCloseTheRealProgram("a manager that saves");
  ASSERT_GE(ms, 0) << "the program must end after the copy";
  EXPECT_TRUE(manager.Saved());
  EXPECT_EQ(manager.Text(), "#000000");
  EXPECT_EQ(Paste("UTF8_STRING"), "#000000");
  EXPECT_TRUE(Keepers().isEmpty());
}

// A manager that never answers the save, or answers that it saved nothing,
// does not keep the program from ending (it waits a bounded time for the
// answer), and the keeper keeps the copy.
TEST(ClipboardAfterExit, AManagerThatDoesNotSaveLeavesTheCopyToTheKeeper) {
  using Answer = FakeClipboardManager::Answer;
  const struct { Answer answer; const char* name; } cases[] = {
      {Answer::NeverAnswers, "a manager that never answers"},
      {Answer::Refuses, "a manager that refuses"},
  };
  for (const auto& k : cases) {
    ASSERT_TRUE(Keepers().isEmpty()) << k.name;
    FakeClipboardManager manager(k.answer);
    const qint64 ms = CopyAndCloseTheRealProgram(k.name);
    ASSERT_GE(ms, 0) << k.name << ": the program must end after the copy";
    EXPECT_FALSE(manager.Saved()) << k.name;
    EXPECT_EQ(Paste("UTF8_STRING"), "#000000") << k.name;
    EXPECT_FALSE(Keepers().isEmpty()) << k.name << ": the keeper serves the copy";
    TakeTheClipboardBack();
  }
}

// The primary selection (text selected in an edit) is not handed over: with
// only that owned, nothing waits for a manager, even one that never answers.
TEST(ClipboardAfterExit, OwningOnlyThePrimarySelectionWaitsForNoManager) {
  TakeTheClipboardBack();
  FakeClipboardManager manager(FakeClipboardManager::Answer::NeverAnswers);
  RealProgram p;
  ASSERT_TRUE(p.Start());
  p.TypeRed("77");
  p.Keys({"ctrl+a"});
  ASSERT_EQ(Eventually([] { return QString::fromUtf8(RunTool("xclip", {"-o", "-selection", "primary"})); },
                       QString("77")),
            "77");
  ExitClock clock(p.window, p.app.processId());
  p.CloseBox();
  const qint64 ms = TimeTheExit(p, clock);
  std::printf("[ exit time ] primary selection only, a manager that never answers: %lld ms\n",
              static_cast<long long>(ms));
  ASSERT_GE(ms, 0) << "the program must end";
  EXPECT_EQ(Paste(), "other") << "the clipboard it never owned is left alone";
  EXPECT_TRUE(Keepers().isEmpty());
}

// The hand-over needs a window on a screen of the connection for the
// manager's answer. A connection that could not be made, or that the server
// dropped, has none: nothing is handed over, the manager is never asked, and
// the caller hears it failed (and gives the text to the keeper).
TEST(ClipboardAfterExit, AConnectionWithNoScreenHandsNothingOver) {
  FakeClipboardManager manager;
  const struct { const char* name; xcb_connection_t* (*connect)(); } cases[] = {
      {"a display name that does not parse", [] { return xcb_connect("no display here", nullptr); }},
      {"a connection the server dropped",
       [] {
         xcb_connection_t* c = xcb_connect(nullptr, nullptr);
         ::shutdown(xcb_get_file_descriptor(c), SHUT_RDWR);
         std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
         return c;
       }},
  };
  for (const auto& k : cases) {
    xcb_connection_t* c = k.connect();
    ASSERT_NE(xcb_connection_has_error(c), 0) << k.name;
    EXPECT_EQ(HandClipboardToManager(c, 300), ManagerHandOver::Failed) << k.name;
    EXPECT_FALSE(manager.Saved()) << k.name;
    xcb_disconnect(c);
  }
}

// A desktop clipboard manager, started for this test by
// with_clipboard_manager.sh, which names it in VELMORA_TEST_CLIPBOARD_MANAGER.
TEST(ClipboardAfterExit, CopySurvivesARealManager) {
  const QByteArray name = qgetenv("VELMORA_TEST_CLIPBOARD_MANAGER");
  if (name.isEmpty()) GTEST_SKIP() << "no desktop clipboard manager runs for this test";
  // xfce4-clipman takes the hand-over (and has been seen not to answer it);
  // the others only keep a history of what they read.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  xcb_get_selection_owner_reply_t* owner =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, InternAtom(c, "CLIPBOARD_MANAGER")), nullptr);
  const bool handOver = owner && owner->owner != XCB_NONE;
  std::free(owner);
  xcb_disconnect(c);
  std::printf("[ manager   ] %s %s the clipboard hand-over (CLIPBOARD_MANAGER)\n", name.constData(),
              handOver ? "takes" : "does not take");
  if (name == "xfce4-clipman") {
    EXPECT_TRUE(handOver);
  }
  const qint64 ms = CopyAndCloseTheRealProgram(name.constData());
  ASSERT_GE(ms, 0) << "the program must end after the copy";
  EXPECT_EQ(Paste("UTF8_STRING"), "#000000") << name.constData();
  EXPECT_EQ(Paste(), "#000000") << name.constData();
  TakeTheClipboardBack();
}

}  // namespace

namespace {

// What is handed on at exit is what the program owns then, however it was
// copied: here the button first, then Ctrl+C in the Delphi field.
TEST(ClipboardAfterExit, HandsOverWhatTheProgramOwnsAtExit) {
  RealProgram p;
  ASSERT_TRUE(p.Start());
  p.TypeRed("200");
  p.CopyButton();
  EXPECT_EQ(PasteOnce("#C80000"), "#C80000");
  p.Click(262 + 40, 145 + 7);  // the Delphi output field
  p.Keys({"ctrl+a", "ctrl+c"});
  EXPECT_EQ(PasteOnce("$000000C8"), "$000000C8");
  p.CloseBox();
  ASSERT_TRUE(p.Ended());
  EXPECT_EQ(p.app.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.app.exitCode(), 0);
  EXPECT_EQ(Paste(), "$000000C8");
  ClipboardTo("other");
}

TEST(ClipboardAfterExit, NothingIsHandedOverWhenAnotherProgramOwnsTheClipboard) {
  ClipboardTo("other");
  ASSERT_TRUE(WaitFor([] { return Keepers().isEmpty(); }));
  RealProgram p;
  ASSERT_TRUE(p.Start());
  p.CopyButton();
  EXPECT_EQ(PasteOnce("#000000"), "#000000");
  ClipboardTo("taken");
  p.CloseBox();
  ASSERT_TRUE(p.Ended());
  EXPECT_EQ(Paste(), "taken");
  EXPECT_TRUE(Keepers().isEmpty()) << "no keeper for a text the program no longer owns";
}

// A terminal's Ctrl+C, a hang-up and a plain kill end the program through
// its normal close: the copy survives and the exit status is 0.
TEST(ClipboardAfterExit, TerminationSignalsEndThroughTheNormalClose) {
  struct Case { const char* name; int signal; const char* red; const char* html; } cases[] = {
      {"SIGINT", SIGINT, "10", "#0A0000"},
      {"SIGTERM", SIGTERM, "20", "#140000"},
      {"SIGHUP", SIGHUP, "30", "#1E0000"},
  };
  for (const Case& c : cases) {
    RealProgram p;
    ASSERT_TRUE(p.Start()) << c.name;
    p.TypeRed(c.red);
    p.CopyButton();
    ASSERT_EQ(PasteOnce(c.html), c.html) << c.name;
    ::kill(static_cast<pid_t>(p.app.processId()), c.signal);
    ASSERT_TRUE(p.Ended()) << c.name;
    EXPECT_EQ(p.app.exitStatus(), QProcess::NormalExit) << c.name;
    EXPECT_EQ(p.app.exitCode(), 0) << c.name;
    EXPECT_EQ(Paste(), c.html) << c.name;
  }
  ClipboardTo("other");
}

// Another client destroying the main window (a session tool, a window
// manager's clean-up) ends the program as its close box does: status 0, the
// copy handed over to a keeper, nothing else left running.
TEST(ClipboardAfterExit, DestroyedMainWindowEndsTheProgramThroughTheNormalClose) {
  RealProgram p;
  ASSERT_TRUE(p.Start());
  p.TypeRed("40");
  p.CopyButton();
  ASSERT_EQ(PasteOnce("#280000"), "#280000");
  Xdotool({"windowclose", p.window});
  ASSERT_TRUE(p.Ended()) << "the program ends without its window";
  EXPECT_EQ(p.app.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.app.exitCode(), 0);
  EXPECT_EQ(Paste(), "#280000");
  EXPECT_FALSE(Keepers().isEmpty()) << "the copy is kept with no clipboard manager running";
  ClipboardTo("other");
}

// Asks the clipboard's owner for a target on a connection of the test's own
// and answers the owner's SelectionNotify exactly as the server delivered it:
// all 32 bytes of the event, which the sender supplies in full.
std::array<uint8_t, 32> RawSelectionNotify(const char* target) {
  std::array<uint8_t, 32> raw{};
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  auto atom = [c](const char* name) { return InternAtom(c, name); };
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_convert_selection(c, window, atom("CLIPBOARD"), atom(target), atom("VELMORA_TEST_DATA"), XCB_CURRENT_TIME);
  xcb_flush(c);
  while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
    const bool notify = (e->response_type & 0x7F) == XCB_SELECTION_NOTIFY;
    if (notify) std::memcpy(raw.data(), e, raw.size());
    std::free(e);
    if (notify) break;
  }
  xcb_disconnect(c);
  return raw;
}

// The keeper on its own: it takes the text on standard input, says when it
// owns the clipboard, serves every text form, and ends cleanly when another
// program takes the clipboard. Its answers are whole events: the bytes past
// the SelectionNotify fields are zeros, not whatever lay on its stack.
TEST(ClipboardKeeper, ServesTheTextAndEndsCleanlyWhenTheClipboardIsTaken) {
  QProcess keeper;
  keeper.start(VELMORA_CLIPKEEPER, {});
  ASSERT_TRUE(keeper.waitForStarted());
  keeper.write(QString::fromUtf8("kept \u00e9\u20ac").toUtf8());
  keeper.closeWriteChannel();
  ASSERT_TRUE(keeper.waitForReadyRead(10000));
  EXPECT_EQ(keeper.readAllStandardOutput(), "1");
  EXPECT_EQ(Paste("UTF8_STRING"), QString::fromUtf8("kept \u00e9\u20ac"));
  EXPECT_EQ(QString::fromLatin1(RunTool("xclip", {"-o", "-selection", "clipboard", "-t", "STRING"})),
            QString::fromUtf8("kept \u00e9?"));
  const QString targets = Paste("TARGETS");
  EXPECT_TRUE(targets.contains("UTF8_STRING") && targets.contains("TIMESTAMP")) << targets.toStdString();
  for (const char* target : {"UTF8_STRING", "TARGETS", "NO_SUCH_TARGET"}) {
    const std::array<uint8_t, 32> raw = RawSelectionNotify(target);
    EXPECT_EQ(raw[0] & 0x7F, XCB_SELECTION_NOTIFY) << target;
    for (size_t i = sizeof(xcb_selection_notify_event_t); i < raw.size(); ++i)
      EXPECT_EQ(raw[i], 0) << target << ": byte " << i << " of the event";
  }
  ClipboardTo("other");
  ASSERT_TRUE(keeper.state() == QProcess::NotRunning || keeper.waitForFinished(10000));
  EXPECT_EQ(keeper.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(keeper.exitCode(), 0);
}

}  // namespace
