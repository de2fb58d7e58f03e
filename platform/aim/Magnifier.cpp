/*
 * Feeds the aiming model from a live screen read through a device context and shows the result in
 * a small Qt window beside the pointer. On a tick, TMagnifier::Sample hands the context to the
 * reader the aim holds, lets the aim read, and passes its block, sample and text to
 * MagnifierWindow::Present. Present places the window first, since the scale comes from the screen
 * under the hot spot, and renders a new face only when the picture or the scale changed. Text and
 * OutOfGamut speak of the latest read, so they belong after a Sample.
 */
#include "Magnifier.h"

#include <QFont>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "DeviceContext_p.h"
#include "Graphics.h"
#include "Magnifier_p.h"
#include "Program.h"
#include "DeviceContexts.h"
#include "PointerCapture.h"
#include "ScreenMapping_p.h"

// ---- the screen as a context reads it -----------------------------------------------------

namespace {

// The live drag hands in a new device context at each tick.
class ContextScreen : public IScreenReader {
 public:
  // Borrowed, not owned: TMagnifier::Sample sets it before the aim reads, and it stays set
  // afterwards.
  HDC dc = nullptr;
  DWORD Pixel(int x, int y) override { return GetPixel(dc, x, y); }
  void Block(int x, int y, int width, int height, DWORD* out) override {
    // With no context, out keeps whatever the caller put there.
    if (dc) dc->ReadBlock(x, y, width, height, out);
  }
  IColorConversion* ColorConversion(int x, int y) override { return dc ? dc->ColorConversion(x, y) : nullptr; }
};

}  // namespace

DWORD GetPixelMean(HDC dc, int X, int Y, int Size, TColorSpace Space, bool* OutOfGamut) {
  ContextScreen screen;
  screen.dc = dc;
  TPixelBlock view;
  // The false asks for no magnifier square, so only the pixel or the averaged square is read, and
  // the block is dropped.
  return AimSample(&screen, Point(X, Y), Size, false, view, Space, OutOfGamut);
}

// ---- the keys ----------------------------------------------------------------------------

TAimKey AimKeyOf(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Left: return TAimKey::Left;
    case Qt::Key_Right: return TAimKey::Right;
    case Qt::Key_Up: return TAimKey::Up;
    case Qt::Key_Down: return TAimKey::Down;
    case Qt::Key_Return: case Qt::Key_Enter: return TAimKey::Pick;
    case Qt::Key_Escape: return TAimKey::Cancel;
    default: return TAimKey::Other;
  }
}

// Shift changes the length of a step but not whether the key moves, so false will do here.
bool IsNudgeKey(const QKeyEvent& e) { return AimKeyAction(AimKeyOf(e), false).Moves(); }

bool NudgePointer(const QKeyEvent& e) {
  const TAimKeyAction a = AimKeyAction(AimKeyOf(e), (e.modifiers() & Qt::ShiftModifier) != 0);
  if (!a.Moves()) return false;
  TPoint p;
  GetCursorPos(&p);
  // Starts from where the pointer is now, in physical pixels: Shift+Left at (500, 300) moves it to
  // (490, 300).
  SetCursorPos(p.X + a.Dx, p.Y + a.Dy);
  return true;
}

// ---- the window --------------------------------------------------------------------------

namespace {

constexpr QRgb kFrame = 0xFF202020;  // around the blocks and behind the text
constexpr QRgb kText = 0xFFFFFFFF;
constexpr QRgb kSwatchEdge = 0xFFE0E0E0;
constexpr QRgb kOffScreen[2] = {0xFF505050, 0xFF6A6A6A};  // a checker where there is no screen

// A DWORD colour holds red in its low byte and a QRgb holds blue there, so the channels are taken
// apart and put together again: 0x000000FF becomes 0xFFFF0000.
QRgb ToRgb(DWORD c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// An unreadable sample shows as the channels take it: ColorToRGB's black.
DWORD Shown(DWORD sample) { return static_cast<DWORD>(ColorToRGB(static_cast<TColor>(sample))); }

// A frame `width` thick just inside `outer`.
void Ring(QPainter& p, const QRect& outer, int width, QRgb color) {
  const QColor c(color);
  p.fillRect(QRect(outer.left(), outer.top(), outer.width(), width), c);
  // QRect's bottom() and right() are the last pixel inside, hence the + 1: with top 10, height 20
  // and width 2 the lower bar fills rows 28 and 29.
  p.fillRect(QRect(outer.left(), outer.bottom() - width + 1, outer.width(), width), c);
  p.fillRect(QRect(outer.left(), outer.top(), width, outer.height()), c);
  p.fillRect(QRect(outer.right() - width + 1, outer.top(), width, outer.height()), c);
}

}  // namespace

QImage MagnifierFace(const TPixelBlock& block, DWORD sample, const QString& text, double scale) {
  const TMagnifierLayout l = MagnifierLayout(scale);
  QImage face(l.Width, l.Height, QImage::Format_RGB32);
  face.fill(kFrame);
  QPainter p(&face);
  const int half = kMagnifierSpan / 2;
  for (int j = 0; j < kMagnifierSpan; ++j)
    for (int i = 0; i < kMagnifierSpan; ++i) {
      const QRect cell(l.GridLeft + i * l.Block, l.GridTop + j * l.Block, l.Block, l.Block);
      // Cells are addressed from the block's own corner; a block that is empty or too small
      // answers CLR_INVALID and gets the checker.
      const DWORD c = block.At(block.Left + i, block.Top + j);
      if (c != CLR_INVALID) {
        p.fillRect(cell, QColor(ToRgb(c)));
        continue;
      }
      const int q = l.Block / 2;
      // k runs over the four quarters, and the diagonal ones share a colour. The right and lower
      // quarters take what is left of an odd side: a block of 9 splits into 4 and 5.
      for (int k = 0; k < 4; ++k)
        p.fillRect(QRect(cell.left() + (k % 2) * q, cell.top() + (k / 2) * q, k % 2 ? l.Block - q : q,
                         k / 2 ? l.Block - q : q),
                   QColor(kOffScreen[(k + k / 2) % 2]));
    }
  // The centre block framed twice just outside it: first in a colour that
  // contrasts with it, then in the opposite one, so the frame shows against
  // any neighbours.
  const DWORD centre = block.At(block.Left + half, block.Top + half);
  // The weights add up to 1000, so a grey of 128 just counts as light and 127 as dark. An
  // unreadable centre counts as dark and gets the white inner ring.
  const bool light = centre != CLR_INVALID &&
                     299 * GetRValue(centre) + 587 * GetGValue(centre) + 114 * GetBValue(centre) >= 128 * 1000;
  const QRgb inner = light ? 0xFF000000 : 0xFFFFFFFF, outer = light ? 0xFFFFFFFF : 0xFF000000;
  const QRect centreCell(l.GridLeft + half * l.Block, l.GridTop + half * l.Block, l.Block, l.Block);
  // Both rings lie over the neighbouring blocks and leave the centre block whole, so they must be
  // drawn after the grid.
  Ring(p, centreCell.adjusted(-l.Ring, -l.Ring, l.Ring, l.Ring), l.Ring, inner);
  Ring(p, centreCell.adjusted(-2 * l.Ring, -2 * l.Ring, 2 * l.Ring, 2 * l.Ring), l.Ring, outer);
  // Below the blocks: a swatch of the sample and its text.
  const int pad = std::max(1, l.TextHeight / 6);
  const QRect swatch(l.GridLeft + pad, l.TextTop + pad, l.TextHeight - 2 * pad, l.TextHeight - 2 * pad);
  p.fillRect(swatch, QColor(kSwatchEdge));
  p.fillRect(swatch.adjusted(l.Ring, l.Ring, -l.Ring, -l.Ring), QColor(ToRgb(Shown(sample))));
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::Monospace);
  font.setPixelSize(std::max(8, static_cast<int>(std::lround(12 * scale))));
  font.setStyleStrategy(QFont::NoAntialias);
  p.setFont(font);
  p.setPen(QColor(kText));
  p.drawText(QRect(swatch.right() + 1 + 2 * pad, l.TextTop, l.Width - swatch.right() - 1 - 2 * pad, l.TextHeight),
             Qt::AlignVCenter | Qt::AlignLeft, text);
  p.end();
  // Set only once the painting is done: a painter on an image with a ratio would scale the device
  // pixels used above a second time.
  face.setDevicePixelRatio(scale);
  return face;
}

MagnifierWindow::MagnifierWindow()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput) {
  // Never the active window, so the keys stay with the program's window.
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Qt clears nothing behind this window, so paintEvent has to cover all of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  setWindowTitle(QString::fromStdString(Program().MagnifierCaption));
}

// native_ outlives a hide, so a hidden window answers with an empty rectangle, which makes Covers
// false.
QRect MagnifierWindow::NativeRect() const { return isVisible() ? native_ : QRect(); }

void MagnifierWindow::Present(const TPixelBlock& block, DWORD sample, const QString& text, QPoint hotSpot) {
  // The pixels are compared too, since a live screen can change under a pointer that stands still.
  const bool changed = !isVisible() || sample != sample_ || text != text_ || block.Left != block_.Left ||
                       block.Top != block_.Top || block.Pixels != block_.Pixels;
  if (changed) {
    block_ = block;
    sample_ = sample;
    text_ = text;
  }
  const double scale = Place(hotSpot);
  // The same picture still needs a new face when the pointer crosses to a screen of another scale.
  if (changed || face_.isNull() || scale != face_.devicePixelRatio()) {
    Render(scale);
    update();
  }
  // Shown last, so the window first appears in its place and with its face ready.
  if (!isVisible()) show();
}

double MagnifierWindow::Place(QPoint hotSpot) {
  QRect screenRect;
  const QScreen* screen = NativeScreenAt(hotSpot, &screenRect);
  const double scale = screen ? screen->devicePixelRatio() : 1.0;
  const TMagnifierLayout l = MagnifierLayout(scale);
  // Qt sizes windows in whole logical pixels, so the size is rounded up to hold the face. At scale
  // 1.25 the face is 112 wide, which gives 90 logical pixels and a window 113 device pixels wide.
  const QSize logical(static_cast<int>(std::ceil(l.Width / scale)), static_cast<int>(std::ceil(l.Height / scale)));
  const int w = static_cast<int>(std::lround(logical.width() * scale));
  const int h = static_cast<int>(std::lround(logical.height() * scale));
  // A logical position lands within a device pixel of the physical one it
  // comes from; the margin keeps that pixel on the screen.
  const int margin = static_cast<int>(std::ceil(scale));
  // The right and bottom edges of a TRect are excluded while QRect's are included, hence the + 1.
  const TRect area = Rect(screenRect.left() + margin, screenRect.top() + margin, screenRect.right() + 1 - margin,
                          screenRect.bottom() + 1 - margin);
  const TRect r = MagnifierBounds(TPoint{hotSpot.x(), hotSpot.y()}, w, h, area, MagnifierGap(scale));
  const QPointF topLeft = LogicalFromNative(QPoint(r.Left, r.Top));
  const QRect geometry(QPoint(static_cast<int>(std::lround(topLeft.x())), static_cast<int>(std::lround(topLeft.y()))),
                       logical);
  if (this->geometry() != geometry) setGeometry(geometry);
  // Taken back from the rounded logical position rather than from r, so that the overlap tests use
  // the place the window was really given.
  native_ = QRect(NativeFromLogical(geometry.topLeft()), QSize(w, h));
  return scale;
}

void MagnifierWindow::Render(double scale) { face_ = MagnifierFace(block_, sample_, text_, scale); }

void MagnifierWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // At a fractional ratio the window may be a device pixel larger than its face.
  if (face_.isNull() || face_.width() < width() * devicePixelRatioF() || face_.height() < height() * devicePixelRatioF())
    p.fillRect(rect(), QColor(kFrame));
  if (!face_.isNull()) p.drawImage(0, 0, face_);
}

// ---- the component -------------------------------------------------------------------------

struct TMagnifier::Impl {
  std::unique_ptr<MagnifierWindow> window;  // made when first shown
  // The aim keeps this member's address, which holds because Impl stays in one place on the heap.
  ContextScreen screen;
  TAim aim;
  TMagnifier::TTextFormatter formatter;

  // The gamut flag comes from the aim, so s has to be the aim's current sample.
  QString TextOf(DWORD s) const {
    if (!formatter) return QString();
    const DWORD c = Shown(s);
    return QString::fromStdU16String(formatter(GetRValue(c), GetGValue(c), GetBValue(c), aim.OutOfGamut()));
  }
};

TMagnifier::TMagnifier(TComponent* AOwner) : TComponent(AOwner), d_(std::make_unique<Impl>()) {
  // The aim runs from construction on, as a live one, so that each PointerAt reads again. Sample
  // sets the size and the magnifier flag anew before a read.
  d_->aim.Start(&d_->screen, 1, false, true);
}
TMagnifier::~TMagnifier() = default;

// Only sets the flag; the next Sample makes and shows the window.
void TMagnifier::Show() { visible_ = true; }

void TMagnifier::Hide() {
  visible_ = false;
  // The window is hidden but kept, ready for the next Show.
  if (d_->window) d_->window->hide();
}

DWORD TMagnifier::Sample(HDC dc, int X, int Y, int Size) {
  TAim& aim = d_->aim;
  d_->screen.dc = dc;
  // Both settings decide what PointerAt reads, so they go in before it.
  aim.SetSampleSize(Size);
  aim.SetMagnifier(visible_);
  if (!visible_) {
    aim.PointerAt(Point(X, Y));
    return aim.Sample();
  }
  if (!d_->window) d_->window = std::make_unique<MagnifierWindow>();
  MagnifierWindow& window = *d_->window;
  const int half = kMagnifierSpan / 2;
  const QRect square(X - half, Y - half, kMagnifierSpan, kMagnifierSpan);
  // The whole square is tested even for Size 1, because all of it is read and would otherwise show
  // the magnifier itself. The extra pixel on each side allows for the rounding of the window's
  // position.
  if (window.NativeRect().adjusted(-1, -1, 1, 1).intersects(square)) {
    // The pointer outran the window onto it. The window moves off first; what
    // it uncovered is read at the next tick, once its own program has drawn
    // it again, and this tick takes the last sample once more.
    window.Present(aim.View(), aim.Sample(), d_->TextOf(aim.Sample()), QPoint(X, Y));
    return aim.Sample();
  }
  aim.PointerAt(Point(X, Y));
  window.Present(aim.View(), aim.Sample(), d_->TextOf(aim.Sample()), QPoint(X, Y));
  return aim.Sample();
}

bool TMagnifier::Covers(int X, int Y, int Size) const {
  const int half = std::max(Size, 1) / 2;
  // An even Size counts as the next odd one, as in TPixelBlock::Mean: Size 4 at X = 100 covers 98
  // to 102.
  return d_->window && d_->window->NativeRect().intersects(QRect(X - half, Y - half, 2 * half + 1, 2 * half + 1));
}

void TMagnifier::SetTextFormatter(TTextFormatter Formatter) { d_->formatter = std::move(Formatter); }

void TMagnifier::SetColorSpace(TColorSpace Space) { d_->aim.SetColorSpace(Space); }

bool TMagnifier::OutOfGamut() const { return d_->aim.OutOfGamut(); }

String TMagnifier::Text() const { return d_->TextOf(d_->aim.Sample()).toStdU16String(); }
