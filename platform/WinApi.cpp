#include "WinApi.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMouseEvent>
#include <QApplication>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "DeviceContext_p.h"
#include "Window_p.h"
#include "WinApi_p.h"

// ---- device contexts -------------------------------------------------------------

namespace {
// The desktop has no surface to draw on; its pixels come from the screen reader.
struct TDesktopDC : TDeviceContext {
  QImage* Surface() override { return nullptr; }
  DWORD ReadPixel(int x, int y) override { return CurrentScreenReader().Pixel(x, y); }
  void ReadBlock(int x, int y, int w, int h, DWORD* out) override { CurrentScreenReader().Block(x, y, w, h, out); }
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

// ---- pointer and capture -----------------------------------------------------------

namespace {
HWND& Captured() {
  static HWND captured = nullptr;
  return captured;
}

// While the mouse is captured every pointer event comes to this program, so
// the pointer's position is known without asking the display server (a round
// trip each time, which would double the cost of an eyedropper sample). The
// events carry the exact device-independent position, which maps back to the
// physical pixel the server reported.
class PointerTracker : public QObject {
 public:
  QPoint physical;
  bool eventFilter(QObject* o, QEvent* e) override {
    switch (e->type()) {
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
        physical = NativeFromLogical(static_cast<QMouseEvent*>(e)->globalPosition());
        break;
      default:
        break;
    }
    return QObject::eventFilter(o, e);
  }
};
PointerTracker& Tracker() {
  static PointerTracker* tracker = new PointerTracker;  // lives as long as the process
  return *tracker;
}
// The pointer asked of the display server, or (without an X11 server) the
// toolkit's whole-pixel position mapped to physical pixels.
QPoint AskPointer() {
  QPoint p;
  if (QueryPointerOnX11(p)) return p;
  return NativeFromLogical(QPointF(QCursor::pos()));
}
void TrackPointer(bool on) {
  if (!qApp) return;
  if (on) {
    Tracker().physical = AskPointer();
    qApp->installEventFilter(&Tracker());
  } else {
    qApp->removeEventFilter(&Tracker());
  }
}
std::vector<std::function<void()>>& CaptureLossListeners() {
  static std::vector<std::function<void()>> listeners;
  return listeners;
}
void CaptureLost() {
  auto listeners = std::move(CaptureLossListeners());
  CaptureLossListeners().clear();
  for (auto& l : listeners) l();
}
}  // namespace

BOOL GetCursorPos(TPoint* pt) {
  if (!pt) return 0;
  const QPoint p = Captured() ? Tracker().physical : AskPointer();
  *pt = Point(p.x(), p.y());
  return 1;
}

BOOL SetCursorPos(int X, int Y) {
  if (!WarpPointerOnX11(QPoint(X, Y))) QCursor::setPos(LogicalFromNative(QPoint(X, Y)).toPoint());
  // The server's report of the move comes later; the next tick must not wait
  // for it. Asking is one round trip, and answers where the server put the
  // pointer, kept on the screen.
  if (Captured()) Tracker().physical = AskPointer();
  return 1;
}

void OnCaptureLost(std::function<void()> listener) { CaptureLossListeners().push_back(std::move(listener)); }

HWND SetCapture(HWND wnd) {
  HWND previous = Captured();
  if (previous && previous != wnd) {
    if (previous->widget) previous->widget->releaseMouse();
    CaptureLost();
  }
  if (!previous && wnd) TrackPointer(true);
  if (previous && !wnd) TrackPointer(false);
  Captured() = wnd;
  if (wnd && wnd->widget) wnd->widget->grabMouse();
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = Captured();
  if (!previous) return 1;
  Captured() = nullptr;
  TrackPointer(false);
  if (previous->widget) previous->widget->releaseMouse();
  CaptureLost();
  return 1;
}

HWND GetCapture() { return Captured(); }

// ---- cursors ---------------------------------------------------------------------------

const HINSTANCE HInstance = &HInstance;

namespace {
constexpr HCURSOR kFirstHandle = 0x10000;  // handles below are never cursors

struct CursorTable {
  std::map<HCURSOR, QCursor> cursors;
  HCURSOR next = kFirstHandle;
  HCURSOR shown = 0;
};
CursorTable& Cursors() {
  static CursorTable table;
  return table;
}

// A cursor resource: a line "hotspot X Y", then one text row per pixel row:
// '#' black, 'o' white, '.' transparent.
bool ParseCursorImage(const QByteArray& text, QImage& img, QPoint& hotSpot) {
  const QList<QByteArray> lines = text.split('\n');
  int hx = 0, hy = 0, width = 0;
  std::vector<QByteArray> rows;
  for (const QByteArray& raw : lines) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty()) continue;
    if (line.startsWith("hotspot")) {
      const QList<QByteArray> parts = line.split(' ');
      if (parts.size() != 3) return false;
      hx = parts[1].toInt();
      hy = parts[2].toInt();
      continue;
    }
    if (width == 0) width = static_cast<int>(line.size());
    if (line.size() != width) return false;
    rows.push_back(line);
  }
  if (rows.empty()) return false;
  img = QImage(width, static_cast<int>(rows.size()), QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < width; ++x) {
      const char c = rows[static_cast<size_t>(y)][x];
      img.setPixel(x, y, c == '#' ? 0xFF000000u : c == 'o' ? 0xFFFFFFFFu : 0x00000000u);
    }
  // On a scaled screen the picture is drawn at the screen's ratio, every
  // pixel a block of pixels with nothing smoothed; the hot spot stays on the
  // same pixel of the picture.
  const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
  if (scale != 1.0) {
    const QSize size(static_cast<int>(std::lround(img.width() * scale)), static_cast<int>(std::lround(img.height() * scale)));
    img = img.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    img.setDevicePixelRatio(scale);
    // The toolkit takes the hot spot in the picture's own pixels: the middle
    // of the hot pixel's block.
    hx = static_cast<int>(std::floor((hx + 0.5) * scale));
    hy = static_cast<int>(std::floor((hy + 0.5) * scale));
  }
  hotSpot = QPoint(hx, hy);
  return true;
}
}  // namespace

HCURSOR RegisterCursor(const QCursor& c) {
  CursorTable& t = Cursors();
  const HCURSOR h = t.next++;
  t.cursors.emplace(h, c);
  return h;
}

const QCursor* CursorOf(HCURSOR h) {
  auto& map = Cursors().cursors;
  auto it = map.find(h);
  return it == map.end() ? nullptr : &it->second;
}

bool IsCursorHandle(HCURSOR cursor) { return CursorOf(cursor) != nullptr; }

bool LoadCursorImage(const char16_t* name, QImage& image, QPoint& hotSpot) {
  QFile f(QStringLiteral(":/cursors/%1.cur.txt").arg(QString::fromUtf16(name).toLower()));
  return f.open(QIODevice::ReadOnly) && ParseCursorImage(f.readAll(), image, hotSpot);
}

HCURSOR LoadCursorW(HINSTANCE instance, const char16_t* name) {
  if (instance != HInstance || !name) return 0;
  QImage img;
  QPoint hot;
  if (!LoadCursorImage(name, img, hot)) return 0;
  return RegisterCursor(QCursor(QPixmap::fromImage(img), hot.x(), hot.y()));
}

BOOL DestroyCursor(HCURSOR cursor) {
  CursorTable& t = Cursors();
  if (t.shown == cursor) t.shown = 0;
  return t.cursors.erase(cursor) ? 1 : 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
  CursorTable& t = Cursors();
  const HCURSOR previous = t.shown;
  const QCursor* c = CursorOf(cursor);
  if (!c) return previous;  // not a cursor: what shows stays
  if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(*c);
  else QGuiApplication::setOverrideCursor(*c);
  t.shown = cursor;
  return previous;
}

void RestoreWindowCursors() {
  while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  Cursors().shown = 0;
}
