// Layer-internal: the native widgets that controls stand on forward their
// input, size and paint events to the control's overridable methods.
#pragma once

#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "ControlAccess_p.h"
#include "Controls.h"
#include "DeviceContext_p.h"

struct TAccessibleExtras;  // Accessible_p.h

// What a control keeps of its native side: the layer's own, reached by
// Controls.cpp and the bridge (ControlAccess.cpp).
struct TControl::Impl {
  QPointer<QWidget> widget;
  // The context of the control's own connections to its widget's signals:
  // it goes first when the control does, so no signal of the dying widget
  // reaches the control, while the toolkit's own connections (accessibility
  // hears of the widget's end through them) stay.
  std::unique_ptr<QObject> receiver;
  // Where the focus goes when the control is focused; its own widget when unset.
  std::function<QWidget*()> focusWidget;
  std::unique_ptr<TAccessibleExtras> accessible;
};

// Every native widget of a control carries this, so the layer can get back
// from a widget to its control.
class IControlHost {
 public:
  virtual ~IControlHost() = default;
  TControl* control = nullptr;
  bool pressedInside = false;
  // The bare window a windowed control starts on: its face comes from the
  // control's WM_PAINT handler.
  bool plainWindow = false;
  // Whether a click focuses the control on its own; bare windows and faces
  // the control draws itself are focused by the keyboard, or as the control
  // decides in MouseDown.
  bool clickFocus = true;
};

// Space and Enter without Ctrl or Alt: the keys that press a focused control
// as a click would.
inline bool IsClickKey(Word key, TShiftState shift) {
  return (key == VK_SPACE || key == VK_RETURN) && !(shift & (ssCtrl | ssAlt));
}

TControl* ControlOf(const QWidget* w);
// The control at the top of c's parents: its window, or c itself.
TWinControl* TopLevelOf(TWinControl* c);

// The native widget of a control (the layer's and the tests' way in).
inline QWidget* WidgetOf(const TControl* c);
QCursor ToQCursor(TCursor c);

// While one lives, TWinControl::SetFocus gives the toolkit this reason: the
// focus that Tab, Shift+Tab and mnemonics move is keyboard focus, which the
// toolkit marks on the window (WA_KeyboardFocusChange) and the style shows.
class FocusReasonScope {
 public:
  explicit FocusReasonScope(Qt::FocusReason reason);
  ~FocusReasonScope();
  FocusReasonScope(const FocusReasonScope&) = delete;
  FocusReasonScope& operator=(const FocusReasonScope&) = delete;

 private:
  Qt::FocusReason outer_;
};

inline QWidget* WidgetOf(const TControl* c) { return ControlAccess::Widget(c); }
template <class T>
QWidget* WidgetOf(const std::unique_ptr<T>& c) { return WidgetOf(c.get()); }

// A device context over a control's face: drawing on it shows on the screen
// as soon as the event loop turns, whether or not a paint is under way.
struct TControlDC : TDeviceContext {
  QPointer<QWidget> widget;
  QImage image;
  bool painting = false;  // inside the control's own paint: what is drawn goes out with it
  QImage* Surface() override { return image.isNull() ? nullptr : &image; }
  void Flush(const QRect& r) override {
    if (widget && !painting) widget->update(r);
  }
  // Logical size; the pixels are allocated at the widget's device pixel ratio.
  int width = 0, height = 0;
  void Resize(int w, int h, QRgb fill) {
    const double scale = widget ? widget->devicePixelRatioF() : 1.0;
    if (!image.isNull() && width == w && height == h && ScaleOf(image) == scale) return;
    width = w;
    height = h;
    QImage next = AllocateSurface(w, h, scale);
    next.fill(fill);
    image = std::move(next);
  }
};

template <class Base>
class Host : public Base, public IControlHost {
 public:
  template <class... A>
  explicit Host(TControl* c, A&&... args) : Base(std::forward<A>(args)...) {
    control = c;
  }
  // Set for widgets whose face the control paints itself on its surface.
  bool customPaint = false;
  // Set for widgets that report clicks through their own signal.
  bool nativeClick = false;

 private:
  bool inDoubleClick_ = false;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip && control &&
        ControlAccess::HintShow(control, this, static_cast<QHelpEvent*>(e)))
      return true;
    return Base::event(e);
  }
  void paintEvent(QPaintEvent* e) override {
    if (plainWindow && control) {
      QPainter p(this);
      ControlAccess::PaintMessage(control, this, &p);
      return;
    }
    if (!customPaint || !control) {
      Base::paintEvent(e);
      return;
    }
    auto* surface = dynamic_cast<TControlDC*>(ControlAccess::Surface(control));
    // A window moved to a screen of another scale gets a surface at the new ratio.
    if (surface) ControlAccess::NativeResized(control, this->width(), this->height());
    if (surface) surface->painting = true;
    ControlAccess::Paint(control);
    if (surface) surface->painting = false;
    if (TDeviceContext* dc = surface; dc && dc->Surface()) {
      QPainter p(this);
      // At a fractional scale a control that starts between two device
      // pixels spans one device column or row more than its surface holds.
      const qreal scale = ScaleOf(*dc->Surface());
      if (scale != std::floor(scale)) p.fillRect(this->rect(), ToQColor(ControlAccess::Background(control)));
      p.drawImage(0, 0, *dc->Surface());
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    Base::mousePressEvent(e);
    // The toolkit's default double click comes back here as a press; the
    // control hears of it once, as the double click.
    if (!control || inDoubleClick_) return;
    pressedInside = e->button() == Qt::LeftButton;
    ControlAccess::MouseDown(control, e, false);
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    inDoubleClick_ = true;
    Base::mouseDoubleClickEvent(e);
    inDoubleClick_ = false;
    if (!control) return;
    pressedInside = e->button() == Qt::LeftButton;
    ControlAccess::MouseDown(control, e, true);
    if (e->button() == Qt::LeftButton) ControlAccess::DblClick(control);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    Base::mouseMoveEvent(e);
    if (control) ControlAccess::MouseMove(control, e);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QPointer<QWidget> self(this);
    Base::mouseReleaseEvent(e);
    if (!self || !control) return;
    const bool click = pressedInside && e->button() == Qt::LeftButton &&
                       this->rect().contains(e->position().toPoint());
    pressedInside = false;
    ControlAccess::MouseUp(control, e);
    if (click && !nativeClick && self && control) ControlAccess::Click(control);
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (control && ControlAccess::KeyDown(control, e)) return;
    Base::keyPressEvent(e);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (control && ControlAccess::KeyUp(control, e)) return;
    Base::keyReleaseEvent(e);
  }
  void resizeEvent(QResizeEvent* e) override {
    Base::resizeEvent(e);
    if (control) ControlAccess::NativeResized(control, this->width(), this->height());
  }
  void focusInEvent(QFocusEvent* e) override {
    Base::focusInEvent(e);
    if (control) ControlAccess::FocusIn(control);
  }
  void focusOutEvent(QFocusEvent* e) override {
    Base::focusOutEvent(e);
    if (control) ControlAccess::FocusOut(control);
  }
};
