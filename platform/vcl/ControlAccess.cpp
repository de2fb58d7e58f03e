// The bridge between the toolkit and the control model: mapping keys and
// modifiers, the one door through which native input, focus, paint and hint
// events reach the controls, a control's native side, and painting a window
// through its paint message (BeginPaint and EndPaint, declared in Controls.h).
#include "ControlAccess_p.h"

#include <QApplication>
#include <QCursor>
#include <QToolTip>

#include "Accessible_p.h"
#include "Controls_p.h"
#include "Window_p.h"

// ---- keys and modifiers ------------------------------------------------------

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

Word VirtualKeyFromQt(int key, Qt::KeyboardModifiers mods) {
  // Windows virtual-key codes of the keys that have no letter or digit.
  constexpr Word kInsert = 0x2D, kF1 = 0x70, kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B,
                 kSubtract = 0x6D, kDecimal = 0x6E, kDivide = 0x6F, kPause = 0x13, kCapital = 0x14,
                 kNumLock = 0x90, kScroll = 0x91, kSnapshot = 0x2C, kApps = 0x5D, kMenu = 0x12;
  // The punctuation keys of a US keyboard, by their unshifted and shifted characters.
  constexpr Word kOem1 = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
                 kOem2 = 0xBF, kOem3 = 0xC0, kOem4 = 0xDB, kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE;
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

// ---- a control's native side ------------------------------------------------

QObject* ControlAccess::Receiver(TControl* c) {
  if (!c->d_->receiver) c->d_->receiver = std::make_unique<QObject>();
  return c->d_->receiver.get();
}

QWidget* ControlAccess::Widget(const TControl* c) { return c ? c->d_->widget.data() : nullptr; }

void ControlAccess::SetWidget(TControl* c, QWidget* w) {
  if (QWidget* old = c->d_->widget.data(); old && old != w) {
    if (auto* h = dynamic_cast<IControlHost*>(old)) h->control = nullptr;
    delete old;
  }
  c->d_->widget = w;
  w->setAttribute(Qt::WA_DeleteOnClose, false);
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

TAccessibleExtras* ControlAccess::AccessibleExtras(const TControl* c) { return c ? c->d_->accessible.get() : nullptr; }

TAccessibleExtras& ControlAccess::MakeAccessibleExtras(TControl* c) {
  if (!c->d_->accessible) c->d_->accessible = std::make_unique<TAccessibleExtras>();
  return *c->d_->accessible;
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
  QPointer<QWidget> alive(WidgetOf(c));
  c->MouseDown(ButtonOf(e->button()), s, p.x(), p.y());
  // As context menus do on X11, the menu opens at the press.
  if (alive && e->button() == Qt::RightButton && c->DoContextPopup(Point(p.x(), p.y()))) e->accept();
}

void ControlAccess::MouseMove(TControl* c, QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  c->MouseMove(ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

void ControlAccess::MouseUp(TControl* c, QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  c->MouseUp(ButtonOf(e->button()), ShiftFromQt(e->modifiers(), e->buttons()), p.x(), p.y());
}

namespace {
// The WM_GETDLGCODE bit a control must answer to keep a key from its dialog.
LRESULT DialogCodeFor(Word key) {
  switch (key) {
    case VK_TAB: return DLGC_WANTTAB;
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: return DLGC_WANTARROWS;
    case VK_RETURN: case VK_ESCAPE: return DLGC_WANTALLKEYS;
    default: return 0;
  }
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
  const TShiftState mods = shift & (ssShift | ssCtrl | ssAlt);
  if ((key == VK_APPS && mods == 0) || (key == VK_F10 && mods == ssShift)) {
    for (TControl* asked = wc; asked; asked = asked->Parent())
      if (asked->DoContextPopup(Point(-1, -1))) return true;
  }
  const LRESULT mask = DialogCodeFor(key);
  const bool kept = mask != 0 && (wc->Perform(WM_GETDLGCODE, key) & mask) != 0;
  if (mask != 0 && !kept) {
    TWinControl* top = TopLevelOf(wc);
    if (top != wc && top->Perform(CM_DIALOGKEY, key, static_cast<LPARAM>(shift)) != 0) return true;
  }
  wc->KeyDown(key, shift);
  return kept || key == 0;
}

bool ControlAccess::KeyUp(TControl* c, QKeyEvent* e) {
  auto* wc = dynamic_cast<TWinControl*>(c);
  Word key = VirtualKeyFromQt(e->key(), e->modifiers());
  if (!wc || key == 0 || e->isAutoRepeat()) return false;
  wc->KeyUp(key, ShiftFromQt(e->modifiers(), Qt::NoButton));
  return key == 0;
}

void ControlAccess::NativeResized(TControl* c, int w, int h) {
  if (auto* dc = dynamic_cast<TControlDC*>(Surface(c)))
    dc->Resize(w, h, ToQRgb(ColorToRGB(c->EffectiveBackground())));
}

void ControlAccess::FocusIn(TControl* c) {
  if (auto* wc = dynamic_cast<TWinControl*>(c)) wc->DoEnter();
  AccessibleFocusEntered(c);
}

void ControlAccess::FocusOut(TControl* c) {
  auto* wc = dynamic_cast<TWinControl*>(c);
  if (!wc) return;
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
PaintInProgress& CurrentPaint() {
  static PaintInProgress current;
  return current;
}

// Draws straight onto the window being painted; it has no pixels of its own.
struct TWindowPaintDC : TDeviceContext {
  QPainter* painter = nullptr;
  QImage* Surface() override { return nullptr; }
  bool DrawImage(const QRect& to, const QImage& src, const QRect& from) override {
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
  Paint->hdc = dc.release();
  Paint->fErase = 0;
  Paint->rcPaint = Wnd->widget ? Rect(0, 0, Wnd->widget->width(), Wnd->widget->height()) : TRect{};
  return Paint->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* Paint) {
  if (!Paint || !Paint->hdc) return 0;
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
  const LRESULT refused = c->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  if (refused != 0 || info.HintStr.empty()) {
    QToolTip::hideText();
    e->ignore();
    return true;
  }
  // Hint texts break lines with carriage returns.
  QString text = QString::fromStdU16String(info.HintStr);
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
  if (auto* cc = dynamic_cast<TCustomControl*>(c)) return cc->surface_.get();
  return nullptr;
}

