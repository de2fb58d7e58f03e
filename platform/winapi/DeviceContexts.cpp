// Device contexts over the desktop, whose pixels come from the screen reader,
// and the screen reader in use.
#include <algorithm>
#include <memory>
#include <vector>

#include "DeviceContext_p.h"
#include "Window_p.h"
#include "DeviceContexts_p.h"
#include "X11Screen_p.h"

namespace {
// The desktop has no surface to draw on; its pixels come from the screen reader.
struct TDesktopDC : TDeviceContext {
  QImage* Surface() override { return nullptr; }
  DWORD ReadPixel(int x, int y) override { return CurrentScreenReader().Pixel(x, y); }
  void ReadBlock(int x, int y, int w, int h, DWORD* out) override { CurrentScreenReader().Block(x, y, w, h, out); }
  IColorConversion* ColorConversion(int x, int y) override { return CurrentScreenReader().ColorConversion(x, y); }
};

std::vector<std::unique_ptr<TDeviceContext>>& Held() {
  static std::vector<std::unique_ptr<TDeviceContext>> held;
  return held;
}

// Answers for a platform without a screen to read.
struct NoScreen : IScreenReader {
  DWORD Pixel(int, int) override { return CLR_INVALID; }
};

std::unique_ptr<IScreenReader>& Reader() {
  static std::unique_ptr<IScreenReader> reader;
  return reader;
}
}  // namespace

IScreenReader& CurrentScreenReader() {
  auto& r = Reader();
  if (!r) {
    r = MakeX11ScreenReader();
    if (!r) r = std::make_unique<NoScreen>();
  }
  return *r;
}

std::unique_ptr<IScreenReader> SetScreenReader(std::unique_ptr<IScreenReader> reader) {
  std::unique_ptr<IScreenReader> previous = std::move(Reader());
  Reader() = std::move(reader);
  return previous;
}

HWND GetDesktopWindow() {
  static TWindowHandle desktop;
  return &desktop;
}

HDC GetWindowDC(HWND wnd) {
  if (wnd != GetDesktopWindow()) return nullptr;
  Held().push_back(std::make_unique<TDesktopDC>());
  return Held().back().get();
}

int ReleaseDC(HWND, HDC dc) {
  auto& held = Held();
  auto it = std::find_if(held.begin(), held.end(), [dc](const auto& p) { return p.get() == dc; });
  if (it == held.end()) return 0;
  held.erase(it);
  return 1;
}

int HeldDeviceContexts() { return static_cast<int>(Held().size()); }

DWORD GetPixel(HDC dc, int x, int y) { return dc ? dc->ReadPixel(x, y) : CLR_INVALID; }
