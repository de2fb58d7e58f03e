// Screen pixels on X11: one GetImage request of a single pixel of the root
// window each on the toolkit's own connection, or of a whole block at once on
// a connection of the reader's own.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "X11Screen_p.h"
#include "X11Profiles_p.h"
#include "XScreens_p.h"

// Last: Xlib's macros would clash with the toolkit's headers. Only its
// display's name is taken (a macro), nothing is linked.
#include <X11/Xlib.h>

namespace {

int ShiftOf(uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1u)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Scales a channel of `bits` bits to 8 bits.
uint32_t To8(uint32_t v, uint32_t mask) {
  const int shift = ShiftOf(mask);
  const uint32_t m = mask >> shift;
  if (m == 0) return 0;
  return ((v & mask) >> shift) * 255u / m;
}

class X11ScreenReader : public IScreenReader {
 public:
  X11ScreenReader(xcb_connection_t* c, const xcb_screen_t* screen, const xcb_visualtype_t* visual,
                  int bitsPerPixel, bool msbFirst)
      : c_(c), root_(screen->root), width_(screen->width_in_pixels), height_(screen->height_in_pixels),
        red_(visual->red_mask), green_(visual->green_mask), blue_(visual->blue_mask),
        bytes_(bitsPerPixel / 8), msbFirst_(msbFirst) {}
  ~X11ScreenReader() override {
    if (own_) xcb_disconnect(own_);
  }
  // The display the toolkit is connected to, for the reader's own connection.
  QByteArray displayName;

  DWORD Pixel(int x, int y) override {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    xcb_get_image_cookie_t cookie =
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1, ~0u);
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c_, cookie, &error);
    if (error) std::free(error);
    if (!reply) return CLR_INVALID;
    const DWORD result =
        xcb_get_image_data_length(reply) >= bytes_ ? Decode(xcb_get_image_data(reply)) : CLR_INVALID;
    std::free(reply);
    return result;
  }

  void Block(int x, int y, int width, int height, DWORD* out) override {
    if (width <= 0 || height <= 0) return;
    std::fill(out, out + static_cast<size_t>(width) * static_cast<size_t>(height), CLR_INVALID);
    // The server refuses a request that reaches past the root window, so
    // only the part on the screen is asked for.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + width, width_), bottom = std::min(y + height, height_);
    if (left >= right || top >= bottom) return;
    const int w = right - left, h = bottom - top;
    xcb_window_t root = root_;
    xcb_connection_t* c = BlockConnection(root);
    xcb_get_image_cookie_t cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<int16_t>(left),
                                                  static_cast<int16_t>(top), static_cast<uint16_t>(w),
                                                  static_cast<uint16_t>(h), ~0u);
    xcb_generic_error_t* error = nullptr;
    xcb_get_image_reply_t* reply = xcb_get_image_reply(c, cookie, &error);
    if (error) std::free(error);
    if (!reply) return;
    const uint8_t* data = xcb_get_image_data(reply);
    // Rows are padded to the server's scan-line unit.
    const int stride = xcb_get_image_data_length(reply) / h;
    if (stride >= w * bytes_) {
      for (int j = 0; j < h; ++j) {
        const uint8_t* row = data + static_cast<ptrdiff_t>(j) * stride;
        DWORD* to = out + static_cast<ptrdiff_t>(top - y + j) * width + (left - x);
        for (int i = 0; i < w; ++i) to[i] = Decode(row + i * bytes_);
      }
    }
    std::free(reply);
  }

  // The display's profile there (X11Profiles_p.h), read when first asked for.
  IColorConversion* ColorConversion(int x, int y) override {
    X11Profiles* profiles = X11Profiles::Get();
    return profiles ? profiles->ConversionAt(x, y) : nullptr;
  }

 private:
  // A thread of the toolkit reads the events of its connection, so a reply
  // waited for there comes through two thread switches: on a busy machine a
  // magnifier tick took up to three times a raw read of its block. Blocks go
  // through a connection of the reader's own to the same display, opened at
  // the first one; the toolkit's serves when that cannot be opened.
  xcb_connection_t* BlockConnection(xcb_window_t& root) {
    if (!ownTried_) {
      ownTried_ = true;
      int screenNumber = 0;
      xcb_connection_t* own = xcb_connect(displayName.isEmpty() ? nullptr : displayName.constData(), &screenNumber);
      if (const xcb_screen_t* screen = ScreenOf(own, screenNumber)) {
        own_ = own;
        ownRoot_ = screen->root;
      } else {
        xcb_disconnect(own);
      }
    }
    if (!own_) return c_;
    root = ownRoot_;
    return own_;
  }

  DWORD Decode(const uint8_t* p) const {
    uint32_t v = 0;
    for (int i = 0; i < bytes_; ++i) v = (v << 8) | p[msbFirst_ ? i : bytes_ - 1 - i];
    return static_cast<DWORD>(RGB(static_cast<int>(To8(v, red_)), static_cast<int>(To8(v, green_)),
                                  static_cast<int>(To8(v, blue_))));
  }

  xcb_connection_t* c_;
  xcb_window_t root_;
  int width_, height_;
  uint32_t red_, green_, blue_;
  int bytes_;
  bool msbFirst_;
  xcb_connection_t* own_ = nullptr;
  xcb_window_t ownRoot_ = 0;
  bool ownTried_ = false;
};

}  // namespace

xcb_connection_t* ToolkitX11Connection() {
  if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

std::string ToolkitX11DisplayName() {
  if (!ToolkitX11Connection()) return {};
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 ? x11->display() : nullptr;
  return display ? std::string(DisplayString(display)) : std::string();
}

namespace {
// The first screen of the toolkit's X connection, or null without one.
const xcb_screen_t* ToolkitX11Screen(xcb_connection_t** connection) {
  xcb_connection_t* c = ToolkitX11Connection();
  if (connection) *connection = c;
  return ScreenOf(c, 0);
}
}  // namespace

std::unique_ptr<IScreenReader> MakeX11ScreenReader() {
  xcb_connection_t* c = nullptr;
  const xcb_screen_t* screen = ToolkitX11Screen(&c);
  if (!screen) return nullptr;
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_visualtype_t* visual = nullptr;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem && !visual; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == screen->root_visual) {
        visual = v.data;
        break;
      }
  int bpp = 0;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
    if (f.data->depth == screen->root_depth) bpp = f.data->bits_per_pixel;
  if (!visual || (bpp != 16 && bpp != 24 && bpp != 32)) return nullptr;
  auto reader =
      std::make_unique<X11ScreenReader>(c, screen, visual, bpp, setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (Display* display = x11 ? x11->display() : nullptr) reader->displayName = QByteArray(DisplayString(display));
  return reader;
}

bool QueryPointerOnX11(QPoint& physical) {
  xcb_connection_t* c = nullptr;
  const xcb_screen_t* screen = ToolkitX11Screen(&c);
  if (!screen) return false;
  xcb_query_pointer_reply_t* r = xcb_query_pointer_reply(c, xcb_query_pointer(c, screen->root), nullptr);
  if (!r) return false;
  physical = QPoint(r->root_x, r->root_y);
  std::free(r);
  return true;
}

bool WarpPointerOnX11(QPoint physical) {
  xcb_connection_t* c = nullptr;
  const xcb_screen_t* screen = ToolkitX11Screen(&c);
  if (!screen) return false;
  const auto clamp16 = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
  xcb_warp_pointer(c, XCB_NONE, screen->root, 0, 0, 0, 0, clamp16(physical.x()), clamp16(physical.y()));
  xcb_flush(c);
  return true;
}

bool X11RootSize(QSize& size) {
  const xcb_screen_t* screen = ToolkitX11Screen(nullptr);
  if (!screen) return false;
  size = QSize(screen->width_in_pixels, screen->height_in_pixels);
  return true;
}
