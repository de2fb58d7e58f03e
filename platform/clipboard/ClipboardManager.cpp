// The toolkit hands the clipboard to a manager as it shuts down, but waits up
// to five seconds for the answer, and some managers never give one. So the
// program asks the manager itself, with a bound of its own, and sees to it
// that the toolkit has nothing left to hand over when it shuts down.
#include "ClipboardManager_p.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <xcb/xcb.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "Program.h"
#include "XAtoms_p.h"
#include "XScreens_p.h"

namespace {

// The property the manager's answer to SAVE_TARGETS is written to, on a
// window of this program's own: named after the program.
std::string ReplyProperty() {
  std::string name = Program().Name;
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name + "_SAVE_TARGETS";
}

xcb_window_t SelectionOwner(xcb_connection_t* c, xcb_atom_t selection) {
  xcb_get_selection_owner_reply_t* r =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const xcb_window_t owner = r ? r->owner : static_cast<xcb_window_t>(XCB_NONE);
  std::free(r);
  return owner;
}

// The manager's answer comes among the toolkit's own events, to a window of
// ours that the toolkit does not know.
class SaveAnswer : public QAbstractNativeEventFilter {
 public:
  explicit SaveAnswer(xcb_window_t window) : window_(window) {}
  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const auto* e = static_cast<const xcb_generic_event_t*>(message);
    if ((e->response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
    const auto* n = reinterpret_cast<const xcb_selection_notify_event_t*>(e);
    if (n->requestor != window_) return false;
    answered = true;
    saved = n->property != XCB_ATOM_NONE;
    return true;
  }
  bool answered = false, saved = false;

 private:
  xcb_window_t window_;
};

// Runs the toolkit's events (not the user's) until `done` holds, looked at
// every few milliseconds, or `boundMs` has passed: the hand-over's wait for
// the manager and the release's wait for the toolkit alike.
template <typename Done>
void RunEventsUntil(Done done, int boundMs) {
  if (done()) return;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done()) loop.quit();
  });
  constexpr int kCheckMs = 5;
  check.start(kCheckMs);
  QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

ManagerHandOver HandClipboardToManager(xcb_connection_t* c, int boundMs) {
  // The answer comes to a window of ours, made on a screen of the
  // connection: without one (a connection that failed, or one whose server
  // lists no screen) there is no hand-over.
  const xcb_screen_t* screen = ScreenOf(c, 0);
  if (!screen) return ManagerHandOver::Failed;
  const xcb_atom_t manager = InternAtom(c, "CLIPBOARD_MANAGER");
  if (manager == XCB_ATOM_NONE || SelectionOwner(c, manager) == XCB_NONE) return ManagerHandOver::NoManager;
  const xcb_atom_t clipboard = InternAtom(c, "CLIPBOARD");
  const xcb_window_t ours = SelectionOwner(c, clipboard);

  const xcb_window_t window = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  SaveAnswer answer(window);
  QCoreApplication::instance()->installNativeEventFilter(&answer);
  // The property is left unset on a new window: the manager saves every target.
  xcb_convert_selection(c, window, manager, InternAtom(c, "SAVE_TARGETS"), InternAtom(c, ReplyProperty().c_str()),
                        XCB_CURRENT_TIME);
  xcb_flush(c);
  // The wait runs the toolkit's events, so it serves the manager's requests
  // for the text meanwhile.
  RunEventsUntil([&] { return answer.answered; }, boundMs);
  QCoreApplication::instance()->removeNativeEventFilter(&answer);
  xcb_destroy_window(c, window);
  xcb_flush(c);

  // Whoever owns the clipboard now, the manager or a newer copy, keeps it.
  const xcb_window_t owner = SelectionOwner(c, clipboard);
  if (owner != ours && owner != XCB_NONE) return ManagerHandOver::Taken;
  if (!answer.answered) return ManagerHandOver::NoAnswer;
  // A manager that saved takes the clipboard over once its owner has gone.
  return answer.saved ? ManagerHandOver::Taken : ManagerHandOver::Refused;
}

uint32_t ToolkitClipboardOwner(xcb_connection_t* c) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard && clipboard->ownsClipboard() ? SelectionOwner(c, InternAtom(c, "CLIPBOARD")) : XCB_NONE;
}

void ReleaseToolkitSelections(xcb_connection_t* c, uint32_t ours, int boundMs) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return;
  // The primary selection is never handed over: it ends with the program.
  if (clipboard->ownsSelection()) clipboard->clear(QClipboard::Selection);
  if (!clipboard->ownsClipboard()) return;
  const xcb_atom_t selection = InternAtom(c, "CLIPBOARD");
  // Still ours on the server: nobody took it, and giving it up names no owner.
  if (SelectionOwner(c, selection) == ours) {
    clipboard->clear(QClipboard::Clipboard);
    return;
  }
  // Taken (by the keeper or the manager): the toolkit forgets it once it has
  // read the server's word. Giving it up here instead could, within the same
  // millisecond, take it from the new owner.
  RunEventsUntil([&] { return !clipboard->ownsClipboard(); }, boundMs);
}
