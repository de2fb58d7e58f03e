#include "Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QPointer>
#include <QProxyStyle>
#include <QSettings>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <map>

#include "Clipboard.h"
#include "WindowManager_p.h"
#include "QtHost_p.h"
#include "WinApi_p.h"
#include "Window_p.h"

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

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
  SetWidget(w);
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

HWND TForm::Handle() { return &static_cast<FormWidget*>(Widget())->handle; }

int TForm::ClientWidth() const { return Width(); }
int TForm::ClientHeight() const { return Height(); }
void TForm::SetClientWidth(int w) { SetClientSize(w, Height()); }
void TForm::SetClientHeight(int h) { SetClientSize(Width(), h); }

void TForm::SetClientSize(int w, int h) {
  SetBounds(Left(), Top(), w, h);
  QWidget* wid = Widget();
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
  Widget()->setWindowTitle(QString::fromStdU16String(t));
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
  QWidget* w = Widget();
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
// its place instead of jumping there.
void TForm::PlaceOnScreen() {
  if (autoSize_) FitToContent();
  QWidget* w = Widget();
  w->winId();
  if (FixedSize(borderStyle_)) MarkFixedSize(w->windowHandle());
  if (placed_) return;
  placed_ = true;
  const QMargins frame = w->isVisible() ? CurrentFrame(w->windowHandle()) : FrameBeforeMap(w->windowHandle());
  QRect area;
  if (position_ == TPosition::poScreenCenter) {
    if (QScreen* s = QGuiApplication::primaryScreen()) area = s->geometry();
  } else if ((position_ == TPosition::poMainFormCenter || position_ == TPosition::poOwnerFormCenter) &&
             Application && Application->MainForm() && Application->MainForm() != this &&
             Application->MainForm()->Widget()->isVisible()) {
    QWidget* main = Application->MainForm()->Widget();
    area = main->geometry().marginsAdded(CurrentFrame(main->windowHandle()));
  } else if (position_ != TPosition::poDesigned) {
    if (QScreen* s = QGuiApplication::primaryScreen()) area = s->geometry();
  }
  if (area.isValid()) {
    const QSize outer = w->size().grownBy(frame);
    const int x = area.left() + (area.width() - outer.width()) / 2;
    const int y = area.top() + (area.height() - outer.height()) / 2;
    SetBounds(x, y, Width(), Height());
  }
  w->move(Left() + frame.left(), Top() + frame.top());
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
  auto* fw = static_cast<FormWidget*>(Widget());
  if (fw->modalLoop) fw->modalLoop->quit();
  if (Application && Application->MainForm() == this) Application->Terminate();
  return true;
}

void TForm::Close() {
  if (Widget()->isVisible()) {
    Widget()->close();
  } else {
    // A window that was never shown still runs its close event.
    CloseQuery();
  }
}

void TForm::SetModalResult(int m) {
  modalResult_ = m;
  if (modal_ && m != mrNone) Close();
}

namespace {
bool Showing(const TControl* c) {
  for (; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void CollectButtons(const TWinControl* parent, std::vector<TButton*>& out) {
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (auto* b = dynamic_cast<TButton*>(c); b && Showing(b)) out.push_back(b);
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
  auto* fw = static_cast<FormWidget*>(Widget());
  // The window stands over the one that was active, else over the main window.
  QWidget* over = QApplication::activeWindow();
  if ((!over || over == fw) && Application && Application->MainForm() && Application->MainForm() != this)
    over = Application->MainForm()->Widget();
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

// ---- application ---------------------------------------------------------------

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
  if (!qApp) {
    new QApplication(argc, argv);
    ownsToolkit_ = true;
  }
  QApplication::setQuitOnLastWindowClosed(false);
  Application = this;
  Screen = new TScreen(this);
}

TApplication::~TApplication() {
  DestroyComponents();
  if (keepClipboard_) KeepClipboardAfterExit();
  Screen = nullptr;
  if (Application == this) Application = nullptr;
  if (ownsToolkit_) delete qApp;
}

void InitializeFonts();  // Fonts.cpp

namespace {
// The desktop's own style, with the tighter metrics of the classic controls the
// layouts were designed with, so captions fit the sizes they were given.
class ClassicMetricsStyle : public QProxyStyle {
 public:
  ClassicMetricsStyle() : QProxyStyle(QStringLiteral("Fusion")) {}
  int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
    switch (m) {
      case PM_CheckBoxLabelSpacing:
      case PM_RadioButtonLabelSpacing: return 4;   // px between the box and its caption
      case PM_IndicatorWidth: case PM_IndicatorHeight:
      case PM_ExclusiveIndicatorWidth: case PM_ExclusiveIndicatorHeight: return 13;  // px
      default: return QProxyStyle::pixelMetric(m, o, w);
    }
  }
};
}  // namespace

// The program keeps nothing between runs, but Qt's own dialogs remember state
// (the colour dialog its custom colours) in the user's settings. Their
// user-scope settings go to a place that can be neither read nor created.
constexpr const char* kNoSettings = "/proc/velmora-keeps-no-settings";

void TApplication::Initialize() {
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, QString::fromLatin1(kNoSettings));
  QApplication::setStyle(new ClassicMetricsStyle);
  InitializeFonts();
  QIcon icon;
  // The larger pictures serve scaled screens; each is drawn for its size.
  for (int size : {16, 32, 48, 64, 128}) icon.addFile(QStringLiteral(":/icon%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
}

void TApplication::SetTitle(const String& t) {
  title_ = t;
  // Not the display name: the toolkit would append that to every window caption.
  QGuiApplication::setApplicationName(QString::fromStdU16String(t));
}

void CloseOnTerminationSignals();  // Signals.cpp

void TApplication::Run() {
  CloseOnTerminationSignals();
  if (mainForm_) mainForm_->Show();
  if (!terminated_) QApplication::exec();
}

void TApplication::ProcessMessages() { QApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::Terminate() {
  terminated_ = true;
  QApplication::quit();
}

// ---- screen ---------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
  // The standard slots hold the desktop's own cursors.
  for (TCursor n : {crDefault, crArrow, crCross, crIBeam, crDrag, crNoDrop, crHandPoint})
    cursors_[n] = RegisterCursor(ToQCursor(n));
}

TScreen::~TScreen() {
  for (auto& [n, h] : cursors_) DestroyCursor(h);
}

HCURSOR TScreen::Cursors(TCursor n) const {
  auto it = cursors_.find(n);
  return it == cursors_.end() ? 0 : it->second;
}

void TScreen::SetCursors(TCursor n, HCURSOR h) {
  if (HCURSOR old = Cursors(n); old && old != h) DestroyCursor(old);
  cursors_[n] = h;
}

void TScreen::SetCursor(TCursor n) {
  cursor_ = n;
  if (n == crDefault) RestoreWindowCursors();
  else ::SetCursor(Cursors(n));
}

// In physical pixels, as the pointer and the screen's pixels are.
int TScreen::Width() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? static_cast<int>(std::lround(s->geometry().width() * s->devicePixelRatio())) : 0;
}

int TScreen::Height() const {
  QScreen* s = QGuiApplication::primaryScreen();
  return s ? static_cast<int>(std::lround(s->geometry().height() * s->devicePixelRatio())) : 0;
}

// ---- stored layouts -------------------------------------------------------------

void LoadLayout(TForm* form, const TLayoutRow* rows, size_t count) {
  std::map<TWinControl*, std::vector<std::pair<int, TWinControl*>>> tabs;
  for (size_t i = 0; i < count; ++i) {
    const TLayoutRow& row = rows[i];
    TComponent* comp = row.Create(form);
    comp->SetName(row.Name);
    comp->SetTag(row.Tag);
    if (auto* c = dynamic_cast<TControl*>(comp)) {
      TWinControl* parent = form;
      if (row.Parent) parent = dynamic_cast<TWinControl*>(form->FindComponent(row.Parent));
      if (row.Font) {
        c->Font()->Set(row.Font->Name, row.Font->Height, row.Font->Color, row.Font->Style);
      } else if (parent) {
        c->Font()->Assign(*parent->Font());
      }
      if (row.Color != kNoColor) c->SetColor(row.Color);
      c->SetBounds(row.Left, row.Top, row.Width, row.Height);
      c->SetParent(parent);
      if (row.Text) c->SetText(row.Text);
      if (auto* wc = dynamic_cast<TWinControl*>(c); wc && row.TabOrder != kNoTab)
        tabs[parent].push_back({row.TabOrder, wc});
    }
    if (row.Setup) row.Setup(form, comp);
  }
  // Tab orders are stored per parent; apply them lowest first so each lands in its place.
  for (auto& [parent, list] : tabs) {
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, c] : list) c->SetTabOrder(order);
  }
}
