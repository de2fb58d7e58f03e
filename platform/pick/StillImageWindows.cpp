#include "StillImageWindows_p.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <malloc.h>
#include <memory>

#include "Magnifier_p.h"

namespace {

TRectF LogicalRect(const QRect& r) { return TRectF{double(r.x()), double(r.y()), double(r.width()), double(r.height())}; }

bool Contains(const TRect& r, TPoint p) { return p.X >= r.Left && p.Y >= r.Top && p.X < r.Right && p.Y < r.Bottom; }

}  // namespace

// ---- the image as a screen -------------------------------------------------------------

void StillImageReader::SetImage(const QImage* Image) {
  const bool usable = Image && !Image->isNull() && Image->format() == QImage::Format_RGB32;
  bits_ = usable ? Image->constBits() : nullptr;
  bytesPerLine_ = usable ? Image->bytesPerLine() : 0;
  width_ = usable ? Image->width() : 0;
  height_ = usable ? Image->height() : 0;
}

void StillImageReader::Block(int x, int y, int width, int height, DWORD* out) {
  for (int j = 0; j < height; ++j)
    for (int i = 0; i < width; ++i) out[j * width + i] = Pixel(x + i, y + j);
}

// ---- one screen's window ------------------------------------------------------------------

StillImageWindow::StillImageWindow(StillImageWindows* aim, QScreen* screen, const TRect& imageRect)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      aim_(aim),
      imageRect_(imageRect) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setObjectName(QStringLiteral("StillImageWindow"));
  setScreen(screen);
  setGeometry(screen->geometry());
}

void StillImageWindow::MoveMagnifier(const QRect& logical) {
  // Its face changes with every aim, so where it goes is drawn again even
  // when it stays put (at a screen's edge).
  if (!magnifier_.isEmpty() && logical != magnifier_) update(magnifier_.adjusted(-1, -1, 1, 1));
  magnifier_ = logical;
  if (!magnifier_.isEmpty()) update(magnifier_.adjusted(-1, -1, 1, 1));
}

void StillImageWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage& image = aim_->Image();
  // The image's part for this screen, pixel for pixel at the screen's ratio.
  const QRectF source(imageRect_.Left, imageRect_.Top, imageRect_.Right - imageRect_.Left,
                      imageRect_.Bottom - imageRect_.Top);
  if (image.isNull()) p.fillRect(rect(), Qt::black);
  else p.drawImage(QRectF(rect()), image, source);
  QRect at;
  if (aim_->MagnifierPlace(this, at)) p.drawImage(at.topLeft(), aim_->Face(devicePixelRatioF()));
}

// The image pixel under the pointer's hot spot, from an event's position
// in the window. The toolkit hands a widget its event's position rounded to
// whole logical pixels (mapped from the window as a whole point), which at
// scale 2 moves the aim to the next device pixel from every half-pixel
// position on; the window's own (scene) position keeps the fraction the
// compositor sent. It is read against the window's own size, which the
// compositor set, not the screen's: GNOME in its physical layout tells the
// toolkit a screen of device pixels at scale 2 while the window and the
// pointer are in logical ones.
TPoint StillImageWindow::PixelAt(const QSinglePointEvent* e) const {
  const QPointF at = e->scenePosition();
  const double perX = width() > 0 ? (imageRect_.Right - imageRect_.Left) / double(width()) : 1;
  const double perY = height() > 0 ? (imageRect_.Bottom - imageRect_.Top) / double(height()) : 1;
  return Point(imageRect_.Left + StillImagePixelOf(at.x() * perX), imageRect_.Top + StillImagePixelOf(at.y() * perY));
}

void StillImageWindow::mouseMoveEvent(QMouseEvent* e) { aim_->PointerAtPixel(PixelAt(e)); }

// An enter tells where the pointer is when the compositor sent it. Through
// XWayland the X server sends one itself as the window maps, at where it
// last saw the pointer over one of its windows: the real pointer may be
// elsewhere, over a native window, and the aim would start (and Enter pick)
// at a place the pointer has left. There the first motion or press says
// where it is. A toolkit's own enter (not from the system) is no news of
// the pointer either.
void StillImageWindow::enterEvent(QEnterEvent* e) {
  if (!e->spontaneous() || QGuiApplication::platformName() == QLatin1String("xcb")) return;
  aim_->PointerAtPixel(PixelAt(e));
}

// A click ends the aim at its release. Ended at the press, the window went
// before the release, which then never came to the program: the toolkit
// went on counting the button as held until the next press.
void StillImageWindow::mousePressEvent(QMouseEvent* e) {
  pressed_ |= e->button();
  if (e->button() == Qt::LeftButton) aim_->PointerAtPixel(PixelAt(e));
}

void StillImageWindow::mouseReleaseEvent(QMouseEvent* e) {
  // A button already held when the image showed: its release is no click here.
  if (!(pressed_ & e->button())) return;
  pressed_ &= ~e->button();
  if (e->button() == Qt::LeftButton) {
    aim_->PointerAtPixel(PixelAt(e));
    aim_->End(true);
  } else if (e->button() == Qt::RightButton) {
    aim_->End(false);
  }
}

void StillImageWindow::keyPressEvent(QKeyEvent* e) {
  if (!aim_->Key(AimKeyOf(*e), (e->modifiers() & Qt::ShiftModifier) != 0)) QWidget::keyPressEvent(e);
}

void StillImageWindow::closeEvent(QCloseEvent* e) {
  // Closed by the desktop (a key of its own, say): aiming is called off.
  e->accept();
  if (aim_->Active()) aim_->End(false);
}

// ---- aiming ---------------------------------------------------------------------------------

StillImageWindows::StillImageWindows() {
  aim_.OnAim = [this](DWORD sample) {
    if (OnAim) OnAim(sample);
  };
  aim_.OnEnd = [this](bool picked, DWORD sample) {
    Close();
    if (OnEnd) OnEnd(picked, sample);
  };
}

StillImageWindows::~StillImageWindows() { End(false, false); }

bool StillImageWindows::Start(QImage Image, const Options& Options) {
  End(false, false);
  const QList<QScreen*> all = QGuiApplication::screens();
  if (all.isEmpty()) return false;
  image_ = Image.format() == QImage::Format_RGB32 ? std::move(Image) : Image.convertToFormat(QImage::Format_RGB32);
  reader_.SetImage(&image_);
  options_ = Options;
  std::vector<TRectF> screens;
  for (QScreen* s : all) screens.push_back(LogicalRect(s->geometry()));
  geometry_ = StillImageGeometry(screens, image_.width(), image_.height());
  for (QScreen* s : all) {
    auto* w = new StillImageWindow(this, s, StillImageRect(geometry_, LogicalRect(s->geometry())));
    w->setCursor(options_.Cursor);
    windows_.push_back(w);
  }
  aim_.Start(&reader_, options_.SampleSize, options_.Magnifier, false);
  for (const QPointer<StillImageWindow>& w : windows_) w->showFullScreen();
  // The eyedropper over every window of the program while it aims.
  QGuiApplication::setOverrideCursor(options_.Cursor);
  overrideCursor_ = true;
  // The keys come to the window under the pointer, else the first.
  StillImageWindow* first = windows_.front();
  for (const QPointer<StillImageWindow>& w : windows_)
    if (w->geometry().contains(QCursor::pos())) first = w;
  first->activateWindow();
  first->setFocus();
  return true;
}

void StillImageWindows::End(bool Picked, bool Tell) {
  if (windows_.empty()) return;
  if (Picked) {
    // Nothing aimed at yet (the pointer never seen): a pick is a cancel.
    if (aim_.Pick()) return;
  }
  aim_.Cancel(Tell);
  Close();  // with nothing told, the windows still go
}

void StillImageWindows::Close() {
  if (windows_.empty()) return;
  std::vector<QPointer<StillImageWindow>> windows;
  windows.swap(windows_);
  auto left = std::make_shared<size_t>(0);
  for (const QPointer<StillImageWindow>& w : windows)
    if (w) {
      ++*left;
      // The image and the windows' buffers are large and freed at once, and
      // the allocator would keep them: they go back to the system once the
      // last window has gone.
      connect(w, &QObject::destroyed, [left] {
        if (--*left == 0) malloc_trim(0);
      });
      w->hide();
      w->deleteLater();  // it may be the one whose event ends the aim
    }
  if (overrideCursor_) QGuiApplication::restoreOverrideCursor();
  overrideCursor_ = false;
  reader_.SetImage(nullptr);
  image_ = QImage();
  face_ = QImage();
}

bool StillImageWindows::Key(TAimKey Key, bool Shift) {
  const TAimKeyAction a = AimKeyAction(Key, Shift);
  if (a.Moves()) Nudge(a.Dx, a.Dy);
  else if (a.Pick) aim_.Pick();  // nothing yet aimed at: the key waits for the pointer
  else if (a.Cancel) End(false);
  else return false;
  return true;
}

void StillImageWindows::Nudge(int Dx, int Dy) {
  if (aim_.Nudge(Dx, Dy, Rect(0, 0, image_.width(), image_.height())) && options_.Magnifier) MagnifierMoved();
}

bool StillImageWindows::Aim(TPoint& Pixel, DWORD& Sample) const {
  if (!aim_.Seen()) return false;
  Pixel = aim_.Aimed();
  Sample = aim_.Sample();
  return true;
}

void StillImageWindows::MagnifierMoved() {
  face_ = QImage();  // drawn again at the next paint
  for (const QPointer<StillImageWindow>& w : windows_) {
    if (!w) continue;
    QRect at;
    w->MoveMagnifier(MagnifierPlace(w, at) ? at : QRect());
  }
}

bool StillImageWindows::MagnifierPlace(const StillImageWindow* window, QRect& logical) const {
  logical = QRect();
  if (!options_.Magnifier || !aim_.Seen() || !window) return false;
  const TPoint aim = aim_.Aimed();
  const TRect& r = window->ImageRect();
  if (!Contains(r, aim) || r.Right <= r.Left || window->width() <= 0) return false;
  const double scale = window->devicePixelRatioF();
  const TMagnifierLayout l = MagnifierLayout(scale);
  // Image pixels per logical pixel of this window: the screen's ratio when
  // the image is at the screen's own resolution.
  const double perLogical = double(r.Right - r.Left) / window->width();
  const double perDevice = perLogical / scale;
  const int w = static_cast<int>(std::ceil(l.Width * perDevice));
  const int h = static_cast<int>(std::ceil(l.Height * perDevice));
  const TRect m = MagnifierBounds(aim, w, h, r, MagnifierGap(perLogical));
  const QPoint topLeft(static_cast<int>(std::floor((m.Left - r.Left) / perLogical)),
                       static_cast<int>(std::floor((m.Top - r.Top) / perLogical)));
  logical = QRect(topLeft, QSize(static_cast<int>(std::ceil(l.Width / scale)), static_cast<int>(std::ceil(l.Height / scale))));
  return true;
}

const QImage& StillImageWindows::Face(double Scale) {
  if (face_.isNull() || faceScale_ != Scale) {
    const DWORD sample = aim_.Sample();
    face_ = MagnifierFace(aim_.View(), sample, options_.Text ? options_.Text(sample) : QString(), Scale);
    faceScale_ = Scale;
  }
  return face_;
}
