#include "X11PickGrab_p.h"

#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "Program.h"
#include "Session.h"
#include "X11PickGrab.h"
#include "XAtoms_p.h"

namespace {

// A key binding's own grab (the desktop's, for the key that started us) can
// still be held for a moment after the key press: the grabs are tried again
// for this long before the pick gives up. Another pick of ours is told apart
// by its claim and refused at once instead: waiting for its grab would only
// take the click after the one that ends it.
constexpr auto kGrabPatience = std::chrono::milliseconds(1000);

// ---- the connection shut on a crash ----------------------------------------------------

volatile sig_atomic_t crashFd = -1;

void OnCrash(int sig) {
  // shutdown is async-signal-safe; the server sees the connection close and
  // drops the grabs even while a core dump is still being written.
  if (crashFd >= 0) shutdown(crashFd, SHUT_RDWR);
  signal(sig, SIG_DFL);
  raise(sig);
}

// ---- termination signals held for the pick --------------------------------------------

// The termination signals a grab taken before the toolkit holds back, and
// where the one that came is kept: in the grab itself, which whoever goes on
// with the pick reads.
constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t* heldInto = nullptr;

void HoldSignal(int sig) {
  if (heldInto) *heldInto = sig;
}

// ---- the eyedropper cursor as an X cursor ----------------------------------------------

// A core cursor of two colours from the picture: its black pixels in black,
// its white ones in white, the rest transparent.
xcb_cursor_t MakeCursor(xcb_connection_t* c, xcb_window_t root, const TCursorPicture& picture) {
  const int w = picture.Width, h = picture.Height;
  if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return XCB_NONE;
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int pad = setup->bitmap_format_scanline_pad;
  const int stride = ((w + pad - 1) / pad) * pad / 8;
  const bool lsbFirst = setup->bitmap_format_bit_order == XCB_IMAGE_ORDER_LSB_FIRST;
  std::vector<uint8_t> source(static_cast<size_t>(stride * h)), mask(source.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const char p = picture.At(x, y);
      if (p != '#' && p != 'o') continue;
      const uint8_t bit = static_cast<uint8_t>(lsbFirst ? 1u << (x % 8) : 0x80u >> (x % 8));
      mask[static_cast<size_t>(y * stride + x / 8)] |= bit;
      if (p == '#') source[static_cast<size_t>(y * stride + x / 8)] |= bit;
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
  xcb_create_cursor(c, cursor, src, msk, 0, 0, 0, 0xFFFF, 0xFFFF, 0xFFFF, static_cast<uint16_t>(picture.HotX),
                    static_cast<uint16_t>(picture.HotY));
  xcb_free_pixmap(c, src);
  xcb_free_pixmap(c, msk);
  return cursor;
}

// Whether the toolkit, started with these options, will run on X11: the
// first platform it tries is its X11 one. On a Wayland session the pick
// takes the Wayland road even where the toolkit would run through XWayland.
bool ToolkitWillRunOnX11(const std::string& platform) {
  if (WaylandSession()) return false;
  std::string names = platform;
  if (names.empty())
    if (const char* v = std::getenv("QT_QPA_PLATFORM")) names = v;
  const std::string_view first = std::string_view(names).substr(0, names.find(';'));
  return names.empty() || first.substr(0, first.find(':')) == "xcb";
}

}  // namespace

void ShutConnectionOnCrash(int fd) {
  crashFd = fd;
  if (fd < 0) return;
  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (int s : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) sigaction(s, &action, nullptr);
}

// ---- the grab ------------------------------------------------------------------------------

TX11PickGrab::TX11PickGrab(const std::string& Display, const TCursorPicture* Cursor, double Scale, bool HoldSignals)
    : scale_(Scale) {
  xcb_connection_t* c = xcb_connect(Display.empty() ? nullptr : Display.c_str(), nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    problem_ = "no X11 display to pick from";
    return;
  }
  c_ = c;
  ShutConnectionOnCrash(xcb_get_file_descriptor(c));
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  root_ = screen->root;
  width_ = screen->width_in_pixels;
  height_ = screen->height_in_pixels;
  if (!Claim()) {
    problem_ = "another program is picking: " + Program().Name + " --pick is already aiming on this display";
    return;
  }
  if (Cursor) cursor_ = MakeCursor(c, root_, Cursor->Scaled(Scale));
  // Asked with the grabs and read after them, so it costs the grab no wait.
  const xcb_setup_t* setup = xcb_get_setup(c);
  const auto mapping = xcb_get_keyboard_mapping(
      c, setup->min_keycode, static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1));
  if (HoldSignals) HoldTerminationSignals();
  Grab();
  ReadKeyboardMapping(mapping);
  if (!Held()) {
    Release();
    LetSignalsIn();
    problem_ = "the pointer and the keyboard could not be taken for the pick (another program holds them)";
  }
}

TX11PickGrab::~TX11PickGrab() {
  if (!c_) return;
  Release();
  LetSignalsIn();
  // The server lets the claim go with its window.
  if (claim_ != XCB_NONE) xcb_destroy_window(c_, claim_);
  ShutConnectionOnCrash(-1);
  xcb_disconnect(c_);
}

// While a pick aims, a selection named after the program is owned by a
// window of its own; the server lets it go with the window, or with the
// connection when the process dies. False when another pick holds it.
bool TX11PickGrab::Claim() {
  std::string name = Program().Name;
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  const xcb_atom_t selection = InternAtom(c_, ("_" + name + "_PICK").c_str());
  if (selection == XCB_ATOM_NONE) return true;
  auto* r = xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, selection), nullptr);
  const bool taken = r && r->owner != XCB_NONE;
  std::free(r);
  if (taken) return false;
  claim_ = xcb_generate_id(c_);
  xcb_create_window(c_, XCB_COPY_FROM_PARENT, claim_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  xcb_set_selection_owner(c_, claim_, selection, XCB_CURRENT_TIME);
  return true;
}

void TX11PickGrab::Grab() {
  const auto until = std::chrono::steady_clock::now() + kGrabPatience;
  for (;;) {
    // Both asked at once: one round trip.
    xcb_grab_pointer_cookie_t p{};
    xcb_grab_keyboard_cookie_t k{};
    if (!pointer_)
      p = xcb_grab_pointer(c_, 0, root_, kPointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor_,
                           XCB_CURRENT_TIME);
    if (!keyboard_) k = xcb_grab_keyboard(c_, 0, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    if (!pointer_) {
      auto* r = xcb_grab_pointer_reply(c_, p, nullptr);
      pointer_ = r && r->status == XCB_GRAB_STATUS_SUCCESS;
      std::free(r);
    }
    if (!keyboard_) {
      auto* r = xcb_grab_keyboard_reply(c_, k, nullptr);
      keyboard_ = r && r->status == XCB_GRAB_STATUS_SUCCESS;
      std::free(r);
    }
    if (Held() || xcb_connection_has_error(c_) || std::chrono::steady_clock::now() >= until) return;
    poll(nullptr, 0, 10);
  }
}

void TX11PickGrab::ReadKeyboardMapping(xcb_get_keyboard_mapping_cookie_t cookie) {
  auto* r = xcb_get_keyboard_mapping_reply(c_, cookie, nullptr);
  if (!r) return;
  minKeycode_ = xcb_get_setup(c_)->min_keycode;
  perCode_ = r->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
  keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(r));
  std::free(r);
}

xcb_keysym_t TX11PickGrab::KeysymOf(xcb_keycode_t Code) const {
  const size_t i = static_cast<size_t>(Code - minKeycode_) * static_cast<size_t>(perCode_);
  return perCode_ > 0 && Code >= minKeycode_ && i < keysyms_.size() ? keysyms_[i] : 0;
}

void TX11PickGrab::RedrawCursor(const TCursorPicture& Cursor, double Scale) {
  if (!c_ || Scale == scale_) return;
  const xcb_cursor_t cursor = MakeCursor(c_, root_, Cursor.Scaled(Scale));
  if (cursor == XCB_NONE) return;
  if (pointer_) xcb_change_active_pointer_grab(c_, cursor, XCB_CURRENT_TIME, kPointerEvents);
  if (cursor_ != XCB_NONE) xcb_free_cursor(c_, cursor_);
  cursor_ = cursor;
  scale_ = Scale;
  xcb_flush(c_);
}

// Caught rather than blocked: a mask would pass to every program started
// meanwhile (the session bus the toolkit's start may launch, say), and a
// handler goes back to the default in a program the process runs.
void TX11PickGrab::HoldTerminationSignals() {
  heldInto = &heldSignal_;
  holder_ = HoldSignal;
  struct sigaction action {};
  action.sa_handler = HoldSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kTerminationSignals); ++i)
    sigaction(kTerminationSignals[i], &action, &before_[i]);
  signalsHeld_ = true;
}

void TX11PickGrab::LetSignalsIn() {
  if (!signalsHeld_) return;
  signalsHeld_ = false;
  // The handler before the grab's comes back, unless the pick has put one
  // of its own in its place; the signal that came meanwhile goes to it now.
  for (size_t i = 0; i < std::size(kTerminationSignals); ++i) {
    struct sigaction now {};
    sigaction(kTerminationSignals[i], nullptr, &now);
    if (now.sa_handler == holder_) sigaction(kTerminationSignals[i], &before_[i], nullptr);
  }
  if (const int sig = heldSignal_) {
    heldSignal_ = 0;
    raise(sig);
  }
}

void TX11PickGrab::Release() {
  if (!c_) return;
  if (pointer_) xcb_ungrab_pointer(c_, XCB_CURRENT_TIME);
  if (keyboard_) xcb_ungrab_keyboard(c_, XCB_CURRENT_TIME);
  pointer_ = keyboard_ = false;
  if (cursor_ != XCB_NONE) xcb_free_cursor(c_, cursor_);
  cursor_ = XCB_NONE;
  xcb_flush(c_);
}

// ---- before the toolkit --------------------------------------------------------------------

TX11PickGrab* GrabBeforeToolkit(const char16_t* Cursor, const std::string& Platform, const std::string& Display) {
  if (!ToolkitWillRunOnX11(Platform)) return nullptr;
  TCursorPicture picture;
  const bool cursor = LoadCursorPicture(Cursor, picture);
  // The screen's ratio is the toolkit's to know: the cursor is drawn at 1
  // now, and again once the toolkit is up where the ratio differs.
  auto* grab = new TX11PickGrab(Display, cursor ? &picture : nullptr, 1.0, true);
  if (grab->Connected()) return grab;
  delete grab;
  return nullptr;
}

void DropGrab(TX11PickGrab* Grab) { delete Grab; }
