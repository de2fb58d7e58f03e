/*
 * Implements the base control classes on top of Qt widgets: a control owns one widget and passes
 * its bounds, colours, font, cursor and visibility on to it. Events come back through
 * ControlAccess, which turns them into Windows-style shift states, key codes and messages before
 * calling the control. A window control starts on a plain widget that SetWidget can replace,
 * applying the control's state to the new one. A parent keeps its children and their tab order in
 * two lists, which SetParent and the destructors must keep in step. A change of size runs from
 * SetBounds to the widget and its drawing surface, then through Resize to the docked children.
 */
#include "Controls.h"

#include <QApplication>
#include <QCursor>
#include <QFontDatabase>
#include <QPalette>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "QtHost_p.h"
#include "WinApi_p.h"
#include "Window_p.h"

struct TControl::Impl {
  // Becomes null by itself when Qt deletes the widget, for example along with its parent widget,
  // so its users check it before use.
  QPointer<QWidget> widget;
  // The context of the control's own connections to its widget's signals:
  // it goes first when the control does, so no signal of the dying widget
  // reaches the control, while the toolkit's own connections (accessibility
  // hears of the widget's end through them) stay.
  std::unique_ptr<QObject> receiver;
  // Where the focus goes when the control is focused; its own widget when unset.
  std::function<QWidget*()> focusWidget;
};

QObject* ControlAccess::Receiver(TControl* c) {
  // Made on first use, as only controls that connect to widget signals need one.
  if (!c->d_->receiver) c->d_->receiver = std::make_unique<QObject>();
  return c->d_->receiver.get();
}

// ---- helpers shared by the layer ------------------------------------------

TControl* ControlOf(const QWidget* w) {
  // Climbing lets an inner part of a compound widget lead to the control it belongs to. A host
  // whose control link has been cleared is passed over, and the search goes on to its parents.
  for (; w; w = w->parentWidget())
    if (auto* h = dynamic_cast<const IControlHost*>(w); h && h->control) return h->control;
  return nullptr;
}

TShiftState ShiftFromQt(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  if (mods & Qt::ShiftModifier) s |= ssShift;
  if (mods & Qt::AltModifier) s |= ssAlt;
  if (mods & Qt::ControlModifier) s |= ssCtrl;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

// Gives 0 for a key without a code here, which KeyDown and KeyUp take as "not for the control".
Word VirtualKeyFromQt(int key, Qt::KeyboardModifiers mods) {
  // Windows virtual-key codes of the keys that have no letter or digit.
  constexpr Word kInsert = 0x2D, kF1 = 0x70, kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B,
                 kSubtract = 0x6D, kDecimal = 0x6E, kDivide = 0x6F, kPause = 0x13, kCapital = 0x14,
                 kNumLock = 0x90, kScroll = 0x91, kSnapshot = 0x2C, kApps = 0x5D, kMenu = 0x12;
  // The punctuation keys of a US keyboard, by their unshifted and shifted characters.
  constexpr Word kOem1 = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
                 kOem2 = 0xBF, kOem3 = 0xC0, kOem4 = 0xDB, kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE;
  // Keypad keys are tested first because Qt gives them the same key values as the main ones: 5 on
  // the keypad becomes 0x65, 5 on the top row stays 0x35. Keypad keys that act as arrows, Home or
  // the like match nothing here and go on to the tables below.
  if (mods & Qt::KeypadModifier) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>(kNumpad0 + (key - Qt::Key_0));
    switch (key) {
      case Qt::Key_Asterisk: return kMultiply;
      case Qt::Key_Plus: return kAdd;
      case Qt::Key_Minus: return kSubtract;
      case Qt::Key_Period: case Qt::Key_Comma: return kDecimal;
      case Qt::Key_Slash: return kDivide;
      default: break;
    }
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<Word>(kF1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return: case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: case Qt::Key_AltGr: return kMenu;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Insert: return kInsert;
    case Qt::Key_Pause: return kPause;
    case Qt::Key_CapsLock: return kCapital;
    case Qt::Key_NumLock: return kNumLock;
    case Qt::Key_ScrollLock: return kScroll;
    case Qt::Key_Print: return kSnapshot;
    case Qt::Key_Menu: return kApps;
    // Shifted digits name the digit key they are typed on.
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    // The keypad's asterisk has already returned as kMultiply, so this one is Shift+8.
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_Semicolon: case Qt::Key_Colon: return kOem1;
    case Qt::Key_Equal: case Qt::Key_Plus: return kOemPlus;
    case Qt::Key_Comma: case Qt::Key_Less: return kOemComma;
    case Qt::Key_Minus: case Qt::Key_Underscore: return kOemMinus;
    case Qt::Key_Period: case Qt::Key_Greater: return kOemPeriod;
    case Qt::Key_Slash: case Qt::Key_Question: return kOem2;
    case Qt::Key_QuoteLeft: case Qt::Key_AsciiTilde: return kOem3;
    case Qt::Key_BracketLeft: case Qt::Key_BraceLeft: return kOem4;
    case Qt::Key_Backslash: case Qt::Key_Bar: return kOem5;
    case Qt::Key_BracketRight: case Qt::Key_BraceRight: return kOem6;
    case Qt::Key_Apostrophe: case Qt::Key_QuoteDbl: return kOem7;
    default: break;
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
    return static_cast<Word>(key);  // same codes as the virtual keys
  return 0;
}

QCursor ToQCursor(TCursor c) {
  switch (c) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crDrag: return QCursor(Qt::DragCopyCursor);
    case crNoDrop: return QCursor(Qt::ForbiddenCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    default: return QCursor(Qt::ArrowCursor);
  }
}

// ---- native event entry ----------------------------------------------------

namespace {
TMouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return TMouseButton::mbRight;
  if (b == Qt::MiddleButton) return TMouseButton::mbMiddle;
  return TMouseButton::mbLeft;
}
}  // namespace

void ControlAccess::MouseDown(TControl* c, QMouseEvent* e, bool dbl) {
  TShiftState s = ShiftFromQt(e->modifiers(), e->buttons());
  if (dbl) s |= ssDouble;
  const QPoint p = e->position().toPoint();
  c->MouseDown(ButtonOf(e->button()), s, p.x(), p.y());
}

void ControlAccess::MouseMove(TControl* c, QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  c->MouseMove(ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void ControlAccess::MouseUp(TControl* c, QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  // On a release, Qt's buttons() no longer holds the button let go, so the shift state lacks it;
  // which button it was comes only from the first argument.
  c->MouseUp(ButtonOf(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

namespace {
// The WM_GETDLGCODE bit a control must answer to keep a key from its dialog.
LRESULT DialogCodeFor(Word key) {
  // A result of 0 marks a key that is no dialog key, which KeyDown hands straight to the control.
  switch (key) {
    case VK_TAB: return DLGC_WANTTAB;
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: return DLGC_WANTARROWS;
    case VK_RETURN: case VK_ESCAPE: return DLGC_WANTALLKEYS;
    default: return 0;
  }
}

// A control without a parent is its own top level; KeyDown checks for that case.
TWinControl* TopLevelOf(TWinControl* c) {
  while (c->Parent()) c = c->Parent();
  return c;
}
}  // namespace

// A navigation key the control does not keep is first offered to its window
// as a dialog key (focus moves, default and cancel buttons); the control sees
// it only when the window leaves it. A key the control keeps goes no further.
bool ControlAccess::KeyDown(TControl* c, QKeyEvent* e) {
  auto* wc = dynamic_cast<TWinControl*>(c);
  Word key = VirtualKeyFromQt(e->key(), e->modifiers());
  if (!wc || key == 0) return false;
  const TShiftState shift = ShiftFromQt(e->modifiers(), Qt::NoButton);
  const LRESULT mask = DialogCodeFor(key);
  // With the Left key the mask is DLGC_WANTARROWS, so a control whose answer to WM_GETDLGCODE has
  // that bit keeps the key, and its window is never asked.
  const bool kept = mask != 0 && (wc->Perform(WM_GETDLGCODE) & mask) != 0;
  if (mask != 0 && !kept) {
    TWinControl* top = TopLevelOf(wc);
    // When the top-level window itself has the key, it is not asked, and the key goes to its
    // KeyDown. A nonzero answer means the window has used the key, so the control must not see it.
    if (top != wc && top->Perform(CM_DIALOGKEY, key, static_cast<LPARAM>(shift)) != 0) return true;
  }
  // The key is passed by reference: a handler that sets it to 0 has used it up, and the return
  // value below reports that.
  wc->KeyDown(key, shift);
  return kept || key == 0;
}

bool ControlAccess::KeyUp(TControl* c, QKeyEvent* e) {
  auto* wc = dynamic_cast<TWinControl*>(c);
  Word key = VirtualKeyFromQt(e->key(), e->modifiers());
  // While a key is held down, auto-repeat can send releases too; only the real one at the end
  // reaches the control.
  if (!wc || key == 0 || e->isAutoRepeat()) return false;
  wc->KeyUp(key, ShiftFromQt(e->modifiers(), Qt::NoButton));
  return key == 0;
}

void ControlAccess::NativeResized(TControl* c, int w, int h) {
  // Does nothing for a control without a drawing surface. The effective background is passed along
  // so that the surface can fill its new area with it.
  if (auto* dc = dynamic_cast<TControlDC*>(Surface(c)))
    dc->Resize(w, h, ToQRgb(ColorToRGB(c->EffectiveBackground())));
}

void ControlAccess::FocusIn(TControl* c) {
  if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->DoEnter();
}

void ControlAccess::FocusOut(TControl* c) {
  auto* wc = dynamic_cast<TWinControl*>(c);
  if (!wc) return;
  // The handler of WM_KILLFOCUS may delete the control, whose destructor deletes the widget. The
  // pointer then reads null, and wc must not be touched again.
  QPointer<QWidget> alive(WidgetOf(wc));
  wc->Perform(WM_KILLFOCUS);
  if (alive) wc->DoExit();
}

// ---- painting a window -------------------------------------------------------

namespace {
// The window whose paint is under way, and the painter on it.
struct PaintInProgress {
  QWidget* widget = nullptr;
  QPainter* painter = nullptr;
};
// One record for the whole program, set by PaintMessage and read by BeginPaint.
PaintInProgress& CurrentPaint() {
  static PaintInProgress current;
  return current;
}

// Draws straight onto the window being painted; it has no pixels of its own.
struct TWindowPaintDC : TDeviceContext {
  QPainter* painter = nullptr;
  QImage* Surface() override { return nullptr; }
  bool DrawImage(const QRect& to, const QImage& src, const QRect& from) override {
    // Without a painter, as when BeginPaint was called outside the window's own paint, the image
    // is dropped and the caller gets false.
    if (!painter) return false;
    painter->drawImage(QRectF(to), src, QRectF(from));
    return true;
  }
};

int& PaintCount() {
  static int count = 0;
  return count;
}
}  // namespace

void ControlAccess::PaintMessage(TControl* c, QWidget* w, QPainter* painter) {
  // The outer paint is put back afterwards, so a paint that starts inside another one does not
  // take away the outer one's painter.
  const PaintInProgress outer = CurrentPaint();
  CurrentPaint() = {w, painter};
  c->Perform(WM_PAINT);
  CurrentPaint() = outer;
}

HDC BeginPaint(HWND Wnd, PAINTSTRUCT* Paint) {
  if (!Wnd || !Paint) return nullptr;
  ++PaintCount();
  auto dc = std::make_unique<TWindowPaintDC>();
  // Outside the window's own paint there is nothing to draw on: what is drawn is dropped.
  if (Wnd->widget && CurrentPaint().widget == Wnd->widget) dc->painter = CurrentPaint().painter;
  // The device context now belongs to the PAINTSTRUCT, and only EndPaint frees it, so a successful
  // BeginPaint needs its EndPaint.
  Paint->hdc = dc.release();
  Paint->fErase = 0;
  // The rectangle covers the whole widget, not just the part that needs painting.
  Paint->rcPaint = Wnd->widget ? Rect(0, 0, Wnd->widget->width(), Wnd->widget->height()) : TRect{};
  return Paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* Paint) {
  if (!Paint || !Paint->hdc) return 0;
  // Paint is const, so hdc cannot be cleared here: it must not be used, or ended a second time,
  // after this call.
  delete Paint->hdc;
  return 1;
}

int PaintsBegun() { return PaintCount(); }

// ---- hints ---------------------------------------------------------------------

bool ControlAccess::HintShow(TControl* c, QWidget* w, QHelpEvent* e) {
  if (!c->ShowHint()) return false;
  THintInfo info;
  info.HintControl = c;
  info.CursorPos = Point(e->pos().x(), e->pos().y());
  info.CursorRect = c->ClientRect();
  info.HintPos = Point(e->globalPos().x(), e->globalPos().y());
  info.HintStr = c->Hint();
  // The control gets the address of info and may change the text, place, rectangle or timeout
  // before the hint is shown. A nonzero result refuses the hint, and so does an emptied text. The
  // address is good only during this call.
  const LRESULT refused = c->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  if (refused != 0 || info.HintStr.empty()) {
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  // Hint texts break lines with carriage returns.
  QString text = QString::fromStdU16String(info.HintStr);
  // The pairs go first: replaced one by one afterwards, "\r\n" would turn into two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // An empty CursorRect holds no point, so the hint goes at the pointer's
  // next move; the toolkit reads an empty rectangle as "no rectangle", so the
  // pointer's own pixel stands in for it.
  const TRect& r = info.CursorRect;
  const QRect area = r.Right > r.Left && r.Bottom > r.Top ? QRect(r.Left, r.Top, r.Width(), r.Height())
                                                          : QRect(r.Left, r.Top, 1, 1);
  QToolTip::showText(QPoint(info.HintPos.X, info.HintPos.Y), text, w, area, info.HideTimeout);
  return true;
}

TDeviceContext* ControlAccess::Surface(TControl* c) {
  if (auto* g = dynamic_cast<TGraphicControl*>(c)) return g->surface_.get();
  // While TWinControl's constructor runs, the object is not yet a TCustomControl, so the cast
  // fails and the result is null. Callers must allow for that, as they must for controls that
  // never have a surface.
  if (auto* cc = dynamic_cast<TCustomControl*>(c)) return cc->surface_.get();
  return nullptr;
}

// ---- TControl ---------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), d_(std::make_unique<Impl>()) {
  font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  // The link is cut first, so that events sent while the widget is being deleted find no control
  // to call.
  if (auto* h = dynamic_cast<IControlHost*>(d_->widget.data())) h->control = nullptr;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    auto& tabs = parent_->tabList_;
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  }
  d_->receiver.reset();
  if (d_->widget) {
    // Deleting a widget deletes its child widgets too. For a window control, ~TWinControl has
    // already run by now and has deleted or detached the child controls.
    delete d_->widget.data();
  }
}

QWidget* ControlAccess::Widget(const TControl* c) { return c ? c->d_->widget.data() : nullptr; }

// The control takes over w and deletes it in its destructor. The old widget takes its child
// widgets with it, so a replacement belongs before children are put on the control.
void ControlAccess::SetWidget(TControl* c, QWidget* w) {
  if (QWidget* old = c->d_->widget.data(); old && old != w) {
    if (auto* h = dynamic_cast<IControlHost*>(old)) h->control = nullptr;
    delete old;
  }
  c->d_->widget = w;
  // Closing a window must not delete a widget that the control owns.
  w->setAttribute(Qt::WA_DeleteOnClose, false);
  // A new widget starts with Qt's defaults, so font, colours and bounds are applied to it again.
  c->FontChanged();
  c->ColorChanged();
  c->ApplyGeometry();
}

QWidget* ControlAccess::FocusWidget(const TControl* c) {
  if (!c) return nullptr;
  return c->d_->focusWidget ? c->d_->focusWidget() : c->d_->widget.data();
}

void ControlAccess::SetFocusWidget(TControl* c, std::function<QWidget*()> which) {
  c->d_->focusWidget = std::move(which);
}

void TControl::SetParent(TWinControl* p) {
  // Setting the same parent again returns here, which keeps the control's place in the tab order.
  if (p == parent_) return;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    auto& tabs = parent_->tabList_;
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  }
  parent_ = p;
  if (parent_) {
    parent_->controls_.push_back(this);
    // Only window controls can take part in tabbing. A new one goes last, so the tab order starts
    // out as the order in which controls were given their parent.
    if (auto* wc = dynamic_cast<TWinControl*>(this)) parent_->tabList_.push_back(wc);
  }
  if (QWidget* w = WidgetOf(this)) {
    w->setParent(parent_ ? WidgetOf(parent_) : nullptr);
    ApplyGeometry();
    // A control that follows its parent's background may have a different one now.
    ColorChanged();
    // Qt hides a widget when its parent changes, so a visible control has to be shown again. One
    // left without a parent stays hidden.
    w->setVisible(visible_ && parent_);
  }
  // The first parent is what triggers CreateParams and CreateWindowHandle; later calls return at
  // once unless RecreateWnd has cleared the flag.
  if (auto* wc = dynamic_cast<TWinControl*>(this); wc && parent_) wc->HandleNeeded();
  if (parent_ && align_ != TAlign::alNone) parent_->RealignChildren();
}

void TControl::SetBounds(int l, int t, int w, int h) {
  // A limit of 0 or less is no limit. The maximum is applied after the minimum and wins when they
  // conflict: a minimum of 200 with a maximum of 100 gives 100.
  if (constraints_.MinWidth > 0) w = std::max(w, constraints_.MinWidth);
  if (constraints_.MaxWidth > 0) w = std::min(w, constraints_.MaxWidth);
  if (constraints_.MinHeight > 0) h = std::max(h, constraints_.MinHeight);
  if (constraints_.MaxHeight > 0) h = std::min(h, constraints_.MaxHeight);
  const bool sized = w != width_ || h != height_;
  // Compared after the limits are applied, so a request that they cancel out changes nothing and
  // calls no handler.
  if (!sized && l == left_ && t == top_) return;
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  ApplyGeometry();
  // A mere move does not count as a resize. The new bounds are already stored and applied, so a
  // handler reads current values.
  if (sized) Resize();
}

void TControl::ApplyGeometry() {
  QWidget* w = WidgetOf(this);
  // The bounds are applied as positions within a parent, so a widget that is a window of its own
  // is left alone.
  if (!w || w->isWindow()) return;
  w->setGeometry(left_, top_, std::max(width_, 0), std::max(height_, 0));
  ControlAccess::NativeResized(this, std::max(width_, 0), std::max(height_, 0));
}

void TControl::SetAlign(TAlign a) {
  align_ = a;
  if (parent_) parent_->RealignChildren();
}

void TControl::SetConstraints(const TSizeConstraints& c) {
  constraints_ = c;
  // Setting the present bounds again makes the new limits take effect at once.
  SetBounds(left_, top_, width_, height_);
}

// Children docked to an edge follow the parent's client area.
void TControl::RealignChildren() {
  auto* self = dynamic_cast<TWinControl*>(this);
  if (!self) return;
  // Each docked child is placed against the whole client area, without regard to its siblings. In
  // a client height of 300, a bottom child 20 high gets a top of 280. Children with alNone keep
  // their bounds.
  for (TControl* c : self->controls_) {
    switch (c->align_) {
      case TAlign::alBottom:
        c->SetBounds(0, ClientHeight() - c->height_, ClientWidth(), c->height_);
        break;
      case TAlign::alTop: c->SetBounds(0, 0, ClientWidth(), c->height_); break;
      case TAlign::alLeft: c->SetBounds(0, 0, c->width_, ClientHeight()); break;
      case TAlign::alRight:
        c->SetBounds(ClientWidth() - c->width_, 0, c->width_, ClientHeight());
        break;
      case TAlign::alClient: c->SetBounds(0, 0, ClientWidth(), ClientHeight()); break;
      case TAlign::alNone: break;
    }
  }
}

void TControl::Resize() {
  // Docked children move first, so OnResize sees them in their new places.
  RealignChildren();
  if (OnResize) OnResize(this);
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  // A control that has no parent yet only remembers the setting; SetParent applies it later. Shown
  // at once, its widget would open as a separate window.
  if (QWidget* w = WidgetOf(this); w && (parent_ || w->isWindow())) w->setVisible(v);
  VisibleChanged();
}

void TControl::SetEnabled(bool e) {
  enabled_ = e;
  if (QWidget* w = WidgetOf(this)) w->setEnabled(e);
}

void TControl::SetColor(TColor c) {
  if (c == color_) return;
  color_ = c;
  // A colour of its own ends the following of the parent's background.
  parentBackground_ = false;
  ColorChanged();
}

TColor TControl::EffectiveBackground() const {
  // Goes up until it meets a control that does not follow its parent, or one that has none.
  if (parentBackground_ && parent_) return parent_->EffectiveBackground();
  return color_;
}

void TControl::ColorChanged() {
  QWidget* w = WidgetOf(this);
  if (!w) return;
  QPalette pal = w->palette();
  const QColor bg = ToQColor(EffectiveBackground());
  pal.setColor(QPalette::Window, bg);
  // Base, which Qt uses behind editable text and lists, takes the control's own colour even when
  // the window background comes from the parent.
  pal.setColor(QPalette::Base, ToQColor(color_));
  w->setPalette(pal);
  // Only a surface without an image is sized here; one that has an image keeps what has been drawn
  // on it.
  if (auto* dc = dynamic_cast<TControlDC*>(ControlAccess::Surface(this)); dc && dc->image.isNull())
    dc->Resize(width_, height_, ToQRgb(ColorToRGB(EffectiveBackground())));
  w->update();
  // Children that follow this background are updated in turn, and each passes the change down to
  // its own followers.
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* c : self->controls_)
      if (c->parentBackground_) c->ColorChanged();
}

void TControl::FontChanged() {
  QWidget* w = WidgetOf(this);
  if (!w) return;
  w->setFont(ToQFont(font_));
  QPalette pal = w->palette();
  // A QFont holds no colour, so the font's colour goes into the palette, under the roles for
  // plain, editable and button text.
  const QColor fg = ToQColor(font_.Color());
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, fg);
  w->setPalette(pal);
}

void TControl::SetText(const String& t) {
  if (t == text_) return;
  text_ = t;
  TextChanged();
}

void TControl::SetCursor(TCursor c) {
  cursor_ = c;
  if (QWidget* w = WidgetOf(this)) {
    // Without a cursor of its own, a widget shows its parent's; an explicit arrow would hide that
    // one.
    if (c == crDefault) w->unsetCursor();
    else w->setCursor(ToQCursor(c));
  }
}

// Calls WndProc directly, with no queue, so the message has been dealt with on return. The base
// WndProc answers 0, which callers read as "not handled" or "not wanted".
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& Message) { Message.Result = 0; }

void TControl::Invalidate() {
  // update() only queues a paint, and Qt merges several into one; Repaint paints before it
  // returns.
  if (QWidget* w = WidgetOf(this)) w->update();
}

void TControl::Repaint() {
  if (QWidget* w = WidgetOf(this)) w->repaint();
}

TPoint TControl::ClientToScreen(TPoint p) const {
  QWidget* w = WidgetOf(this);
  if (!w) return p;
  const QPoint g = NativeFromLogical(w->mapToGlobal(QPointF(p.X, p.Y)));
  return Point(g.x(), g.y());
}

TPoint TControl::ScreenToClient(TPoint p) const {
  QWidget* w = WidgetOf(this);
  if (!w) return p;
  const QPointF l = w->mapFromGlobal(LogicalFromNative(QPoint(p.X, p.Y)));
  // floor rounds towards the left and top on both sides of zero: -0.5 becomes -1, outside the
  // control, where a plain cast would give 0, inside it.
  return Point(static_cast<int>(std::floor(l.x())), static_cast<int>(std::floor(l.y())));
}

double TControl::ScaleFactor() const {
  QWidget* w = WidgetOf(this);
  return w ? w->devicePixelRatioF() : 1.0;
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState, int, int) {}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

// ---- TGraphicControl ---------------------------------------------------------

namespace {
// A custom-drawn control's widget, with the surface its canvas draws on.
QWidget* MakeDrawnWidget(TControl* c, std::unique_ptr<TDeviceContext>& surface, std::unique_ptr<TCanvas>& canvas) {
  auto* w = new Host<QWidget>(c);
  w->customPaint = true;
  // Qt does not clear the background before a paint, which avoids flicker but means the paint must
  // cover the whole widget.
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  w->setFocusPolicy(Qt::NoFocus);
  auto dc = std::make_unique<TControlDC>();
  dc->widget = w;
  surface = std::move(dc);
  // The canvas is built on a plain pointer to the surface, so the surface has to exist first and
  // be in the control's keeping.
  canvas = std::make_unique<TCanvas>(surface.get());
  return w;
}
}  // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  ControlAccess::SetWidget(this, MakeDrawnWidget(this, surface_, canvas_));
}

TGraphicControl::~TGraphicControl() = default;

// ---- TWinControl ---------------------------------------------------------------

// A plain window until a derived control installs the widget it stands on.
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), handle_(std::make_unique<TWindowHandle>()) {
  auto* w = new Host<QWidget>(this);
  w->plainWindow = true;
  w->setFocusPolicy(Qt::NoFocus);
  // Moves arrive with no button held too, for hover cursors.
  w->setMouseTracking(true);
  ControlAccess::SetWidget(this, w);
}

HWND TWinControl::Handle() const {
  // Refreshed at each call, because SetWidget may have put another widget in place; the handle's
  // own address stays the same. BeginPaint compares this widget with the one being painted.
  handle_->widget = WidgetOf(this);
  return handle_.get();
}

void TWinControl::SetDoubleBuffered(bool b) {
  doubleBuffered_ = b;
  // With double buffering Qt no longer fills the background first, so the control has to paint all
  // of its area.
  if (QWidget* w = WidgetOf(this)) w->setAttribute(Qt::WA_OpaquePaintEvent, b);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      // When the message brings no device context, the paint is still begun and ended, though
      // nothing is drawn, so PaintsBegun counts it.
      if (!PaintDCOf(Message)) {
        PAINTSTRUCT ps;
        BeginPaint(Handle(), &ps);
        EndPaint(Handle(), &ps);
      }
      Message.Result = 0;
      break;
    case CM_DIALOGKEY:
      Message.Result = 0;
      // The key goes to the children in turn, and window controls among them pass it on to their
      // own, until one gives a nonzero answer.
      for (TControl* c : controls_)
        if ((Message.Result = c->Perform(Message.Msg, Message.WParam, Message.LParam)) != 0) break;
      break;
    default:
      TControl::WndProc(Message);
      break;
  }
}

TWinControl::~TWinControl() {
  // Children go before this control's window does, owned ones first.
  DestroyComponents();
  // Each round shortens the list, by the child's destructor or by SetParent(nullptr), so the last
  // entry is read afresh instead of walking the list.
  while (!controls_.empty()) {
    TControl* c = controls_.back();
    if (c->Owner()) {  // owned elsewhere: only detach
      c->SetParent(nullptr);
    } else {
      delete c;
    }
  }
}

int TWinControl::TabOrder() const {
  // -1 stands for "no place in a tab order", as it does for a control missing from the list.
  if (!Parent()) return -1;
  const auto& tabs = Parent()->tabList_;
  auto it = std::find(tabs.begin(), tabs.end(), this);
  return it == tabs.end() ? -1 : static_cast<int>(it - tabs.begin());
}

void TWinControl::SetTabOrder(int n) {
  if (!Parent()) return;
  auto& tabs = Parent()->tabList_;
  tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  // Clamped after the control has been taken out, so the size is the last valid place: among three
  // controls, 99 becomes 2.
  n = std::clamp(n, 0, static_cast<int>(tabs.size()));
  tabs.insert(tabs.begin() + n, this);
}

void TWinControl::SetTabStop(bool t) {
  tabStop_ = t;
  if (QWidget* w = ControlAccess::FocusWidget(this)) {
    // A bare window is not focused by a click on its own: the control decides
    // in MouseDown, as it would on the platform it was written for.
    auto* host = dynamic_cast<IControlHost*>(w);
    const Qt::FocusPolicy take = host && host->plainWindow ? Qt::TabFocus : Qt::StrongFocus;
    // Losing the tab stop still leaves a widget focusable by click, unless it took no focus
    // before.
    w->setFocusPolicy(t ? take : (w->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus));
  }
}

bool TWinControl::CanFocus() const {
  QWidget* w = ControlAccess::FocusWidget(this);
  if (!w || w->focusPolicy() == Qt::NoFocus) return false;
  // One hidden or disabled control anywhere up the chain is enough to rule out the focus.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (QWidget* w = ControlAccess::FocusWidget(this)) w->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
  QWidget* w = ControlAccess::FocusWidget(this);
  return w && w->hasFocus();
}

void TWinControl::HandleNeeded() {
  if (handleAllocated_) return;
  TCreateParams params;
  CreateParams(params);
  // The style is a snapshot from this moment; CreateParams runs again only after RecreateWnd.
  style_ = params.Style;
  CreateWindowHandle(params);
  handleAllocated_ = true;
}

void TWinControl::RecreateWnd() {
  // Clearing the flag makes HandleNeeded run CreateParams and CreateWindowHandle once more.
  handleAllocated_ = false;
  HandleNeeded();
  Invalidate();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  constexpr DWORD WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_TABSTOP = 0x00010000;
  Params.Style = WS_CHILD | (Visible() ? WS_VISIBLE : 0) | (tabStop_ ? WS_TABSTOP : 0);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::CollectTabOrder(std::vector<TWinControl*>& out) const {
  // Depth first: a control comes before its own children, and those come before its next sibling.
  for (TWinControl* c : tabList_) {
    out.push_back(c);
    c->CollectTabOrder(out);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* current, bool forward) const {
  std::vector<TWinControl*> order;
  CollectTabOrder(order);
  if (order.empty()) return nullptr;
  const int n = static_cast<int>(order.size());
  auto it = std::find(order.begin(), order.end(), current);
  // When current is not in the list, the start lies just outside it, so the first step lands on
  // the first control going forward or the last going back.
  int start = it == order.end() ? (forward ? -1 : n) : static_cast<int>(it - order.begin());
  for (int step = 1; step <= n; ++step) {
    int i = forward ? start + step : start - step;
    // In C++ the remainder of a negative number is negative, hence the added n: with 5 controls,
    // one step back from 0 gives -1, then 4.
    i = ((i % n) + n) % n;
    TWinControl* c = order[static_cast<size_t>(i)];
    // The last step comes round to current itself, which is skipped, so the result is null when no
    // other control can take the focus.
    if (c != current && c->TabStop() && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward) {
  // When there is no other control to go to, the focus stays where it is.
  if (TWinControl* next = FindNextControl(current, forward)) next->SetFocus();
}

// ---- TCustomControl ------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  // TWinControl's constructor has already installed a plain widget. SetWidget deletes it and puts
  // the drawn one in its place, while there are no children on it yet.
  ControlAccess::SetWidget(this, MakeDrawnWidget(this, surface_, canvas_));
}

TCustomControl::~TCustomControl() = default;
