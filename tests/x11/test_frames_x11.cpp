// The program's windows as a window manager sees them, read back from the X
// server with xwininfo and xprop: where each window's frame stands, the hints
// that choose its frame, where the keyboard goes as modal windows come and go,
// and the eyedropper over another program's framed window. The tier runs this
// file with no window manager (no frames) and under each manager it knows
// (VELMORA_TEST_WM names it); each centred window's offset from where it
// belongs is printed as a "placement:" line.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "../widget/test_dialogs_support.h"
#include "Dialogs.h"
#include "MainFormFixture.h"
#include "OstrelMain.h"
#include "X11Support.h"
#include "Controls_p.h"

namespace {

// ---- reading windows back from the X server --------------------------------------

// Whether the tier started a window manager for this run.
bool WindowManagerExpected() { return std::getenv("VELMORA_TEST_WM") != nullptr; }

bool WindowManagerRuns() {
  return RunTool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id");
}

QString Id(WId w) { return QString::number(w); }

QByteArray Xprop(WId w, const char* property) { return RunTool("xprop", {"-id", Id(w), property}).trimmed(); }

// The client area as the server has it: xwininfo's absolute position is the
// client's, a reparenting window manager's frame left out.
QRect ClientOnScreen(WId w) {
  const QString info = QString::fromLocal8Bit(RunTool("xwininfo", {"-id", Id(w)}));
  auto field = [&info](const char* name) {
    const auto m = QRegularExpression(QString("%1:\\s+(-?\\d+)").arg(name)).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -100000;
  };
  return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

// _NET_FRAME_EXTENTS: left, right, top, bottom; none without a window manager.
QMargins FrameExtents(WId w) {
  const QByteArray p = Xprop(w, "_NET_FRAME_EXTENTS");
  const auto m = QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(QString::fromLatin1(p));
  if (!m.hasMatch()) return {};
  return QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt());
}

QStringList Items(const QByteArray& p);

// The window that holds `w` as a child of the root: a reparenting manager's
// frame window, or `w` itself.
WId TopLevelAncestor(WId w) {
  for (int depth = 0; depth < 16; ++depth) {
    const QString tree = QString::fromLocal8Bit(RunTool("xwininfo", {"-tree", "-id", Id(w)}));
    const auto root = QRegularExpression(R"(Root window id:\s+(0x[0-9a-f]+))").match(tree);
    const auto parent = QRegularExpression(R"(Parent window id:\s+(0x[0-9a-f]+))").match(tree);
    if (!root.hasMatch() || !parent.hasMatch() || parent.captured(1) == root.captured(1)) return w;
    w = parent.captured(1).toULong(nullptr, 16);
  }
  return w;
}

// The outer frame: the extents the manager names around the client, or where
// it names none (i3), the frame window it put the client in, border included.
QRect OuterFrame(WId w) {
  const QMargins extents = FrameExtents(w);
  if (!extents.isNull()) return ClientOnScreen(w).marginsAdded(extents);
  const WId top = TopLevelAncestor(w);
  if (top == w) return ClientOnScreen(w);
  const QString info = QString::fromLocal8Bit(RunTool("xwininfo", {"-id", Id(top)}));
  const auto border = QRegularExpression(R"(Border width:\s+(\d+))").match(info);
  const int b = border.hasMatch() ? border.captured(1).toInt() : 0;
  return ClientOnScreen(top).marginsAdded(QMargins(b, b, b, b));
}

// What the manager draws around the client, however it tells of it.
QMargins Frame(WId w) {
  const QRect outer = OuterFrame(w), client = ClientOnScreen(w);
  return QMargins(client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
                  outer.bottom() - client.bottom());
}

QRect ScreenRect() {
  const QString info = QString::fromLocal8Bit(RunTool("xwininfo", {"-root"}));
  const auto w = QRegularExpression(R"(Width:\s+(\d+))").match(info);
  const auto h = QRegularExpression(R"(Height:\s+(\d+))").match(info);
  return QRect(0, 0, w.captured(1).toInt(), h.captured(1).toInt());
}

// Centred within a pixel: twice the centres differ by at most two. The offset
// goes to the output as one line for the tier's placement table.
::testing::AssertionResult CentredIn(const char* window, const QRect& frame, const QRect& area) {
  const int dx = 2 * frame.left() + frame.width() - (2 * area.left() + area.width());
  const int dy = 2 * frame.top() + frame.height() - (2 * area.top() + area.height());
  const char* wm = std::getenv("VELMORA_TEST_WM");
  std::printf("placement: %s %s frame (%d, %d, %d x %d) off centre by (%g, %g) px\n", wm ? wm : "none", window,
              frame.x(), frame.y(), frame.width(), frame.height(), dx / 2.0, dy / 2.0);
  std::fflush(stdout);
  if (std::abs(dx) <= 2 && std::abs(dy) <= 2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "frame (" << frame.x() << ", " << frame.y() << ", " << frame.width()
                                       << " x " << frame.height() << ") in area (" << area.x() << ", " << area.y()
                                       << ", " << area.width() << " x " << area.height() << ") is off centre by ("
                                       << dx / 2.0 << ", " << dy / 2.0 << ")";
}

// Whether the running manager says it keeps a property of the root's list.
bool ManagerSupports(const char* atom) { return Items(RunTool("xprop", {"-root", "_NET_SUPPORTED"})).contains(atom); }

// The atoms or window ids a property lists, as xprop names them.
QStringList Items(const QByteArray& p) {
  const int eq = p.indexOf('=');
  const int hash = p.indexOf('#');
  const int from = eq >= 0 ? eq + 1 : hash >= 0 ? hash + 1 : -1;
  if (from < 0) return {};
  QStringList items = QString::fromLatin1(p.mid(from)).split(',', Qt::SkipEmptyParts);
  for (QString& s : items) s = s.trimmed();
  return items;
}

WId TransientFor(WId w) {
  const QStringList items = Items(Xprop(w, "WM_TRANSIENT_FOR"));
  return items.isEmpty() ? 0 : items[0].toULong(nullptr, 16);
}

// Motif hints: flags, functions, decorations (the rest does not matter here).
struct Motif {
  unsigned flags = 0, functions = 0, decorations = 0;
  bool operator==(const Motif&) const = default;
};
void PrintTo(const Motif& m, std::ostream* os) {
  *os << std::hex << "{flags 0x" << m.flags << ", functions 0x" << m.functions << ", decorations 0x" << m.decorations
      << "}";
}
Motif MotifHints(WId w) {
  const QStringList v = Items(Xprop(w, "_MOTIF_WM_HINTS"));
  if (v.size() < 3) return {};
  return {v[0].toUInt(nullptr, 16), v[1].toUInt(nullptr, 16), v[2].toUInt(nullptr, 16)};
}
// The bits of the Motif hints.
constexpr unsigned kFunctions = 1, kDecorations = 2;
constexpr unsigned kAllFunctions = 1, kResize = 2, kMove = 4, kMinimize = 8, kMaximize = 16, kClose = 32;
constexpr unsigned kBorder = 2, kTitle = 8, kMenu = 16, kMinimizeButton = 32;

WId ActiveWindow() {
  const QStringList items = Items(RunTool("xprop", {"-root", "_NET_ACTIVE_WINDOW"}).trimmed());
  return items.isEmpty() ? 0 : items[0].toULong(nullptr, 16);
}

void ClickAt(TPoint p) { Xdotool({"mousemove", QString::number(p.X), QString::number(p.Y), "click", "1"}); }
TPoint Middle(const TControl* c) { return c->ClientToScreen(Point(c->Width() / 2, c->Height() / 2)); }

struct MainWindowFixture : MainFormFixture {
  WId main = 0;
  MainWindowFixture() : MainFormFixture(MainFormRole::ApplicationMain) {}
  void SetUp() override {
    ASSERT_EQ(WindowManagerRuns(), WindowManagerExpected()) << "the display is not as the tier set it up";
    ASSERT_NO_FATAL_FAILURE(MainFormFixture::SetUp());
    ASSERT_TRUE(WaitPlaced(WidgetOf(form)));
    main = WidgetOf(form)->winId();
  }
};

// ---- the main window --------------------------------------------------------------

using MainWindowFrame = MainWindowFixture;

TEST_F(MainWindowFrame, CentredByItsFrameWithMinimiseAndCloseButNoResize) {
  const QMargins extents = Frame(main);
  if (WindowManagerExpected()) {
    EXPECT_GT(extents.top(), 0) << "a title bar drawn by the window manager";
  } else {
    EXPECT_TRUE(extents.isNull()) << "no frame without a window manager";
  }
  EXPECT_TRUE(CentredIn("main", OuterFrame(main), ScreenRect()));
  // The window stands where the toolkit and the program believe it is: its
  // client area, and its frame's corner as Left and Top.
  EXPECT_EQ(ClientOnScreen(main).topLeft(), WidgetOf(form)->geometry().topLeft());
  EXPECT_EQ(QPoint(form->Left(), form->Top()), OuterFrame(main).topLeft());

  EXPECT_EQ(MotifHints(main), (Motif{kFunctions | kDecorations, kMove | kMinimize | kClose,
                                     kBorder | kTitle | kMenu | kMinimizeButton}));
  EXPECT_EQ(Items(Xprop(main, "_NET_WM_WINDOW_TYPE")).value(0), "_NET_WM_WINDOW_TYPE_NORMAL");
  EXPECT_EQ(TransientFor(main), 0u);
  if (WindowManagerExpected() && ManagerSupports("_NET_WM_ALLOWED_ACTIONS")) {
    const QStringList allowed = Items(Xprop(main, "_NET_WM_ALLOWED_ACTIONS"));
    for (const char* a : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"})
      EXPECT_TRUE(allowed.contains(a)) << a << " in " << allowed.join(' ').toStdString();
    for (const char* a : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
      EXPECT_FALSE(allowed.contains(a)) << a << " in " << allowed.join(' ').toStdString();
  }
}

// ---- the modal windows ------------------------------------------------------------

enum class Centre { None, Screen, MainFrame };

struct ModalCase {
  const char* name;
  TControl* (*opener)(TMainForm& f);  // clicked to open the window; null: a message box
  bool ownWindow;  // one of the program's forms; else the toolkit's own dialog, with the toolkit's hints
  Centre centre;
  bool framed;           // under a window manager
  Motif motif;           // for the program's forms
  const char* type;      // the first _NET_WM_WINDOW_TYPE
  const char* closeKey;  // a key that closes it, typed into it; null: a click in its middle
};

void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

const ModalCase kModalCases[] = {
    {"AboutBox", [](TMainForm& f) -> TControl* { return f.Label2; }, true, Centre::MainFrame, true,
     {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu}, "_NET_WM_WINDOW_TYPE_DIALOG", "Return"},
    {"Chart", [](TMainForm& f) -> TControl* { return f.DelphiColorsBtn; }, true, Centre::Screen, false,
     {kFunctions | kDecorations, kAllFunctions | kResize | kMaximize, 0}, "_NET_WM_WINDOW_TYPE_DIALOG", nullptr},
    {"HexagonDialog", [](TMainForm& f) -> TControl* { return f.ColorBtn2; }, true, Centre::Screen, true,
     {kFunctions | kDecorations, kMove | kClose, kBorder | kTitle | kMenu}, "_NET_WM_WINDOW_TYPE_UTILITY", "Escape"},
    {"SystemColourDialog", [](TMainForm& f) -> TControl* { return f.ColorBtn1; }, false, Centre::MainFrame, true, {},
     "_NET_WM_WINDOW_TYPE_DIALOG", "Return"},
    {"MessageBox", nullptr, false, Centre::MainFrame, true, {}, "_NET_WM_WINDOW_TYPE_DIALOG", "Return"},
};

struct ModalWindow : MainWindowFixture, ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalWindow, PlacedByItsFrameMarkedForTheWindowManagerAndTakesTheKeyboardWhileOpen) {
  const ModalCase& c = GetParam();
  bool seen = false;
  WhenModal([&](QWidget* w) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w, kWindowWaitMs));
    ASSERT_TRUE(WaitPlaced(w));
    seen = true;
    const WId modal = w->winId();

    const QMargins extents = Frame(modal);
    if (WindowManagerExpected() && c.framed) {
      EXPECT_GT(extents.top(), 0) << "a title bar";
    } else {
      EXPECT_TRUE(extents.isNull()) << "no frame";
    }
    if (c.centre == Centre::Screen) {
      EXPECT_TRUE(CentredIn(c.name, OuterFrame(modal), ScreenRect()));
    }
    if (c.centre == Centre::MainFrame) {
      EXPECT_TRUE(CentredIn(c.name, OuterFrame(modal), OuterFrame(main)));
    }

    if (c.ownWindow) {
      EXPECT_EQ(MotifHints(modal), c.motif);
    }
    EXPECT_EQ(Items(Xprop(modal, "_NET_WM_WINDOW_TYPE")).value(0), c.type);
    EXPECT_EQ(TransientFor(modal), main);
    EXPECT_TRUE(Items(Xprop(modal, "_NET_WM_STATE")).contains("_NET_WM_STATE_MODAL"));
    if (WindowManagerExpected() && c.ownWindow && ManagerSupports("_NET_WM_ALLOWED_ACTIONS")) {
      const QStringList allowed = Items(Xprop(modal, "_NET_WM_ALLOWED_ACTIONS"));
      EXPECT_TRUE(allowed.contains("_NET_WM_ACTION_CLOSE")) << allowed.join(' ').toStdString();
      for (const char* a : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(allowed.contains(a)) << a << " in " << allowed.join(' ').toStdString();
    }

    EXPECT_EQ(Eventually(KeyboardFocus, modal), modal);
    if (WindowManagerExpected()) {
      EXPECT_EQ(Eventually(ActiveWindow, modal), modal);
    }
    // Typed with the pointer away from every window, the key reaches only the
    // window that has the keyboard.
    Xdotool({"mousemove", "0", "0"});
    if (c.closeKey) Xdotool({"key", c.closeKey});
    else ClickAt(Point(w->geometry().center().x(), w->geometry().center().y()));
  });
  if (c.opener) ClickAt(Middle(c.opener(*form)));
  else MessageDlg(u"A message over the main window.", TMsgDlgType::mtInformation, mbOK, 0);
  WaitFor([&] { return seen && !QApplication::activeModalWidget(); });
  ASSERT_TRUE(seen);
  ASSERT_EQ(QApplication::activeModalWidget(), nullptr) << "closed";

  EXPECT_EQ(Eventually(KeyboardFocus, main), main) << "the keyboard is back in the main window";
  if (WindowManagerExpected()) {
    EXPECT_EQ(Eventually(ActiveWindow, main), main);
  }
  form->EditR->SetFocus();
  Xdotool({"mousemove", "0", "0"});
  Xdotool({"key", "ctrl+a"});
  Xdotool({"type", "--delay", "50", "123"});
  EXPECT_EQ(Eventually([&] { return form->EditR->Text(); }, String(u"123")), u"123")
      << "typed keys reach the main window";
}

INSTANTIATE_TEST_SUITE_P(Windows, ModalWindow, ::testing::ValuesIn(kModalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the eyedropper over another program's window ---------------------------------

TEST_F(MainWindowFrame, EyedropperOverAnotherProgramsFramedWindowGivesItsColor) {
  constexpr TColor kColor = RGB(30, 140, 220);
  QTemporaryDir dir;
  QImage img(200, 150, QImage::Format_RGB32);
  img.fill(qRgb(30, 140, 220));
  const QString file = dir.filePath("colour.png");
  ASSERT_TRUE(img.save(file));
  QProcess other;
  other.start("display", {"-geometry", "+40+40", "-borderwidth", "0", "-title", "another program", file});
  ASSERT_TRUE(other.waitForStarted());
  struct Stop {
    QProcess& p;
    ~Stop() {
      p.kill();
      p.waitForFinished();
    }
  } stop{other};
  const QByteArray found = RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", "another program"});
  const WId window = found.trimmed().split('\n').value(0).toULong();
  ASSERT_NE(window, 0u);
  if (WindowManagerExpected()) {
    ASSERT_TRUE(WaitFor([window] { return Frame(window).top() > 0; })) << "the other program's window is framed";
  }
  const QRect client = ClientOnScreen(window);
  const QMargins extents = Frame(window);
  if (WindowManagerExpected()) {
    ASSERT_GT(extents.top(), 0) << "the other program's window is framed";
  }
  ASSERT_FALSE(OuterFrame(window).intersects(OuterFrame(main)));

  const TPoint picture = form->Image1->ClientToScreen(Point(32, 19));
  Xdotool({"mousemove", QString::number(picture.X), QString::number(picture.Y)});
  Xdotool({"mousedown", "1"});
  ASSERT_TRUE(WaitFor([&] { return !form->Image1->Visible(); })) << "the drag is under way";
  const auto picked = [&] { return RGB(form->TrackR->Position(), form->TrackG->Position(), form->TrackB->Position()); };
  // The window's first pixel, its middle and its last: measured from where the
  // server has the client, not from where the window was asked to go.
  for (QPoint p : {client.topLeft(), client.center(), client.bottomRight()}) {
    form->TrackR->SetPosition(0);
    Xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
    EXPECT_EQ(Eventually(picked, kColor), kColor) << "at " << p.x() << "," << p.y();
  }
  if (extents.top() > 1) {
    // On the title bar the eyedropper gives the frame's own colour.
    const QPoint title(client.center().x(), client.top() - extents.top() / 2);
    Xdotool({"mousemove", QString::number(title.x()), QString::number(title.y())});
    const TColor frameColor = PixelAt(Screenshot(), title.x(), title.y());
    EXPECT_EQ(Eventually(picked, frameColor), frameColor);
    EXPECT_NE(frameColor, kColor);
  }
  Xdotool({"mouseup", "1"});
  EXPECT_TRUE(WaitFor([&] { return form->Image1->Visible(); }));
}

// ---- a window manager that never answers -----------------------------------------

// One that says it runs and answers frame requests, but never does: the window
// shows all the same, after a bounded wait, placed as with no frame.
TEST(SilentWindowManager, WindowShowsPlacedAsWithoutAFrame) {
  if (WindowManagerExpected()) GTEST_SKIP() << "a real window manager has the screen";
  xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_atom_t check = InternAtom(c, "_NET_SUPPORTING_WM_CHECK"), supported = InternAtom(c, "_NET_SUPPORTED");
  const xcb_atom_t request = InternAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
  const xcb_window_t claim = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, claim, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, claim, check, XCB_ATOM_WINDOW, 32, 1, &claim);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, check, XCB_ATOM_WINDOW, 32, 1, &claim);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, supported, XCB_ATOM_ATOM, 32, 1, &request);
  xcb_flush(c);
  struct Withdraw {
    xcb_connection_t* c;
    xcb_window_t root, claim;
    xcb_atom_t check, supported;
    ~Withdraw() {
      xcb_delete_property(c, root, check);
      xcb_delete_property(c, root, supported);
      xcb_destroy_window(c, claim);
      xcb_flush(c);
    }
  } withdraw{c, root, claim, check, supported};
  ASSERT_TRUE(WindowManagerRuns()) << "the claim is what a window manager shows";

  TMainForm form(nullptr);
  form.Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(WidgetOf(&form), kWindowWaitMs));
  ASSERT_TRUE(WaitPlaced(WidgetOf(&form)));
  const WId id = WidgetOf(&form)->winId();
  EXPECT_TRUE(FrameExtents(id).isNull());
  EXPECT_TRUE(CentredIn("main (silent manager)", ClientOnScreen(id), ScreenRect()));
  form.Close();
}

}  // namespace
