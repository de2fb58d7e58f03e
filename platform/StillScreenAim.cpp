#include "StillScreenAim_p.h"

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

constexpr int kShiftStep = 10;  // image pixels an arrow moves the aim with Shift
constexpr int kGap = 16;        // logical pixels from the hot spot to the magnifier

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

StillScreenWindow::StillScreenWindow(StillScreenAim* aim, QScreen* screen, const TRect& imageRect)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      aim_(aim),
      imageRect_(imageRect) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setObjectName(QStringLiteral("StillScreenWindow"));
  setScreen(screen);
  setGeometry(screen->geometry());
}

void StillScreenWindow::MoveMagnifier(const QRect& logical) {
  // Its face changes with every aim, so where it goes is drawn again even
  // when it stays put (at a screen's edge).
  if (!magnifier_.isEmpty() && logical != magnifier_) update(magnifier_.adjusted(-1, -1, 1, 1));
  magnifier_ = logical;
  if (!magnifier_.isEmpty()) update(magnifier_.adjusted(-1, -1, 1, 1));
}

void StillScreenWindow::paintEvent(QPaintEvent*) {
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

// The toolkit's global positions may come rounded to whole logical pixels;
// the window's own position keeps the fraction, and the window covers its
// screen exactly.
QPointF StillScreenWindow::Global(QPointF local) const { return QPointF(geometry().topLeft()) + local; }

void StillScreenWindow::mouseMoveEvent(QMouseEvent* e) { aim_->PointerAt(Global(e->position())); }

void StillScreenWindow::enterEvent(QEnterEvent* e) { aim_->PointerAt(Global(e->position())); }

// A click ends the aim at its release. Ended at the press, the window went
// before the release, which then never came to the program: the toolkit
// went on counting the button as held until the next press.
void StillScreenWindow::mousePressEvent(QMouseEvent* e) {
  pressed_ |= e->button();
  if (e->button() == Qt::LeftButton) aim_->PointerAt(Global(e->position()));
}

void StillScreenWindow::mouseReleaseEvent(QMouseEvent* e) {
  // A button already held when the image showed: its release is no click here.
  if (!(pressed_ & e->button())) return;
  pressed_ &= ~e->button();
  if (e->button() == Qt::LeftButton) {
    aim_->PointerAt(Global(e->position()));
    aim_->End(true);
  } else if (e->button() == Qt::RightButton) {
    aim_->End(false);
  }
}

void StillScreenWindow::keyPressEvent(QKeyEvent* e) {
  const int step = (e->modifiers() & Qt::ShiftModifier) ? kShiftStep : 1;
  switch (e->key()) {
    case Qt::Key_Left: aim_->Nudge(-step, 0); break;
    case Qt::Key_Right: aim_->Nudge(step, 0); break;
    case Qt::Key_Up: aim_->Nudge(0, -step); break;
    case Qt::Key_Down: aim_->Nudge(0, step); break;
    case Qt::Key_Escape: aim_->End(false); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      TPoint pixel;
      DWORD sample;
      if (aim_->Aim(pixel, sample)) aim_->End(true);
      break;
    }
    default: QWidget::keyPressEvent(e); break;
  }
}

void StillScreenWindow::closeEvent(QCloseEvent* e) {
  // Closed by the desktop (a key of its own, say): aiming is called off.
  e->accept();
  if (aim_->Active()) aim_->End(false);
}

// ---- aiming ---------------------------------------------------------------------------------

StillScreenAim::~StillScreenAim() {
  OnEnd = nullptr;
  End(false);
}

void StillScreenAim::Start(QImage Image, const Options& Options) {
  End(false);
  image_ = Image.format() == QImage::Format_RGB32 ? std::move(Image) : Image.convertToFormat(QImage::Format_RGB32);
  reader_.SetImage(&image_);
  options_ = Options;
  plain_ = !options_.Magnifier && options_.SampleSize <= 1;
  seen_ = false;
  sample_ = CLR_INVALID;
  std::vector<TRectF> screens;
  const QList<QScreen*> all = QGuiApplication::screens();
  for (QScreen* s : all) screens.push_back(LogicalRect(s->geometry()));
  geometry_ = StillImageGeometry(screens, image_.width(), image_.height());
  for (QScreen* s : all) {
    auto* w = new StillScreenWindow(this, s, StillImageRect(geometry_, LogicalRect(s->geometry())));
    w->setCursor(options_.Cursor);
    windows_.push_back(w);
  }
  for (const QPointer<StillScreenWindow>& w : windows_) w->showFullScreen();
  // The eyedropper over every window of the program while it aims.
  QGuiApplication::setOverrideCursor(options_.Cursor);
  overrideCursor_ = true;
  // The keys come to the window under the pointer, else the first.
  StillScreenWindow* first = windows_.front();
  for (const QPointer<StillScreenWindow>& w : windows_)
    if (w->geometry().contains(QCursor::pos())) first = w;
  first->activateWindow();
  first->setFocus();
}

void StillScreenAim::End(bool Picked) {
  if (windows_.empty()) return;
  std::vector<QPointer<StillScreenWindow>> windows;
  windows.swap(windows_);
  auto left = std::make_shared<size_t>(0);
  for (const QPointer<StillScreenWindow>& w : windows)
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
  const bool picked = Picked && seen_;
  const DWORD sample = sample_;
  reader_.SetImage(nullptr);
  image_ = QImage();
  block_ = TPixelBlock();
  face_ = QImage();
  seen_ = false;
  sample_ = CLR_INVALID;
  if (OnEnd) OnEnd(picked, sample);
}

void StillScreenAim::PointerMoved(TPoint p) {
  if (windows_.empty()) return;
  // The same physical pixel as before: nothing to read or show.
  if (seen_ && p.X == pointer_.X && p.Y == pointer_.Y) return;
  // The pointer moved: the aim comes back under it.
  Retarget(p, p);
}

void StillScreenAim::Nudge(int Dx, int Dy) {
  if (!seen_) return;
  const TPoint aim = Point(std::clamp(aim_.X + Dx, 0, std::max(0, image_.width() - 1)),
                           std::clamp(aim_.Y + Dy, 0, std::max(0, image_.height() - 1)));
  Retarget(pointer_, aim);
}

bool StillScreenAim::Aim(TPoint& Pixel, DWORD& Sample) const {
  if (!seen_) return false;
  Pixel = aim_;
  Sample = sample_;
  return true;
}

void StillScreenAim::Retarget(TPoint pointer, TPoint aim) {
  pointer_ = pointer;
  aim_ = aim;
  seen_ = true;
  const int size = std::clamp(options_.SampleSize, 1, kMagnifierSpan);
  DWORD sample;
  if (!options_.Magnifier && size <= 1) {
    // The common tick: one pixel, nothing else to show.
    sample = reader_.Pixel(aim.X, aim.Y);
  } else {
    // The magnifier's whole view (or the averaged square) in one read, the sample taken from it.
    const int half = options_.Magnifier ? kMagnifierSpan / 2 : size / 2;
    block_.Left = aim.X - half;
    block_.Top = aim.Y - half;
    block_.Width = block_.Height = 2 * half + 1;
    block_.Pixels.resize(static_cast<size_t>(block_.Width) * static_cast<size_t>(block_.Height));
    reader_.Block(block_.Left, block_.Top, block_.Width, block_.Height, block_.Pixels.data());
    sample = size <= 1 ? block_.At(aim.X, aim.Y) : block_.Mean(aim.X, aim.Y, size);
  }
  const bool changed = sample != sample_;
  sample_ = sample;
  if (options_.Magnifier) {
    face_ = QImage();  // drawn again at the next paint
    for (const QPointer<StillScreenWindow>& w : windows_) {
      if (!w) continue;
      QRect at;
      w->MoveMagnifier(MagnifierPlace(w, at) ? at : QRect());
    }
  }
  if (changed && OnAim) OnAim(sample);
}

bool StillScreenAim::MagnifierPlace(const StillScreenWindow* window, QRect& logical) const {
  logical = QRect();
  if (!options_.Magnifier || !seen_ || !window) return false;
  const TRect& r = window->ImageRect();
  if (!Contains(r, aim_) || r.Right <= r.Left || window->width() <= 0) return false;
  const double scale = window->devicePixelRatioF();
  const TMagnifierLayout l = MagnifierLayout(scale);
  // Image pixels per logical pixel of this window: the screen's ratio when
  // the image is at the screen's own resolution.
  const double perLogical = double(r.Right - r.Left) / window->width();
  const double perDevice = perLogical / scale;
  const int w = static_cast<int>(std::ceil(l.Width * perDevice));
  const int h = static_cast<int>(std::ceil(l.Height * perDevice));
  const int gap = std::max(1, static_cast<int>(std::lround(kGap * perLogical)));
  const TRect m = MagnifierBounds(aim_, w, h, r, gap);
  const QPoint topLeft(static_cast<int>(std::floor((m.Left - r.Left) / perLogical)),
                       static_cast<int>(std::floor((m.Top - r.Top) / perLogical)));
  logical = QRect(topLeft, QSize(static_cast<int>(std::ceil(l.Width / scale)), static_cast<int>(std::ceil(l.Height / scale))));
  return true;
}

const QImage& StillScreenAim::Face(double Scale) {
  if (face_.isNull() || faceScale_ != Scale) {
    face_ = MagnifierFace(block_, sample_, options_.Text ? options_.Text(sample_) : QString(), Scale);
    faceScale_ = Scale;
  }
  return face_;
}
