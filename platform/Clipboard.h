// The system clipboard, holding one text at a time.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "ClipboardBackend.h"
#include "Types.h"

class EClipboardException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TClipboard {
 public:
  // Raises EClipboardException when the clipboard cannot be opened.
  void Open();
  // Empties the clipboard and puts the text on it as Unicode text, the only
  // format stored; raises EClipboardException when that is refused.
  void SetAsText(const String& text);
  String AsText();
  // Closes what Open opened; never raises.
  void Close();
  bool IsOpen() const { return openCount_ > 0; }

 private:
  int openCount_ = 0;
};

TClipboard* Clipboard();
// Installs a backend; null goes back to the desktop's clipboard. Returns the previous one.
std::unique_ptr<IClipboardBackend> SetClipboardBackend(std::unique_ptr<IClipboardBackend> backend);

// A program's clipboard text on X11 lives in the program. At exit, hand what
// this program put there to the clipboard manager when one runs and takes it
// within a bound of our own, and otherwise to a small keeper process that
// serves it until another program takes the clipboard; the primary selection
// is let go. On a Wayland session, natively or through XWayland, wl-copy
// takes it over instead. Never waits long for any. False when there was a
// text to hand on and nothing took it (one line on standard error says so).
bool KeepClipboardAfterExit();

// Starts the keeper program at `keeperPath`, detached, hands it the text
// through a pipe and waits at most three seconds until it owns the clipboard.
// False, with one line on standard error, when it cannot be run or never
// takes the clipboard; this process goes on either way.
bool HandTextToKeeper(const std::string& keeperPath, const std::string& utf8);
