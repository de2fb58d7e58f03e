// Helpers for tests on a real X server: external tools for input and for
// reading the screen back, with the event loop turning while they work.
// Nothing here waits a fixed time: a test waits for an event (the program
// has handled its input, the window manager has answered) or for a
// condition, with a deadline that only a fault reaches.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

#include "WindowWait.h"
#include "Placement_p.h"
#include "Types.h"

// Runs a tool to its end while the program goes on answering the X server.
inline QByteArray RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForStarted(5000)) {
    if (exitCode) *exitCode = -1;
    return {};
  }
  // The event loop may reap the process while it turns, so ask for the state.
  while (p.state() != QProcess::NotRunning) {
    p.waitForFinished(20);
    QTest::qWait(5);
  }
  if (exitCode) *exitCode = p.exitCode();
  return p.readAllStandardOutput();
}

// Turns the event loop until `done` holds, for at most `ms` (a deadline for a
// fault, never a wait the test counts on); says whether it held.
inline bool WaitFor(const std::function<bool()>& done, int ms = 10000) { return QTest::qWaitFor(done, ms); }

// Returns once the program has handled every event the server sent it
// before the call (true), or says it did not within `ms`: a message the test
// sends to a window of the program's own comes after them, and the toolkit
// hands its events over in order; what the program posted to itself on the
// way is handled too. For input a tool such as xdotool gave and that must
// change nothing: the tool has ended, so the server has sent the input.
inline bool InputHandled(int ms = 10000) {
  struct Barrier : QAbstractNativeEventFilter {
    xcb_window_t window = 0;
    xcb_atom_t type = 0;
    bool seen = false;
    bool nativeEventFilter(const QByteArray& kind, void* message, qintptr*) override {
      if (kind != "xcb_generic_event_t") return false;
      const auto* e = static_cast<const xcb_generic_event_t*>(message);
      if ((e->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
      const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
      if (m->window != window || m->type != type) return false;
      seen = true;
      return true;
    }
  } barrier;
  xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  const char name[] = "_VELMORA_TEST_BARRIER";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
  if (!atom) return false;
  barrier.type = atom->atom;
  barrier.window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, barrier.window, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root,
                    -100, -100, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  QCoreApplication::instance()->installNativeEventFilter(&barrier);
  xcb_client_message_event_t m{};
  m.response_type = XCB_CLIENT_MESSAGE;
  m.format = 32;
  m.window = barrier.window;
  m.type = barrier.type;
  xcb_send_event(c, 0, barrier.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
  xcb_flush(c);
  const bool handled = QTest::qWaitFor([&barrier] { return barrier.seen; }, ms);
  QCoreApplication::instance()->removeNativeEventFilter(&barrier);
  xcb_destroy_window(c, barrier.window);
  xcb_flush(c);
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  return handled;
}

// Paints the window `w` stands in as it is now and returns once the X server
// has drawn it (a round trip on the program's connection comes back after
// the drawing): a screenshot taken next shows the program's present state.
inline void ShownAsItIs(QWidget* w) {
  w->window()->repaint();
  xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Whether another client holds both the pointer and the keyboard: a grab of
// the test's own, on a connection of its own, is tried and given back at once.
inline bool GrabbedElsewhere() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return false;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  auto* p = xcb_grab_pointer_reply(c, xcb_grab_pointer(c, 0, root, 0, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME), nullptr);
  auto* k = xcb_grab_keyboard_reply(
      c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
  const bool held = p && p->status == XCB_GRAB_STATUS_ALREADY_GRABBED && k &&
                    k->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
  std::free(p);
  std::free(k);
  xcb_disconnect(c);  // gives back whatever it took
  return held;
}

// Whether no key is held down, as the server has the keyboard: a key typed
// while another run of the input tool still holds one (the key that opened
// a modal window, say) would reach the program as that key's repeat.
inline bool NoKeyDown() {
  xcb_connection_t* c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> keys(
      xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr), &std::free);
  if (!keys) return false;
  for (uint8_t byte : keys->keys)
    if (byte) return false;
  return true;
}

// Reads `read` until it gives `expected`, for at most `ms`, and gives the last
// reading for the test's expectation to judge.
template <class Read, class T>
auto Eventually(Read read, const T& expected, int ms = 10000) -> decltype(read()) {
  auto value = read();
  const QDeadlineTimer deadline(ms);
  while (!(value == expected) && !deadline.hasExpired()) {
    QTest::qWait(10);
    value = read();
  }
  return value;
}

// Returns once the window manager has handled every request the program sent
// before the call, or says it did not answer within `ms`. A move of an
// unmapped window of the test's own goes to the manager as the program's
// requests do, and the manager answers each client's requests in order; with
// no manager the server answers at once. The program's requests reach the
// server first (a round trip on its own connection).
inline bool SyncWithWindowManager(int ms = 10000) {
  xcb_connection_t* own = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  std::free(xcb_get_input_focus_reply(own, xcb_get_input_focus(own), nullptr));
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return false;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_window_t probe = xcb_generate_id(c);
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, -10000, -10000, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  const uint32_t moved[] = {static_cast<uint32_t>(-200), static_cast<uint32_t>(-200), 20, 20};
  xcb_configure_window(c, probe,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       moved);
  xcb_flush(c);
  bool answered = false;
  const QDeadlineTimer deadline(ms);
  while (!answered && !deadline.hasExpired() && !xcb_connection_has_error(c)) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
          reinterpret_cast<xcb_configure_notify_event_t*>(e)->window == probe)
        answered = true;
      std::free(e);
    }
    if (!answered) QTest::qWait(5);  // the program goes on answering the server meanwhile
  }
  xcb_destroy_window(c, probe);
  xcb_flush(c);
  xcb_disconnect(c);
  return answered;
}

// Waits until the program has placed the window (exposed, its frame no
// longer followed) and the window manager has handled the moves it asked for.
inline bool WaitPlaced(QWidget* w) {
  return WaitFor([w] { return !BeingPlaced(w); }) && SyncWithWindowManager();
}

// The whole screen as the X server holds it, read by ImageMagick's import.
inline QImage Screenshot() {
  const QByteArray png = RunTool("import", {"-window", "root", "png:-"});
  return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

// The screen as soon as it `shows` what the test waits for (a window's
// first paint, a repaint after a change), or as it is after `ms`.
inline QImage ScreenshotWhen(const std::function<bool(const QImage&)>& shows, int ms = 10000) {
  QImage shot = Screenshot();
  const QDeadlineTimer deadline(ms);
  while (!(!shot.isNull() && shows(shot)) && !deadline.hasExpired()) {
    QTest::qWait(20);
    shot = Screenshot();
  }
  return shot;
}

inline TColor PixelAt(const QImage& img, int x, int y) {
  const QRgb p = img.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

inline void Xdotool(const QStringList& args) {
  int code = 0;
  RunTool("xdotool", args, &code);
  EXPECT_EQ(code, 0) << "xdotool " << args.join(' ').toStdString();
}

// The window that has the keyboard, as the server says (no guessing of a client).
inline unsigned long KeyboardFocus() { return RunTool("xdotool", {"getwindowfocus", "-f"}).trimmed().toULong(); }

// Texts show as texts in a failed expectation.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

inline xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
  auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : 0;
  std::free(r);
  return a;
}

// Another program's window (ImageMagick's display, not one of ours) at a
// known place on the screen, showing three stripes of known colours side by
// side, each `stripeWidth` x `height` physical pixels.
class KnownColorsWindow {
 public:
  bool Show(const TColor (&stripes)[3], int stripeWidth, int height, int left, int top) {
    QImage img(3 * stripeWidth, height, QImage::Format_RGB32);
    for (int x = 0; x < img.width(); ++x)
      for (int y = 0; y < img.height(); ++y) {
        const auto c = static_cast<DWORD>(stripes[x / stripeWidth]);
        img.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
      }
    const QString file = dir_.filePath("stripes.png");
    if (!img.save(file)) return false;
    static int shown = 0;
    const QString title = QString("known colours %1").arg(++shown);
    display_.start("display", {"-geometry", QString("+%1+%2").arg(left).arg(top), "-borderwidth", "0", "-title",
                               title, file});
    if (!display_.waitForStarted()) return false;
    const QString id = QString::fromUtf8(RunTool("xdotool", {"search", "--sync", "--onlyvisible", "--name", title}))
                           .trimmed()
                           .split('\n')
                           .value(0);
    if (id.isEmpty()) return false;
    // Returns once the screen shows the stripes where the window stands (a
    // window manager may have framed it and moved its client).
    return QTest::qWaitFor(
        [&] {
          int x = 0, y = 0;
          for (const QString& line :
               QString::fromUtf8(RunTool("xdotool", {"getwindowgeometry", "--shell", id})).split('\n')) {
            if (line.startsWith("X=")) x = line.mid(2).toInt();
            if (line.startsWith("Y=")) y = line.mid(2).toInt();
          }
          const QImage shot = Screenshot();
          if (shot.isNull()) return false;
          for (int i = 0; i < 3; ++i)
            if ((shot.pixel(x + i * stripeWidth + stripeWidth / 2, y + height / 2) & 0xFFFFFF) !=
                (img.pixel(i * stripeWidth, 0) & 0xFFFFFF))
              return false;
          return true;
        },
        kWindowWaitMs);
  }
  ~KnownColorsWindow() {
    display_.kill();
    display_.waitForFinished();
  }

 private:
  QProcess display_;
  QTemporaryDir dir_;
};
