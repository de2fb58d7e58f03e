#include "X11Pick.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <signal.h>
#include <sys/socket.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "Application.h"
#include "Magnifier.h"
#include "Program.h"
#include "Signals_p.h"
#include "WinApi.h"
#include "Cursors_p.h"
#include "X11Screen_p.h"
#include "XAtoms_p.h"

namespace {

// A key binding's own grab (the desktop's, for the key that started us) can
// still be held for a moment after the key press: the grabs are tried again
// for this long before the pick gives up. Another pick of ours is told apart
// by its claim (PickClaim) and refused at once instead: waiting for its grab
// would only take the click after the one that ends it.
constexpr auto kGrabPatience = std::chrono::milliseconds(1000);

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

// ---- the connection shut on a crash ----------------------------------------------------

volatile sig_atomic_t crashFd = -1;

void OnCrash(int sig) {
  // shutdown is async-signal-safe; the server sees the connection close and
  // drops the grabs even while a core dump is still being written.
  if (crashFd >= 0) shutdown(crashFd, SHUT_RDWR);
  signal(sig, SIG_DFL);
  raise(sig);
}

void ShutConnectionOnCrash(int fd) {
  crashFd = fd;
  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaction(s, &action, nullptr);
}

// ---- the eyedropper cursor as an X cursor ----------------------------------------------

// A core cursor of two colours from the program's eyedropper picture: its
// black pixels in black, its white ones in white, the rest transparent.
xcb_cursor_t MakeEyedropperCursor(xcb_connection_t* c, xcb_window_t root, const char16_t* name) {
  QImage image;
  QPoint hot;
  if (!name || !LoadCursorImage(name, image, hot)) return XCB_NONE;
  image = image.convertToFormat(QImage::Format_ARGB32);
  const int w = image.width(), h = image.height();
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int pad = setup->bitmap_format_scanline_pad;
  const int stride = ((w + pad - 1) / pad) * pad / 8;
  const bool lsbFirst = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
  std::vector<uint8_t> source(static_cast<size_t>(stride * h)), mask(source.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb p = image.pixel(x, y);
      if (qAlpha(p) < 128) continue;
      const uint8_t bit = static_cast<uint8_t>(lsbFirst ? 1u << (x % 8) : 0x80u >> (x % 8));
      mask[static_cast<size_t>(y * stride + x / 8)] |= bit;
      if (qGray(p) < 128) source[static_cast<size_t>(y * stride + x / 8)] |= bit;
    }
  const auto bitmap = [&](const std::vector<uint8_t>& bits) {
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 1, pixmap, root, static_cast<uint16_t>(w), static_cast<uint16_t>(h));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    xcb_put_image(c, XCB_IMAGE_FORMAT_XY_BITMAP, pixmap, gc, static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0,
                  0, 0, 1, static_cast<uint32_t>(bits.size()), bits.data());
    xcb_free_gc(c, gc);
    return pixmap;
  };
  const xcb_pixmap_t src = bitmap(source), msk = bitmap(mask);
  const xcb_cursor_t cursor = xcb_generate_id(c);
  // Foreground (a set source bit) black, background white.
  xcb_create_cursor(c, cursor, src, msk, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, static_cast<uint16_t>(hot.x()),
                    static_cast<uint16_t>(hot.y()));
  xcb_free_pixmap(c, src);
  xcb_free_pixmap(c, msk);
  return cursor;
}

// ---- one pick at a time ----------------------------------------------------------------------

// While a pick aims, a selection named after the program is owned by a
// window of its own; the server lets it go with the window, or with the
// connection when the process dies.
class PickClaim {
 public:
  PickClaim(xcb_connection_t* c, xcb_window_t root) : c_(c) {
    std::string name = Program().Name;
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    selection_ = InternAtom(c, ("_" + name + "_PICK").c_str());
    if (selection_ == XCB_ATOM_NONE) return;
    auto* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection_), nullptr);
    taken_ = r && r->owner != XCB_NONE;
    free(r);
    if (taken_) return;
    window_ = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c, window_, selection_, XCB_CURRENT_TIME);
    xcb_flush(c);
  }
  ~PickClaim() {
    if (window_ == XCB_NONE) return;
    xcb_destroy_window(c_, window_);
    xcb_flush(c_);
  }
  // Whether another pick holds the claim.
  bool TakenElsewhere() const { return taken_; }

 private:
  xcb_connection_t* c_;
  xcb_atom_t selection_ = XCB_ATOM_NONE;
  xcb_window_t window_ = XCB_NONE;
  bool taken_ = false;
};

// ---- the pick ------------------------------------------------------------------------------

class Pick : public QAbstractNativeEventFilter {
 public:
  Pick(xcb_connection_t* c, xcb_window_t root, const TScreenPickOptions& o) : c_(c), root_(root), options_(o) {}

  ~Pick() override {
    Release();
    if (magnifier_) magnifier_->Hide();
    delete magnifier_;
    if (dc_) ReleaseDC(GetDesktopWindow(), dc_);
  }

  TScreenPickOutcome Run() {
    cursor_ = MakeEyedropperCursor(c_, root_, options_.Cursor);
    ReadKeyboardMapping();
    dc_ = GetWindowDC(GetDesktopWindow());
    // In place before the grabs, so no click or key that comes with them is missed.
    qApp->installNativeEventFilter(this);
    // A signal cancels the pick: it ends the program as the handler before
    // the pick would (the main window closes), else as the application
    // ends, and either way the loop below. In place before the grabs too, so
    // a signal that comes with them is not left to its default (the process
    // killed); one that comes while the grabs are tried is heard once the
    // loop turns. That handler is back afterwards.
    std::function<void()> outer;
    outer = OnTerminationSignals([&outer] {
      if (outer) outer();
      if (Application && !Application->Terminated()) Application->Terminate();
    });
    if (!Grab()) {
      OnTerminationSignals(outer);
      qApp->removeNativeEventFilter(this);
      outcome_.Result = TScreenPickResult::spUnavailable;
      outcome_.Problem = "the pointer and the keyboard could not be taken for the pick (another program holds them)";
      return outcome_;
    }
    if (options_.Magnifier) {
      magnifier_ = new TMagnifier(nullptr);
      magnifier_->SetTextFormatter(options_.MagnifierText);
      magnifier_->SetColourSpace(options_.ColourSpace);
      magnifier_->Show();
    }
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [this] { Tick(); });
    tick.start(kAimTickMs);
    Tick();
    if (!done_) loop_.exec();
    OnTerminationSignals(outer);
    qApp->removeNativeEventFilter(this);
    Release();
    return outcome_;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t" || done_) return false;
    auto* e = static_cast<xcb_generic_event_t*>(message);
    switch (e->response_type & 0x7F) {
      case XCB_BUTTON_PRESS: {
        auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
        if (b->detail == XCB_BUTTON_INDEX_1) PickAt(b->root_x, b->root_y);
        else if (b->detail == XCB_BUTTON_INDEX_3) Finish(TScreenPickResult::spCancelled);
        return true;
      }
      case XCB_KEY_PRESS: {
        auto* k = reinterpret_cast<xcb_key_press_event_t*>(e);
        Key(KeysymOf(k->detail), (k->state & XCB_MOD_MASK_SHIFT) != 0, k->root_x, k->root_y);
        return true;
      }
      case XCB_MOTION_NOTIFY: Tick(); return true;
      case XCB_BUTTON_RELEASE: case XCB_KEY_RELEASE: return true;
      default: return false;
    }
  }

 private:
  bool Grab() {
    const auto until = std::chrono::steady_clock::now() + kGrabPatience;
    for (;;) {
      if (!pointer_) {
        auto* r = xcb_grab_pointer_reply(
            c_,
            xcb_grab_pointer(c_, 0, root_,
                             XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION,
                             XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor_, XCB_CURRENT_TIME),
            nullptr);
        pointer_ = r && r->status == XCB_GRAB_STATUS_SUCCESS;
        free(r);
      }
      if (!keyboard_) {
        auto* r = xcb_grab_keyboard_reply(
            c_, xcb_grab_keyboard(c_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
        keyboard_ = r && r->status == XCB_GRAB_STATUS_SUCCESS;
        free(r);
      }
      if (pointer_ && keyboard_) return true;
      if (std::chrono::steady_clock::now() >= until) return false;
      QThread::msleep(10);
    }
  }

  void Release() {
    if (pointer_) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
    if (keyboard_) xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
    pointer_ = keyboard_ = false;
    if (cursor_ != XCB_NONE) xcb_free_cursor(c_, cursor_);
    cursor_ = XCB_NONE;
    xcb_flush(c_);
  }

  void ReadKeyboardMapping() {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    minKeycode_ = setup->min_keycode;
    auto* r = xcb_get_keyboard_mapping_reply(
        c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1)),
        nullptr);
    if (!r) return;
    perCode_ = r->keysyms_per_keycode;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
    keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(r));
    free(r);
  }

  xcb_keysym_t KeysymOf(xcb_keycode_t code) const {
    const size_t i = static_cast<size_t>(code - minKeycode_) * static_cast<size_t>(perCode_);
    return perCode_ > 0 && code >= minKeycode_ && i < keysyms_.size() ? keysyms_[i] : 0;
  }

  void Key(xcb_keysym_t sym, bool shift, int x, int y) {
    const TAimKeyAction a = AimKeyAction(AimKeyOfKeysym(sym), shift);
    if (a.Cancel) return Finish(TScreenPickResult::spCancelled);
    if (a.Pick) return PickAt(x, y);
    if (!a.Moves()) return;
    TPoint p;
    GetCursorPos(&p);
    SetCursorPos(p.X + a.Dx, p.Y + a.Dy);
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
      QTimer::singleShot(100, [this, x, y] { Take(x, y); });
      return;
    }
    Take(x, y);
  }

  void Take(int x, int y) {
    const DWORD sample = GetPixelMean(dc_, x, y, options_.Average, options_.ColourSpace, &outcome_.OutOfGamut);
    outcome_.Color = ColorToRGB(static_cast<TColor>(sample));  // unreadable: black, as the channels take it
    Finish(TScreenPickResult::spPicked);
  }

  void Finish(TScreenPickResult result) {
    outcome_.Result = result;
    done_ = true;
    Release();
    if (magnifier_) magnifier_->Hide();
    loop_.quit();
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
  TScreenPickOptions options_;
  TScreenPickOutcome outcome_;
  xcb_cursor_t cursor_ = XCB_NONE;
  bool pointer_ = false, keyboard_ = false, done_ = false;
  std::vector<xcb_keysym_t> keysyms_;
  int perCode_ = 0;
  xcb_keycode_t minKeycode_ = 8;
  TMagnifier* magnifier_ = nullptr;
  HDC dc_ = nullptr;
  QEventLoop loop_;
};

}  // namespace

TScreenPickOutcome PickFromX11Screen(const TScreenPickOptions& Options) {
  xcb_connection_t* c = ToolkitX11Connection();
  if (!c) return {TScreenPickResult::spUnavailable, clBlack, "no X11 display to pick from"};
  ShutConnectionOnCrash(xcb_get_file_descriptor(c));
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const PickClaim claim(c, screen->root);
  if (claim.TakenElsewhere())
    return {TScreenPickResult::spUnavailable, clBlack,
            "another program is picking: " + Program().Name + " --pick is already aiming on this display"};
  Pick pick(c, screen->root, Options);
  return pick.Run();
}
