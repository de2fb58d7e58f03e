// Where the clipboard's text goes: the one interface its backends implement.
#pragma once

#include "Types.h"

// Where the text goes. The layer's own backend is the desktop's clipboard;
// tests can put one of their own in its place.
class IClipboardBackend {
 public:
  virtual ~IClipboardBackend() = default;
  virtual bool Open() = 0;
  // Replaces everything on the clipboard with the text; false when refused.
  virtual bool SetText(const String& text) = 0;
  virtual String Text() = 0;
  virtual void Close() = 0;
};
