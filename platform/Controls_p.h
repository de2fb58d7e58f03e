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

#include "Controls.h"
#include "DeviceContext_p.h"

struct TAccessibleExtras;  // Accessible_p.h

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
TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// Windows virtual key code for a toolkit key (the keypad's keys by the keypad
// modifier); 0 for a key no virtual key names.
Word VirtualKeyFromQt(int key, Qt::KeyboardModifiers mods = {});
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

// Friend of the control classes: the one door through which native events reach them.
struct ControlAccess {
  // A right press also asks for the control's context menu; the event is
  // taken when it answered.
  static void MouseDown(TControl* c, QMouseEvent* e, bool dbl);
  static void MouseMove(TControl* c, QMouseEvent* e);
  static void MouseUp(TControl* c, QMouseEvent* e);
  // true: the handler ate the key. The context-menu key (Menu, Shift+F10)
  // asks the control, then each parent in turn, for its context menu.
  static bool KeyDown(TControl* c, QKeyEvent* e);
  static bool KeyUp(TControl* c, QKeyEvent* e);
  static void Click(TControl* c) { c->Click(); }
  static void DblClick(TControl* c) { c->DblClick(); }
  static void Paint(TControl* c) { c->Paint(); }
  // Sends WM_PAINT without a device context while `painter` paints the window.
  static void PaintMessage(TControl* c, QWidget* w, QPainter* painter);
  // Asks the control for its hover hint and shows it; false when the control shows no hints.
  static bool HintShow(TControl* c, QWidget* w, QHelpEvent* e);
  static void NativeResized(TControl* c, int w, int h);
  static void FocusIn(TControl* c);
  static void FocusOut(TControl* c);
  static TDeviceContext* Surface(TControl* c);
  static TColor Background(const TControl* c) { return c->EffectiveBackground(); }
  // The context object for the control's connections to its widget's signals.
  static QObject* Receiver(TControl* c);
  // The native widget a control stands on; derived controls install theirs.
  static QWidget* Widget(const TControl* c);
  static void SetWidget(TControl* c, QWidget* w);
  // The widget that takes the focus when the control is focused: its own,
  // unless the control names another (a radio group its checked button).
  static QWidget* FocusWidget(const TControl* c);
  static void SetFocusWidget(TControl* c, std::function<QWidget*()> which);
  // What the control's window has said about it for assistive technologies;
  // null when it has said nothing.
  static TAccessibleExtras* AccessibleExtras(const TControl* c);
  static TAccessibleExtras& MakeAccessibleExtras(TControl* c);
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
