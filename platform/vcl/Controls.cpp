/*
 * Keeps the state of controls (bounds, colours, font, visibility, parent and tab order) in their
 * own fields and pushes it to a Qt widget whenever one is installed, so setters also work with no
 * widget. Joining a parent updates the parent's lists, moves the widget, creates the window once
 * and realigns docked children. A size change runs down the tree through SetBounds, Resize and
 * RealignChildren, and a colour change runs down to children that follow their parent's
 * background. Messages go synchronously through Perform to WndProc, where a result of 0 means
 * nobody took them. Destruction relies on order: children, then links to the control, then its
 * widget.
 */
#include "Controls.h"

#include <QCursor>
#include <QPalette>
#include <algorithm>
#include <cmath>

#include "Contrast.h"
#include "Accessible_p.h"
#include "Controls_p.h"
#include "Fonts_p.h"
#include "Menus.h"
#include "Cursors.h"
#include "ScreenMapping_p.h"
#include "Window_p.h"

// ---- helpers shared by the layer ----------------------------------------------

TControl* ControlOf(const QWidget* w) {
  // Walks outward to the nearest host that still has a control. A host whose control was cleared
  // by ~TControl or SetWidget is passed over, so an enclosing control may be the answer.
  for (; w; w = w->parentWidget())
    if (auto* h = dynamic_cast<const IControlHost*>(w); h && h->control) return h->control;
  return nullptr;
}

// Needs a non-null control; one without a parent is its own top level.
TWinControl* TopLevelOf(TWinControl* c) {
  while (c->Parent()) c = c->Parent();
  return c;
}

QCursor ToQCursor(TCursor c) {
  switch (c) {
    case crNone: return QCursor(Qt::BlankCursor);
    case crCross: return QCursor(Qt::CrossCursor);
    case crIBeam: return QCursor(Qt::IBeamCursor);
    case crDrag: return QCursor(Qt::DragCopyCursor);
    case crNoDrop: return QCursor(Qt::ForbiddenCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    // Takes in crDefault too, though SetCursor handles that value before it gets here.
    default: return QCursor(Qt::ArrowCursor);
  }
}

// ---- TControl ---------------------------------------------------------------

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), d_(std::make_unique<Impl>()) {
  font_.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  // The links go before the widget does: with the host's control cleared, events sent while the
  // widget is being deleted no longer find this half-destroyed object, and destroying the receiver
  // drops the signal connections bound to it.
  if (popupMenu_) popupMenu_->Detach(this);
  if (auto* h = dynamic_cast<IControlHost*>(d_->widget.data())) h->control = nullptr;
  DetachFromParent();
  d_->receiver.reset();
  if (d_->widget) {
    delete d_->widget.data();
  }
}

// Takes the control out of its parent's children and tab order.
void TControl::DetachFromParent() {
  // Leaves parent_ as it was; SetParent overwrites it right after. A control that is not in the
  // tab list passes through the second erase without effect.
  if (!parent_) return;
  auto& list = parent_->controls_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  auto& tabs = parent_->tabList_;
  tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
}

bool TControl::Showing() const {
  // Disabled counts as not showing, for this control and for each ancestor, which is why CanFocus
  // can rely on this test alone for the whole chain.
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TControl::SetParent(TWinControl* p) {
  if (p == parent_) return;
  DetachFromParent();
  parent_ = p;
  if (parent_) {
    parent_->controls_.push_back(this);
    if (auto* wc = dynamic_cast<TWinControl*>(this)) parent_->tabList_.push_back(wc);
  }
  if (QWidget* w = WidgetOf(this)) {
    // Qt hides a widget when its parent changes, so visibility has to be set again below. Without
    // a parent the widget stays hidden even if visible_ is true, or it would appear as a separate
    // window.
    w->setParent(parent_ ? WidgetOf(parent_) : nullptr);
    ApplyGeometry();
    ColorChanged();
    w->setVisible(visible_ && parent_);
  }
  // The window is created on the first parent only; later moves find handleAllocated_ set.
  if (auto* wc = dynamic_cast<TWinControl*>(this); wc && parent_) wc->HandleNeeded();
  if (parent_ && align_ != TAlign::alNone) parent_->RealignChildren();
}

void TControl::SetBounds(int l, int t, int w, int h) {
  // A limit of 0 or less means no limit. The maximum is applied last and wins a conflict: with a
  // minimum of 100 and a maximum of 80, a request for 50 becomes 100 and then 80.
  if (constraints_.MinWidth > 0) w = std::max(w, constraints_.MinWidth);
  if (constraints_.MaxWidth > 0) w = std::min(w, constraints_.MaxWidth);
  if (constraints_.MinHeight > 0) h = std::max(h, constraints_.MinHeight);
  if (constraints_.MaxHeight > 0) h = std::min(h, constraints_.MaxHeight);
  const bool sized = w != width_ || h != height_;
  // This early return also ends the resize cascade: realigning a child that already fits does
  // nothing further.
  if (!sized && l == left_ && t == top_) return;
  left_ = l;
  top_ = t;
  width_ = w;
  height_ = h;
  // The widget and its drawing surface get the new size before Resize, so OnResize handlers see
  // the control as it now is.
  ApplyGeometry();
  if (sized) Resize();
}

void TControl::ApplyGeometry() {
  QWidget* w = WidgetOf(this);
  // A top-level window's geometry is not driven from these fields. For the rest, a negative size
  // reaches the widget as 0 while the field keeps its value.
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
  // Passing the current bounds through again applies the new limits at once, and reports a resize
  // only if they change the size.
  SetBounds(left_, top_, width_, height_);
}

// Children docked to an edge follow the parent's client area.
void TControl::RealignChildren() {
  // Only windowed controls have children. In a 300 by 200 client area, an alBottom child 20 high
  // goes to top 180 and becomes 300 wide; alNone children keep their bounds.
  auto* self = dynamic_cast<TWinControl*>(this);
  if (!self) return;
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
  // Children are placed before the handler runs, so it can read or adjust their final positions.
  RealignChildren();
  if (OnResize) OnResize(this);
}

void TControl::SetVisible(bool v) {
  if (v == visible_) return;
  visible_ = v;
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
  // A new colour of its own ends the following of the parent. The flag must change before
  // ColorChanged, which reads it through EffectiveBackground.
  parentBackground_ = false;
  ColorChanged();
  // A swatch's name is its colour.
  if (d_->accessible && d_->accessible->Swatch) AccessibleNameChanged(this);
}

TColor TControl::EffectiveBackground() const {
  // Climbs until it meets a control that has its own background or no parent.
  if (parentBackground_ && parent_) return parent_->EffectiveBackground();
  return color_;
}

TColor TControl::TextColorOver(TColor Background) const {
  const TColor text = font_.Color();
  // System colours are negative, fixed ones are not. Only a system text colour over a fixed
  // background is adjusted for readability: that text follows the desktop while the background
  // does not. A fixed text colour such as 0x0000FF comes back unchanged over anything.
  const bool fromDesktop = text < 0;  // a system colour
  const bool fixedBehind = Background >= 0;
  if (!fromDesktop || !fixedBehind) return ColorToRGB(text);
  return ReadableTextOn(ColorToRGB(text), Background);
}

namespace {
// Each text role is worked out over the role the toolkit draws it on:
// captions over the window (the parent's background), edit text and check
// marks over the base (the control's own colour), button captions over the
// desktop's button face.
void SetTextRoles(QPalette& pal, TColor overWindow, TColor overBase, TColor overButton) {
  pal.setColor(QPalette::WindowText, ToQColor(overWindow));
  pal.setColor(QPalette::Text, ToQColor(overBase));
  pal.setColor(QPalette::ButtonText, ToQColor(overButton));
}
}  // namespace

void TControl::ColorChanged() {
  QWidget* w = WidgetOf(this);
  if (!w) return;
  // Starts from the widget's present palette so that roles not set here survive.
  QPalette pal = w->palette();
  const QColor bg = ToQColor(EffectiveBackground());
  pal.setColor(QPalette::Window, bg);
  pal.setColor(QPalette::Base, ToQColor(color_));
  // A new background may call for another text colour.
  SetTextRoles(pal, TextColorOver(EffectiveBackground()), TextColorOver(color_), TextColorOver(clBtnFace));
  w->setPalette(pal);
  // Gives a drawn control its first pixels only; later sizes arrive through ApplyGeometry and
  // NativeResized.
  if (auto* dc = dynamic_cast<TControlDC*>(ControlAccess::Surface(this)); dc && dc->image.isNull())
    dc->Resize(width_, height_, ToQRgb(ColorToRGB(EffectiveBackground())));
  w->update();
  // Children with their own background stop the cascade, since nothing below them depends on this
  // colour.
  if (auto* self = dynamic_cast<TWinControl*>(this))
    for (TControl* c : self->controls_)
      if (c->parentBackground_) c->ColorChanged();
}

void TControl::FontChanged() {
  QWidget* w = WidgetOf(this);
  if (!w) return;
  w->setFont(ToQFont(font_));
  // The font carries the text colour, so the text roles must be worked out again as well.
  QPalette pal = w->palette();
  SetTextRoles(pal, TextColorOver(EffectiveBackground()), TextColorOver(color_), TextColorOver(clBtnFace));
  w->setPalette(pal);
}

void TControl::SetText(const String& t) {
  if (t == text_) return;
  text_ = t;
  TextChanged();
  AccessibleNameChanged(this);
}

void TControl::SetHint(const String& h) {
  hint_ = h;
  // The toolkit's own interfaces (buttons, check boxes) read it from here.
  if (QWidget* w = WidgetOf(this)) w->setAccessibleDescription(QString::fromStdU16String(h));
}

void TControl::SetCursor(TCursor c) {
  cursor_ = c;
  if (QWidget* w = WidgetOf(this)) {
    // Unsetting lets the widget show its parent's cursor, which setting an arrow would not.
    if (c == crDefault) w->unsetCursor();
    else w->setCursor(ToQCursor(c));
  }
}

// Calls the virtual WndProc directly, with no queue, so the message is fully handled on return and
// pointers passed in LParam need only live until then.
LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

// The end of the chain for messages no override takes. Callers depend on the 0: HintShow reads it
// as "not refused" and KeyDown as "dialog key not used".
void TControl::WndProc(TMessage& Message) { Message.Result = 0; }

// Only schedules a paint, so several calls can merge into one; Repaint paints before it returns.
void TControl::Invalidate() {
  if (QWidget* w = WidgetOf(this)) w->update();
}

void TControl::Repaint() {
  if (QWidget* w = WidgetOf(this)) w->repaint();
}

TPoint TControl::ClientToScreen(TPoint p) const {
  QWidget* w = WidgetOf(this);
  if (!w) return p;
  // Qt works in logical coordinates, while callers here get native screen pixels. Without a widget
  // the point comes back unconverted.
  const QPoint g = NativeFromLogical(w->mapToGlobal(QPointF(p.X, p.Y)));
  return Point(g.x(), g.y());
}

TPoint TControl::ScreenToClient(TPoint p) const {
  QWidget* w = WidgetOf(this);
  if (!w) return p;
  const QPointF l = w->mapFromGlobal(LogicalFromNative(QPoint(p.X, p.Y)));
  // Rounds down rather than towards zero: a point at -0.5 is just outside and must give -1, where
  // a plain cast would give 0, inside the control.
  return Point(static_cast<int>(std::floor(l.x())), static_cast<int>(std::floor(l.y())));
}

double TControl::ScaleFactor() const {
  QWidget* w = WidgetOf(this);
  return w ? w->devicePixelRatioF() : 1.0;
}

void TControl::SetPopupMenu(TPopupMenu* Menu) {
  if (Menu == popupMenu_) return;
  // Both sides of the link change together, so the old menu no longer refers to this control.
  if (popupMenu_) popupMenu_->Detach(this);
  popupMenu_ = Menu;
  if (popupMenu_) popupMenu_->Attach(this);
}

bool TControl::DoContextPopup(TPoint MousePos) {
  bool handled = false;
  if (OnContextPopup) OnContextPopup(this, MousePos, handled);
  if (handled) return true;
  if (!popupMenu_) return false;
  // ControlAccess::KeyDown passes (-1, -1) for the menu key. The handler sees that raw value, but
  // the menu opens at the centre: (40, 10) for an 80 by 20 control. Returning false lets KeyDown
  // ask the parent next.
  const bool fromKey = MousePos.X == -1 && MousePos.Y == -1;
  const TPoint at = ClientToScreen(fromKey ? Point(Width() / 2, Height() / 2) : MousePos);
  popupMenu_->Popup(at.X, at.Y);
  return true;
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
  w->clickFocus = false;
  // Tells Qt not to fill the background before painting, so the control's own drawing must cover
  // the whole widget.
  w->setAttribute(Qt::WA_OpaquePaintEvent);
  w->setFocusPolicy(Qt::NoFocus);
  auto dc = std::make_unique<TControlDC>();
  dc->widget = w;
  surface = std::move(dc);
  // The canvas is handed a bare pointer to the surface, so it must be made after the surface has
  // moved to its owner, and the surface must outlive its use.
  canvas = std::make_unique<TCanvas>(surface.get());
  return w;
}
}  // namespace

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner) {
  // The argument is evaluated first, so surface_ already exists when SetWidget runs ColorChanged
  // and ApplyGeometry, which size it.
  ControlAccess::SetWidget(this, MakeDrawnWidget(this, surface_, canvas_));
}

TGraphicControl::~TGraphicControl() = default;

// ---- TWinControl ---------------------------------------------------------------

// A plain window until a derived control installs the widget it stands on.
TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), handle_(std::make_unique<TWindowHandle>()) {
  auto* w = new Host<QWidget>(this);
  w->plainWindow = true;
  w->clickFocus = false;
  w->setFocusPolicy(Qt::NoFocus);
  // Moves arrive with no button held too, for hover cursors.
  w->setMouseTracking(true);
  ControlAccess::SetWidget(this, w);
}

HWND TWinControl::Handle() const {
  // Refreshed on each call because SetWidget may have replaced the widget; the handle's own
  // address stays the same. BeginPaint compares this widget with the one being painted.
  handle_->widget = WidgetOf(this);
  return handle_.get();
}

void TWinControl::SetDoubleBuffered(bool b) {
  doubleBuffered_ = b;
  if (QWidget* w = WidgetOf(this)) w->setAttribute(Qt::WA_OpaquePaintEvent, b);
}

void TWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      // With no device context supplied, an empty paint is still begun and ended, which
      // PaintsBegun counts. BeginPaint allocates the context that EndPaint deletes, so the two
      // must stay paired.
      if (!PaintDCOf(Message)) {
        PAINTSTRUCT ps;
        BeginPaint(Handle(), &ps);
        EndPaint(Handle(), &ps);
      }
      Message.Result = 0;
      break;
    case CM_DIALOGKEY:
      Message.Result = 0;
      // Offers the key to children in insertion order, each passing it on to its own children,
      // until one answers non-zero.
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
  // Each pass must shrink the list: SetParent(nullptr) and ~TControl both take the child out of
  // controls_. Detaching also moves the child's widget away, which Qt would otherwise delete along
  // with this window.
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
  if (!Parent()) return -1;
  const auto& tabs = Parent()->tabList_;
  auto it = std::find(tabs.begin(), tabs.end(), this);
  // Gives -1 both without a parent and when the control is not in the parent's list.
  return it == tabs.end() ? -1 : static_cast<int>(it - tabs.begin());
}

void TWinControl::SetTabOrder(int n) {
  if (!Parent()) return;
  auto& tabs = Parent()->tabList_;
  tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
  // Clamped after the removal, so the last valid place is the end of the others: moving A to 5 in
  // A, B, C clamps to 2 and gives B, C, A.
  n = std::clamp(n, 0, static_cast<int>(tabs.size()));
  tabs.insert(tabs.begin() + n, this);
}

void TWinControl::SetTabStop(bool t) {
  tabStop_ = t;
  if (QWidget* w = ControlAccess::FocusWidget(this)) {
    // A bare window, or a face the control draws, is not focused by a click
    // on its own: the control decides in MouseDown, as it would on the
    // platform it was written for.
    auto* host = dynamic_cast<IControlHost*>(w);
    const Qt::FocusPolicy take = host && !host->clickFocus ? Qt::TabFocus : Qt::StrongFocus;
    // Losing the tab stop leaves click focus, except that a widget that took no focus at all still
    // takes none.
    w->setFocusPolicy(t ? take : (w->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus));
  }
}

bool TWinControl::CanFocus() const {
  // The widget that takes focus may be an inner one named by SetFocusWidget, so its policy is the
  // one that counts.
  QWidget* w = ControlAccess::FocusWidget(this);
  if (!w || w->focusPolicy() == Qt::NoFocus) return false;
  return Showing();
}

namespace {
Qt::FocusReason& CurrentFocusReason() {
  static Qt::FocusReason reason = Qt::OtherFocusReason;
  return reason;
}
}  // namespace

// Scopes nest: each remembers the reason it found and puts it back, so they must end in reverse
// order, as local variables do.
FocusReasonScope::FocusReasonScope(Qt::FocusReason reason) : outer_(CurrentFocusReason()) {
  CurrentFocusReason() = reason;
}
FocusReasonScope::~FocusReasonScope() { CurrentFocusReason() = outer_; }

void TWinControl::SetFocus() {
  if (QWidget* w = ControlAccess::FocusWidget(this)) w->setFocus(CurrentFocusReason());
}

bool TWinControl::Focused() const {
  QWidget* w = ControlAccess::FocusWidget(this);
  return w && w->hasFocus();
}

void TWinControl::HandleNeeded() {
  // Runs the creation steps once. The flag is set last, so creation that throws is tried again
  // next time.
  if (handleAllocated_) return;
  TCreateParams params;
  CreateParams(params);
  style_ = params.Style;
  CreateWindowHandle(params);
  handleAllocated_ = true;
}

void TWinControl::RecreateWnd() {
  // Clearing the flag makes HandleNeeded run CreateParams and CreateWindowHandle again, which is
  // how changed styles take effect.
  handleAllocated_ = false;
  HandleNeeded();
  Invalidate();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  constexpr DWORD WS_CHILD = 0x40000000, WS_VISIBLE = 0x10000000, WS_TABSTOP = 0x00010000;
  // A snapshot: later changes to visibility or tab stop reach style_ only through RecreateWnd.
  Params.Style = WS_CHILD | (Visible() ? WS_VISIBLE : 0) | (tabStop_ ? WS_TABSTOP : 0);
}

void TWinControl::KeyDown(Word& Key, TShiftState Shift) {
  // If Key is 0 on return, ControlAccess::KeyDown reports the key as used up.
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::CollectTabOrder(std::vector<TWinControl*>& out) const {
  // Puts a control ahead of its own descendants, and those ahead of its next sibling.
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
  // An unknown or null current starts just outside the list, so the first step lands on index 0
  // going forward and n - 1 going back.
  int start = it == order.end() ? (forward ? -1 : n) : static_cast<int>(it - order.begin());
  for (int step = 1; step <= n; ++step) {
    int i = forward ? start + step : start - step;
    // The second modulo handles negatives: with n = 4, index -1 stays -1, then becomes 3. After n
    // steps every place has been tried; current itself is never returned.
    i = ((i % n) + n) % n;
    TWinControl* c = order[static_cast<size_t>(i)];
    if (c != current && c->TabStop() && c->CanFocus()) return c;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* current, bool forward) {
  TWinControl* next = FindNextControl(current, forward);
  if (!next) return;
  // Must still be alive when SetFocus reads the reason. Widgets react to it: a Qt line edit, for
  // one, selects its text when reached by Tab.
  const FocusReasonScope walk(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  next->SetFocus();
}

// ---- TCustomControl ------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {
  // Replaces the plain window made by the TWinControl constructor, which SetWidget deletes. The
  // new widget takes no focus until SetTabStop(true).
  ControlAccess::SetWidget(this, MakeDrawnWidget(this, surface_, canvas_));
}

TCustomControl::~TCustomControl() = default;
