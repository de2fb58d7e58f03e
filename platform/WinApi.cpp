#include "WinApi.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "DeviceContext_p.h"
#include "Window_p.h"

namespace {
// The desktop has no surface of its own to draw on; its pixels are read from the screen.
struct TDesktopDC : TDeviceContext {
  QImage* Surface() override { return nullptr; }
};

std::vector<std::unique_ptr<TDeviceContext>>& Held() {
  static std::vector<std::unique_ptr<TDeviceContext>> held;
  return held;
}
}  // namespace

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
