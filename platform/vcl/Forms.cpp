#include "Forms.h"
#include "Forms_p.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>

#include "Placement_p.h"
#include "Controls_p.h"
#include "Window_p.h"
#include "WindowManager_p.h"

// ---- the form's window ---------------------------------------------------------

class FormWidget : public Host<QWidget> {
 public:
  FormWidget(TForm* f) : Host<QWidget>(f), form(f) {}
  TForm* form;
  TWindowHandle handle;
  QEventLoop* modalLoop = nullptr;
  bool activeWhenHidden = false;

 protected:
  // Whether the keyboard was here is known only before the window goes:
  // the toolkit lets go of the active window as it hides it.
  void setVisible(bool visible) override {
    if (!visible && isVisible()) activeWhenHidden = isActiveWindow();
    Host<QWidget>::setVisible(visible);
  }
  void closeEvent(QCloseEvent* e) override {
    if (!form || !form->CloseQuery()) {
      e->ignore();
      return;
    }
    e->accept();
  }
  void showEvent(QShowEvent* e) override {
    Host<QWidget>::showEvent(e);
    if (!form) return;
    if (!QApplication::focusWidget() || QApplication::focusWidget()->window() != this)
      if (TWinControl* first = form->FindNextControl(nullptr, true)) first->SetFocus();
  }
  // Keys that no control kept end up here: Enter, Escape and the letters of
  // "&" accelerators go to the window's buttons first.
  void keyPressEvent(QKeyEvent* e) override {
    if (form && !(e->modifiers() & Qt::ControlModifier)) {
      const Word key = VirtualKeyFromQt(e->key(), e->modifiers());
      const QString text = e->text();
      const char16_t ch = text.size() == 1 && text[0].isLetterOrNumber() ? text[0].unicode() : 0;
      if ((key == VK_RETURN || key == VK_ESCAPE || ch != 0) && form->DialogKey(key, ch)) {
        e->accept();
        return;
      }
    }
    Host<QWidget>::keyPressEvent(e);
  }
  // Tab and Shift+Tab walk the window's own tab order.
  bool focusNextPrevChild(bool next) override {
    if (!form) return Host<QWidget>::focusNextPrevChild(next);
    auto* current = dynamic_cast<TWinControl*>(ControlOf(QApplication::focusWidget()));
    form->SelectNext(current, next);
    return true;
  }
};

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  auto* w = new FormWidget(this);
  w->handle.widget = w;
  w->setAttribute(Qt::WA_QuitOnClose, false);
  w->setAutoFillBackground(true);
  ControlAccess::SetWidget(this, w);
  ApplyWindowFlags();
  TControl::SetVisible(false);  // a window shows only when asked to
  if (Screen) Screen->forms_.push_back(this);
}

TForm::~TForm() {
  if (Screen) {
    auto& forms = Screen->forms_;
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  }
  if (Application && Application->MainForm() == this) Application->SetMainForm(nullptr);
}

HWND TForm::Handle() { return &static_cast<FormWidget*>(WidgetOf(this))->handle; }

int TForm::ClientWidth() const { return Width(); }
int TForm::ClientHeight() const { return Height(); }
void TForm::SetClientWidth(int w) { SetClientSize(w, Height()); }
void TForm::SetClientHeight(int h) { SetClientSize(Width(), h); }

void TForm::SetClientSize(int w, int h) {
  SetBounds(Left(), Top(), w, h);
  QWidget* wid = WidgetOf(this);
  if (borderStyle_ == TFormBorderStyle::bsSizeable || borderStyle_ == TFormBorderStyle::bsSizeToolWin) {
    wid->setMinimumSize(0, 0);
    wid->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    wid->resize(w, h);
  } else {
    wid->setFixedSize(w, h);  // a single border cannot be dragged to another size
  }
}

void TForm::SetText(const String& t) {
  TControl::SetText(t);
  WidgetOf(this)->setWindowTitle(QString::fromStdU16String(t));
}

void TForm::SetBorderStyle(TFormBorderStyle b) {
  borderStyle_ = b;
  ApplyWindowFlags();
  SetClientSize(Width(), Height());
}

void TForm::SetBorderIcons(TBorderIcons b) {
  borderIcons_ = b;
  ApplyWindowFlags();
}

namespace {
// The styles whose size the user cannot change.
bool FixedSize(TFormBorderStyle b) {
  return b != TFormBorderStyle::bsSizeable && b != TFormBorderStyle::bsSizeToolWin;
}
}  // namespace

void TForm::ApplyWindowFlags() {
  Qt::WindowFlags f = Qt::Window | Qt::CustomizeWindowHint;
  switch (borderStyle_) {
    case TFormBorderStyle::bsNone: f = Qt::Window | Qt::FramelessWindowHint; break;
    case TFormBorderStyle::bsToolWindow:
    case TFormBorderStyle::bsSizeToolWin: f = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
    case TFormBorderStyle::bsDialog: f = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint; break;
    default: f |= Qt::WindowTitleHint; break;
  }
  if (borderStyle_ != TFormBorderStyle::bsNone && (borderIcons_ & biSystemMenu)) {
    f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    const bool plain = borderStyle_ == TFormBorderStyle::bsSingle || borderStyle_ == TFormBorderStyle::bsSizeable;
    if (plain && (borderIcons_ & biMinimize)) f |= Qt::WindowMinimizeButtonHint;
    if (plain && (borderIcons_ & biMaximize) && borderStyle_ == TFormBorderStyle::bsSizeable)
      f |= Qt::WindowMaximizeButtonHint;
  }
  // The toolkit tells the window manager that a window stands for another
  // (WM_TRANSIENT_FOR) only for a dialog, so a plain window shown modally is one.
  if (modal_ && (f & Qt::WindowType_Mask) == Qt::Window) f = (f & ~Qt::WindowType_Mask) | Qt::Dialog;
  QWidget* w = WidgetOf(this);
  const bool shown = w->isVisible();
  w->setWindowFlags(f);
  if (shown) {
    w->show();
    if (FixedSize(borderStyle_)) MarkFixedSize(w->windowHandle());
  }
}

// A window that sizes itself to its content takes the extent of its visible controls.
void TForm::FitToContent() {
  int right = 0, bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* c = Controls(i);
    if (!c->Visible()) continue;
    right = std::max(right, c->Left() + c->Width());
    bottom = std::max(bottom, c->Top() + c->Height());
  }
  if (right > 0 && bottom > 0) SetClientSize(right, bottom);
}

// Left and Top are the outer frame's corner, as the window manager draws the
// frame, and a centred window is centred with its frame. The window manager is
// asked for the frame before the window first maps, so the window appears in
// its place instead of jumping there; when the frame it draws is another, the
// window moves once as it first shows.
void TForm::PlaceOnScreen() {
  if (autoSize_) FitToContent();
  QWidget* w = WidgetOf(this);
  w->winId();
  if (FixedSize(borderStyle_)) MarkFixedSize(w->windowHandle());
  if (placed_) return;
  placed_ = true;
  QRect area;
  if (position_ == TPosition::poScreenCenter) {
    if (QScreen* s = QGuiApplication::primaryScreen()) area = s->geometry();
  } else if ((position_ == TPosition::poMainFormCenter || position_ == TPosition::poOwnerFormCenter) &&
             Application && Application->MainForm() && Application->MainForm() != this &&
             WidgetOf(Application->MainForm())->isVisible()) {
    area = OuterFrame(WidgetOf(Application->MainForm()));
  } else if (position_ != TPosition::poDesigned) {
    if (QScreen* s = QGuiApplication::primaryScreen()) area = s->geometry();
  }
  FrameCorner corner;
  if (area.isValid()) corner = [area](QSize outer) { return CentredIn(area, outer); };
  else corner = [at = QPoint(Left(), Top())](QSize) { return at; };
  PlaceByFrame(w, corner, [this](QPoint at) { SetBounds(at.x(), at.y(), Width(), Height()); });
}

void TForm::SetVisible(bool v) {
  if (v) PlaceOnScreen();
  TWinControl::SetVisible(v);
  if (v && OnShow) OnShow(this);
}

TWinControl* TForm::ActiveControl() const {
  auto* c = dynamic_cast<TWinControl*>(ControlOf(QApplication::focusWidget()));
  return c && c != this ? c : nullptr;
}

void TForm::SetActiveControl(TWinControl* c) {
  if (c) c->SetFocus();
}

void TForm::DoCreate() {
  if (OnCreate) OnCreate(this);
}

void TForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

// The close event decides; a main window that closes ends the program.
bool TForm::CloseQuery() {
  TCloseAction action = TCloseAction::caHide;
  if (modal_ && modalResult_ == mrNone) modalResult_ = mrCancel;
  DoClose(action);
  if (action == TCloseAction::caNone) {
    if (modal_) modalResult_ = mrNone;
    return false;
  }
  TControl::SetVisible(false);
  auto* fw = static_cast<FormWidget*>(WidgetOf(this));
  if (fw->modalLoop) fw->modalLoop->quit();
  if (Application && Application->MainForm() == this) Application->Terminate();
  return true;
}

void TForm::Close() {
  if (WidgetOf(this)->isVisible()) {
    WidgetOf(this)->close();
  } else {
    // A window that was never shown still runs its close event.
    CloseQuery();
  }
}

// Another client may destroy the main window (a session tool, a window
// manager's clean-up): the program ends as its close box would end it. A
// window the toolkit destroys itself has left the widget by the time the
// server tells of it.
void CloseWhenMainWindowDestroyed() {
  WhenWindowDestroyed([](uintptr_t window) {
    if (!Application || Application->Terminated()) return;
    TForm* main = Application->MainForm();
    if (!main || WidgetOf(main)->internalWinId() != window) return;
    main->Close();
    if (!Application->Terminated()) Application->Terminate();
  });
}

void TForm::SetModalResult(int m) {
  modalResult_ = m;
  if (modal_ && m != mrNone) Close();
}

namespace {
void CollectButtons(const TWinControl* parent, std::vector<TButton*>& out) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(c); b && b->Showing()) out.push_back(b);
    if (auto* wc = dynamic_cast<TWinControl*>(c)) CollectButtons(wc, out);
  }
}

// Whether the caption marks `ch` as its accelerator: "&" before it, "&&" being a plain ampersand.
bool IsAccel(char16_t ch, const String& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return QChar(caption[i + 1]).toUpper() == QChar(ch).toUpper();
  }
  return false;
}
}  // namespace

bool TForm::DialogKey(Word Key, char16_t Char) {
  std::vector<TButton*> buttons;
  CollectButtons(this, buttons);
  TButton* target = nullptr;
  auto first = [&](auto pred) {
    auto it = std::find_if(buttons.begin(), buttons.end(), pred);
    return it == buttons.end() ? nullptr : *it;
  };
  if (Key == VK_RETURN) {
    // A focused button takes Enter itself; otherwise the default button does.
    target = first([](TButton* b) { return b->Focused(); });
    if (!target) target = first([](TButton* b) { return b->Default(); });
  } else if (Key == VK_ESCAPE) {
    target = first([](TButton* b) { return b->Cancel(); });
  } else if (Char != 0) {
    target = first([Char](TButton* b) { return IsAccel(Char, b->Caption()); });
    // A mnemonic takes the focus to its button, as keyboard focus.
    if (target && target->CanFocus()) {
      const FocusReasonScope mnemonic(Qt::ShortcutFocusReason);
      target->SetFocus();
    }
  }
  if (!target) return false;
  target->Click();
  return true;
}

// Enter and Escape that the focused control does not keep belong to the
// window's buttons before the control sees them; Ctrl+Enter stays the control's.
void TForm::WndProc(TMessage& Message) {
  if (Message.Msg == CM_DIALOGKEY) {
    const auto key = static_cast<Word>(Message.WParam);
    const auto shift = static_cast<TShiftState>(Message.LParam);
    if ((key == VK_RETURN || key == VK_ESCAPE) && !(shift & ssCtrl) && DialogKey(key, 0)) {
      Message.Result = 1;
      return;
    }
  }
  TWinControl::WndProc(Message);
}

int TForm::ShowModal() {
  auto* fw = static_cast<FormWidget*>(WidgetOf(this));
  // The window stands over the one that was active, else over the main window.
  QWidget* over = QApplication::activeWindow();
  if ((!over || over == fw) && Application && Application->MainForm() && Application->MainForm() != this)
    over = WidgetOf(Application->MainForm());
  if (over == fw || (over && !over->isVisible())) over = nullptr;

  modal_ = true;
  modalResult_ = mrNone;
  ApplyWindowFlags();
  fw->setWindowModality(Qt::ApplicationModal);
  fw->winId();
  if (QWindow* h = fw->windowHandle()) h->setTransientParent(over ? over->windowHandle() : nullptr);
  QEventLoop loop;
  fw->modalLoop = &loop;
  // Every way out, an exception passing included, leaves the window hidden and no longer modal.
  struct Restore {
    TForm* form;
    FormWidget* fw;
    QPointer<QWidget> over;
    ~Restore() {
      fw->modalLoop = nullptr;
      form->modal_ = false;
      if (form->Visible()) form->TControl::SetVisible(false);
      const bool active = fw->activeWhenHidden;
      fw->setWindowModality(Qt::NonModal);
      if (QWindow* h = fw->windowHandle()) h->setTransientParent(nullptr);
      form->ApplyWindowFlags();
      // The keyboard goes back to the window this one stood over; a window
      // manager would see to that, but without one X leaves it nowhere.
      if (active && over && over->isVisible()) over->activateWindow();
    }
  } restore{this, fw, over};
  SetVisible(true);
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) fw->raise();  // nothing to stack there
  fw->activateWindow();
  if (fw->isVisible() && modalResult_ == mrNone) loop.exec(QEventLoop::DialogExec);
  return modalResult_;
}
