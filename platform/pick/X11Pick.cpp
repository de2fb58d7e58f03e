#include "X11Pick.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <xcb/xcb.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>

#include "Application.h"
#include "CursorPicture.h"
#include "Magnifier.h"
#include "Signals_p.h"
#include "WinApi.h"
#include "X11Screen_p.h"
#include "X11PickGrab_p.h"

namespace {

// The aiming key an X keysym is: the pick's grab gets the X server's keys,
// not the toolkit's.
TAimKey AimKeyOfKeysym(xcb_keysym_t sym) {
  switch (sym) {
    case 0xff1b: return TAimKey::Cancel;                // Escape
    case 0xff0d: case 0xff8d: return TAimKey::Pick;     // Return, keypad Enter
    case 0xff51: case 0xff96: return TAimKey::Left;     // Left, keypad Left
    case 0xff53: case 0xff98: return TAimKey::Right;
    case 0xff52: case 0xff97: return TAimKey::Up;
    case 0xff54: case 0xff99: return TAimKey::Down;
    default: return TAimKey::Other;
  }
}

// ---- the pick ------------------------------------------------------------------------------

// The grab's events come on its own connection, read here in the order the
// server sent them: those that came before the toolkit was up first.
class Pick {
 public:
  Pick(TX11PickGrab& grab, const TScreenPickOptions& o) : grab_(grab), c_(grab.Connection()), options_(o) {}

  ~Pick() {
    grab_.Release();
    if (magnifier_) magnifier_->Hide();
    delete magnifier_;
    if (dc_) ReleaseDC(GetDesktopWindow(), dc_);
  }

  TScreenPickOutcome Run() {
    dc_ = GetWindowDC(GetDesktopWindow());
    // A grab taken before the toolkit drew the cursor at 1: now the screen's
    // ratio is known.
    if (TCursorPicture cursor; LoadCursorPicture(options_.Cursor, cursor))
      grab_.RedrawCursor(cursor, qApp->devicePixelRatio());
    // A signal cancels the pick: it ends the program as the handler before
    // the pick would (the main window closes), else as the application
    // ends, and either way the loop below. That handler is back afterwards.
    // Signals held since the grab come in now.
    std::function<void()> outer;
    outer = OnTerminationSignals([&outer] {
      if (outer) outer();
      if (Application && !Application->Terminated()) Application->Terminate();
    });
    grab_.LetSignalsIn();
    QSocketNotifier events(xcb_get_file_descriptor(c_), QSocketNotifier::Read);
    QObject::connect(&events, &QSocketNotifier::activated, [this] { ReadEvents(); });
    // What came while the toolkit started, in order, before anything shows:
    // a click or a key that already ended the pick needs no magnifier.
    ReadEvents();
    if (!done_ && options_.Magnifier) {
      magnifier_ = new TMagnifier(nullptr);
      magnifier_->SetTextFormatter(options_.MagnifierText);
      magnifier_->SetColorSpace(options_.ColorSpace);
      magnifier_->Show();
    }
    QTimer tick;
    // The tick reads what the connection holds too: xcb can take events in
    // while it writes, and those wake no notifier.
    QObject::connect(&tick, &QTimer::timeout, [this] {
      ReadEvents();
      Tick();
    });
    tick.start(kAimTickMs);
    Tick();
    if (!ended_) loop_.exec();
    OnTerminationSignals(outer);
    grab_.Release();
    return outcome_;
  }

 private:
  // Everything the connection holds, in order; a connection the server has
  // shut ends the pick.
  void ReadEvents() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if (!done_) Handle(e);
      free(e);
    }
    if (xcb_connection_has_error(c_) && !done_) {
      outcome_.Problem = "the connection to the X display was lost";
      Finish(TScreenPickResult::spFailed);
    }
  }

  void Handle(xcb_generic_event_t* e) {
    switch (e->response_type & 0x7F) {
      case XCB_BUTTON_PRESS: {
        auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
        const TPoint at = Where(b->root_x, b->root_y, b->sequence);
        if (b->detail == XCB_BUTTON_INDEX_1) PickAt(at.X, at.Y);
        else if (b->detail == XCB_BUTTON_INDEX_3) Finish(TScreenPickResult::spCancelled);
        break;
      }
      case XCB_KEY_PRESS: {
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
        const TPoint at = Where(k->root_x, k->root_y, k->sequence);
        Key(grab_.KeysymOf(k->detail), (k->state & XCB_MOD_MASK_SHIFT) != 0, at.X, at.Y);
        break;
      }
      case XCB_MOTION_NOTIFY: Tick(); break;
      default: break;
    }
  }

  // Where the pointer stood for an event, as if each nudge before it had
  // moved the pointer at once. An event the server sent before it carried
  // out a nudge of ours (a key typed fast, or while the toolkit started)
  // has the place from before that nudge: the server stamps each event with
  // the last request of ours it had carried out.
  TPoint Where(int x, int y, uint16_t sequence) {
    while (!nudges_.empty() && static_cast<int16_t>(sequence - nudges_.front().sequence) >= 0) nudges_.pop_front();
    for (const Nudge& n : nudges_) x += n.dx, y += n.dy;
    return Point(std::clamp(x, 0, std::max(0, grab_.RootWidth() - 1)),
                 std::clamp(y, 0, std::max(0, grab_.RootHeight() - 1)));
  }

  void Key(xcb_keysym_t sym, bool shift, int x, int y) {
    const TAimKeyAction a = AimKeyAction(AimKeyOfKeysym(sym), shift);
    if (a.Cancel) return Finish(TScreenPickResult::spCancelled);
    if (a.Pick) return PickAt(x, y);
    if (!a.Moves()) return;
    // The pointer moved by the step from wherever it is, on the grab's own
    // connection: the server stamps what it sends after with this request.
    const xcb_void_cookie_t warp = xcb_warp_pointer(c_, XCB_NONE, XCB_NONE, 0, 0, 0, 0, static_cast<int16_t>(a.Dx),
                                                    static_cast<int16_t>(a.Dy));
    nudges_.push_back({static_cast<uint16_t>(warp.sequence), a.Dx, a.Dy});
    xcb_flush(c_);
    // The motion the warp makes ticks again where it landed.
    Tick();
  }

  // Keeps the magnifier beside the pointer, showing what lies there.
  void Tick() {
    // A termination signal ends the application, which has no loop of its
    // own running here to notice: the pick is cancelled at the next tick.
    if (Application && Application->Terminated() && !done_) Finish(TScreenPickResult::spCancelled);
    if (!magnifier_ || done_) return;
    TPoint p;
    GetCursorPos(&p);
    magnifier_->Sample(dc_, p.X, p.Y, options_.Average);
  }

  void PickAt(int x, int y) {
    if (done_) return;
    // The magnifier may still stand where the pointer outran it: it goes
    // first, and what it covered is read once its owner has drawn it again.
    if (magnifier_ && magnifier_->Covers(x, y, options_.Average)) {
      magnifier_->Hide();
      done_ = true;
      QTimer::singleShot(100, &loop_, [this, x, y] { Take(x, y); });
      return;
    }
    Take(x, y);
  }

  void Take(int x, int y) {
    const DWORD sample = GetPixelMean(dc_, x, y, options_.Average, options_.ColorSpace, &outcome_.OutOfGamut);
    outcome_.Color = ColorToRGB(static_cast<TColor>(sample));  // unreadable: black, as the channels take it
    Finish(TScreenPickResult::spPicked);
  }

  void Finish(TScreenPickResult result) {
    outcome_.Result = result;
    done_ = ended_ = true;
    grab_.Release();
    if (magnifier_) magnifier_->Hide();
    loop_.quit();
  }

  struct Nudge {
    uint16_t sequence;
    int dx, dy;
  };

  TX11PickGrab& grab_;
  xcb_connection_t* c_;
  TScreenPickOptions options_;
  TScreenPickOutcome outcome_;
  bool done_ = false;   // no more input counts: the pick is decided
  bool ended_ = false;  // and its outcome is in
  std::deque<Nudge> nudges_;  // sent and not yet seen carried out in an event
  TMagnifier* magnifier_ = nullptr;
  HDC dc_ = nullptr;
  QEventLoop loop_;
};

}  // namespace

TScreenPickOutcome PickFromX11Screen(const TScreenPickOptions& Options, TX11PickGrab* Early) {
  std::unique_ptr<TX11PickGrab> grab(Early);
  // The screen is read on the toolkit's connection, the grab held on its own.
  if (!ToolkitX11Connection()) return {TScreenPickResult::spUnavailable, clBlack, "no X11 display to pick from"};
  if (grab) {
    // Handed over: from here a crash shuts it as this part of the program says.
    ShutConnectionOnCrash(xcb_get_file_descriptor(grab->Connection()));
  } else {
    TCursorPicture cursor;
    const bool known = LoadCursorPicture(Options.Cursor, cursor);
    grab = std::make_unique<TX11PickGrab>(ToolkitX11DisplayName(), known ? &cursor : nullptr, qApp->devicePixelRatio(),
                                          false);
  }
  if (!grab->Held()) return {TScreenPickResult::spUnavailable, clBlack, grab->Problem()};
  Pick pick(*grab, Options);
  return pick.Run();
}
