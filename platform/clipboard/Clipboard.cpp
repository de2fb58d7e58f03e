/*
 * Nested opens are counted, so only the outermost Open and Close reach the one backend behind the
 * clipboard.
 */
#include "Clipboard.h"

#include "DesktopClipboard_p.h"

namespace {

std::unique_ptr<IClipboardBackend>& Backend() {
  static std::unique_ptr<IClipboardBackend> backend;
  // Made on first use, and again after a null backend was set.
  if (!backend) backend = MakeDesktopClipboard();
  return backend;
}

}  // namespace

std::unique_ptr<IClipboardBackend> SetClipboardBackend(std::unique_ptr<IClipboardBackend> backend) {
  std::unique_ptr<IClipboardBackend> previous = std::move(Backend());
  Backend() = std::move(backend);
  return previous;
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

void TClipboard::Open() {
  // A failed open throws before the count rises, so it needs no Close.
  if (openCount_ == 0 && !Backend()->Open()) throw EClipboardException("Cannot open clipboard");
  ++openCount_;
}

void TClipboard::SetAsText(const String& text) {
  Open();
  const bool stored = Backend()->SetText(text);
  // Closed before the throw, so a refusal leaves the count balanced.
  Close();
  if (!stored) throw EClipboardException("The clipboard refused the text");
}

String TClipboard::AsText() {
  Open();
  String text = Backend()->Text();
  Close();
  return text;
}

void TClipboard::Close() {
  if (openCount_ == 0) return;
  if (--openCount_ == 0) Backend()->Close();
}
