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
