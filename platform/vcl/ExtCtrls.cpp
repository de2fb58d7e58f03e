#include "ExtCtrls.h"

#include <QTimer>
#include <cmath>

#include "DragDrop_p.h"
#include "Bevel_p.h"
#include "ClassicStyle_p.h"
#include "Controls_p.h"
#include "Fonts_p.h"

// ---- panel ---------------------------------------------------------------------

TPanel::TPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(false);
}

void TPanel::SetParentBackground(bool b) {
  parentBackground_ = b;
  ColorChanged();
}

void TPanel::Paint() {
  auto* dc = static_cast<TControlDC*>(surface_.get());
  if (!dc->Surface()) return;
  QPainter p(dc->Surface());
  QRect r(0, 0, dc->width, dc->height);
  p.fillRect(r, ToQColor(EffectiveBackground()));
  const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow);
  // A bevel: light on the top and left, dark on the bottom and right when
  // raised, the other way round when lowered; then the next bevel inside.
  auto bevel = [&](TBevelCut cut) {
    if (cut == TBevelCut::bvNone) return;
    for (int i = 0; i < bevelWidth_ && r.width() > 0 && r.height() > 0; ++i) {
      const bool raised = cut == TBevelCut::bvRaised;
      Frame3D(Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1), BF_RECT, raised ? light : dark,
              raised ? dark : light, [&p](const TRect& side, const QColor& c) {
                p.fillRect(QRect(side.Left, side.Top, side.Width(), side.Height()), c);
              });
      r.adjust(1, 1, -1, -1);
    }
  };
  bevel(bevelOuter_);
  bevel(bevelInner_);
  if (!Text().empty()) {
    p.setFont(ToQFont(*Font()));
    p.setPen(ToQColor(TextColorOver(EffectiveBackground())));
    p.drawText(r, Qt::AlignCenter, QString::fromStdU16String(Text()));
  }
  if (ShowsKeyboardFocus(WidgetOf(this)))
    DrawFocusFrame(p, QRect(0, 0, dc->width, dc->height), ToQColor(EffectiveBackground()));
}

void TPanel::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (!TabStop() || !IsClickKey(Key, Shift)) return;
  Key = 0;
  Click();
}

// A focusable panel keeps Enter, which presses it, from the window's default button.
void TPanel::WndProc(TMessage& Message) {
  if (Message.Msg == WM_GETDLGCODE && TabStop()) {
    Message.Result = Message.WParam == VK_RETURN ? DLGC_WANTALLKEYS : 0;
    return;
  }
  TCustomControl::WndProc(Message);
}

// ---- paint box -------------------------------------------------------------------

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {}

void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

// ---- image -----------------------------------------------------------------------

struct TPicture : QImage {
  explicit TPicture(QImage img) : QImage(std::move(img)) {}
};

TImage::TImage(TComponent* AOwner) : TCustomControl(AOwner) {}
TImage::~TImage() { ForgetDragSource(this); }

void TImage::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  // An automatic drag starts at the press, with no movement threshold.
  if (Button == TMouseButton::mbLeft && DragMode() == TDragMode::dmAutomatic) BeginAutomaticDrag(this);
}

bool TImage::LoadPicture(const std::string& resource) {
  const QString name = QString::fromStdString(resource);
  QImage img;
  // On a scaled screen a picture drawn twice as large (name@2x.png), where
  // there is one, takes the place of the plain one.
  if (ScaleFactor() > 1.0 && name.endsWith(QLatin1String(".png"))) {
    img = ReadPng(name.chopped(4) + QStringLiteral("@2x.png"));
    if (!img.isNull()) img.setDevicePixelRatio(2.0);
  }
  if (img.isNull()) img = ReadPng(name);
  if (img.isNull()) return false;
  const qreal ratio = img.devicePixelRatio();
  picture_ = std::make_unique<TPicture>(img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  picture_->setDevicePixelRatio(ratio);
  Invalidate();
  return true;
}

bool TImage::HasPicture() const { return picture_ != nullptr; }
// In logical pixels, whatever the picture's own resolution.
int TImage::PictureWidth() const {
  return picture_ ? static_cast<int>(std::lround(picture_->width() / picture_->devicePixelRatio())) : 0;
}
int TImage::PictureHeight() const {
  return picture_ ? static_cast<int>(std::lround(picture_->height() / picture_->devicePixelRatio())) : 0;
}

void TImage::Paint() {
  auto* dc = static_cast<TControlDC*>(surface_.get());
  if (!dc->Surface()) return;
  QPainter p(dc->Surface());
  const QRect face(0, 0, dc->width, dc->height);
  p.fillRect(face, ToQColor(EffectiveBackground()));
  if (picture_) {
    // A picture drawn for another ratio than the surface's is resampled smoothly.
    p.setRenderHint(QPainter::SmoothPixmapTransform, picture_->devicePixelRatio() != ScaleOf(dc->image));
    if (stretch_) {
      p.drawImage(face, *picture_);
    } else if (center_) {
      p.drawImage((Width() - PictureWidth()) / 2, (Height() - PictureHeight()) / 2, *picture_);
    } else {
      p.drawImage(0, 0, *picture_);
    }
  }
  if (ShowsKeyboardFocus(WidgetOf(this))) DrawFocusFrame(p, face, ToQColor(EffectiveBackground()));
}

// ---- timer -----------------------------------------------------------------------

class TTimerHost : public QTimer {};

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), timer_(new TTimerHost) {
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_, &QTimer::timeout, [this] {
    if (OnTimer) OnTimer(this);
  });
  Update();
}

TTimer::~TTimer() { delete timer_; }

void TTimer::SetEnabled(bool e) {
  enabled_ = e;
  Update();
}

void TTimer::SetInterval(int ms) {
  interval_ = ms;
  Update();
}

// A timer runs only while it is enabled and has an interval.
void TTimer::Update() {
  if (enabled_ && interval_ > 0) timer_->start(interval_);
  else timer_->stop();
}
