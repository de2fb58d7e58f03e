// Layer-internal: a pick's hold on the X server in plain xcb, so that
// `velmora --pick` can take it before the toolkit starts (X11PickGrab.h):
// a connection of its own, the claim that one pick aims at a time, the
// eyedropper cursor, the pointer's and the keyboard's grabs, and the
// server's keyboard mapping. The events the grabs bring come on this
// connection, kept in order by the server and xcb until the pick reads them.
#pragma once

#include <signal.h>
#include <xcb/xcb.h>

#include <string>
#include <vector>

#include "CursorPicture.h"

class TX11PickGrab {
 public:
  // Connects to Display (empty: $DISPLAY), claims the pick and takes the
  // grabs with Cursor drawn at Scale (none: the desktop's cursor), trying
  // the grabs again for a while when another client holds them. With
  // HoldSignals, SIGINT, SIGTERM and SIGHUP are held from before the grabs
  // until LetSignalsIn, so one that comes before the pick can answer it is
  // not lost and does not leave the grabs to the process's death.
  TX11PickGrab(const std::string& Display, const TCursorPicture* Cursor, double Scale, bool HoldSignals);
  ~TX11PickGrab();
  TX11PickGrab(const TX11PickGrab&) = delete;
  TX11PickGrab& operator=(const TX11PickGrab&) = delete;

  // Whether the connection opened: without it there is nothing to pick from.
  bool Connected() const { return c_ != nullptr; }
  // Whether the pointer and the keyboard are held for the pick.
  bool Held() const { return pointer_ && keyboard_; }
  // Why they are not, one line; empty while they are.
  const std::string& Problem() const { return problem_; }

  xcb_connection_t* Connection() const { return c_; }
  xcb_window_t Root() const { return root_; }
  int RootWidth() const { return width_; }
  int RootHeight() const { return height_; }
  double CursorScale() const { return scale_; }
  // The events the pointer's grab asks for, as xcb_change_active_pointer_grab needs them.
  static constexpr uint16_t kPointerEvents =
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

  // The grab's cursor drawn again at Scale, for a screen whose ratio the
  // toolkit has learnt since.
  void RedrawCursor(const TCursorPicture& Cursor, double Scale);
  // The first keysym of a key code, by the server's keyboard mapping.
  xcb_keysym_t KeysymOf(xcb_keycode_t Code) const;
  // Lets the held termination signals in, to the handler the pick has put
  // in place meanwhile (else the one from before): one that came while they
  // were held is delivered now.
  void LetSignalsIn();
  // Gives the grabs back at once; the claim stays until the grab is destroyed.
  void Release();

 private:
  bool Claim();
  void HoldTerminationSignals();
  void Grab();
  void ReadKeyboardMapping(xcb_get_keyboard_mapping_cookie_t cookie);

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  int width_ = 0, height_ = 0;
  xcb_window_t claim_ = XCB_NONE;
  xcb_cursor_t cursor_ = XCB_NONE;
  double scale_ = 1.0;
  bool pointer_ = false, keyboard_ = false, signalsHeld_ = false;
  volatile sig_atomic_t heldSignal_ = 0;  // a termination signal that came while held
  void (*holder_)(int) = nullptr;         // the handler that holds them, as this copy of the code has it
  struct sigaction before_[3] {};         // SIGINT's, SIGTERM's and SIGHUP's handlers before
  std::string problem_;
  std::vector<xcb_keysym_t> keysyms_;
  int perCode_ = 0;
  xcb_keycode_t minKeycode_ = 8;
};

// From here until the connection behind fd is closed, a crash signal shuts
// it at once, so the server drops the grabs even while a core dump is
// written; -1 stops that.
void ShutConnectionOnCrash(int fd);
