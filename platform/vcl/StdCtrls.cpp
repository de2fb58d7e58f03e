/*
 * Builds the classic standard controls on top of Qt: the label and the link paint their own face
 * onto a control surface, while the edit, button, check box and radio group each wrap a native
 * widget. A wrapping constructor makes its widget and hands it to ControlAccess::SetWidget; later
 * methods fetch it with WidgetOf and cast it back to the type the constructor made, so the two
 * must agree. Edit text, check marks and the chosen radio item are read from the widgets, not from
 * copies. User actions come back as Qt signals, which lambdas turn into Click or Change.
 */
#include "StdCtrls.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "Accessible.h"
#include "ClassicStyle_p.h"
#include "Forms.h"
#include "Controls_p.h"
#include "Fonts_p.h"

namespace {
QString Q(const String& s) { return QString::fromStdU16String(s); }
}  // namespace

// ---- label -------------------------------------------------------------------

namespace {
// A label's face: its background, then its text from the top-left corner,
// cut at its edges; one line unless it wraps.
void PaintLabelFace(QPainter& p, const QRect& face, const QColor& background, const QColor& text, TFont& font,
                    const String& caption, bool wrap) {
  // The background goes first because it fills the whole face and would cover the text.
  p.fillRect(face, background);
  p.setFont(ToQFont(font));
  p.setPen(text);
  // TextShowMnemonic underlines the letter after a single "&" instead of printing the "&".
  p.drawText(face, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | (wrap ? Qt::TextWordWrap : 0), Q(caption));
}
}  // namespace

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {}

// The text colour is worked out from the same effective background that fills the face, so the two
// stay matched when either changes.
void TLabel::Paint() {
  auto* dc = static_cast<TControlDC*>(surface_.get());
  // Without a surface there is nothing to open a painter on, so the paint is skipped.
  if (!dc->Surface()) return;
  QPainter p(dc->Surface());
  PaintLabelFace(p, QRect(0, 0, dc->width, dc->height), ToQColor(EffectiveBackground()),
                 ToQColor(TextColorOver(EffectiveBackground())), *Font(), Text(), wordWrap_);
}

// ---- link ----------------------------------------------------------------------

TLinkLabel::TLinkLabel(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }

void TLinkLabel::Paint() {
  auto* dc = static_cast<TControlDC*>(surface_.get());
  if (!dc->Surface()) return;
  QPainter p(dc->Surface());
  const QRect face(0, 0, dc->width, dc->height);
  const QColor background = ToQColor(EffectiveBackground());
  PaintLabelFace(p, face, background, ToQColor(TextColorOver(EffectiveBackground())), *Font(), Text(), false);
  // The focus frame is drawn last, over the face, and only when the focus is one the keyboard
  // should show.
  if (ShowsKeyboardFocus(WidgetOf(this))) DrawFocusFrame(p, face, background);
}

void TLinkLabel::KeyDown(Word& Key, TShiftState Shift) {
  // The base class sees the key first and, as Key is a reference, may change it; the click test
  // below uses what it leaves.
  TCustomControl::KeyDown(Key, Shift);
  if (!IsClickKey(Key, Shift)) return;
  // Zero marks the key as used up, and it is set before Click runs the link's action.
  Key = 0;
  Click();
}

void TLinkLabel::WndProc(TMessage& Message) {
  // WParam holds the key being asked about. For Enter the link claims the key, so it reaches
  // KeyDown; for other keys the answer is 0, which leaves Tab free to move the focus. The base
  // class does not see this message.
  if (Message.Msg == WM_GETDLGCODE) {
    Message.Result = Message.WParam == VK_RETURN ? DLGC_WANTALLKEYS : 0;
    return;
  }
  TCustomControl::WndProc(Message);
}

// ---- edit --------------------------------------------------------------------

namespace {
// An edit shows the classic focus frame inside its border (at its edge when
// it has none) besides the caret, which a read-only edit does not show.
class EditWidget : public Host<QLineEdit> {
 public:
  using Host<QLineEdit>::Host;

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The line edit paints itself first; the frame then goes on top with a painter of its own,
    // opened after the base's painting is done.
    Host<QLineEdit>::paintEvent(e);
    if (!ShowsKeyboardFocus(this)) return;
    QPainter p(this);
    // A frame width of 2 turns a 100 by 20 widget into a 96 by 16 focus frame; without a border
    // the inset is 0 and the frame runs along the edge.
    const int inset = hasFrame() ? style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this) : 0;
    DrawFocusFrame(p, rect().adjusted(inset, inset, -inset, -inset), palette().color(QPalette::Base));
  }
};
}  // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  auto* w = new EditWidget(this);
  w->setFocusPolicy(Qt::StrongFocus);
  // textChanged fires for typing and for SetText alike, so both reach the virtual Change. The
  // receiver is the connection's context: once it is destroyed, Qt no longer calls the lambda.
  QObject::connect(w, &QLineEdit::textChanged, ControlAccess::Receiver(this), [this](const QString&) { Change(); });
  ControlAccess::SetWidget(this, w);
  SetTabStop(true);
  SetColor(clWindow);
}

String TEdit::Text() const {
  return static_cast<QLineEdit*>(WidgetOf(this))->text().toStdU16String();
}

void TEdit::SetText(const String& t) {
  auto* e = static_cast<QLineEdit*>(WidgetOf(this));
  const QString q = Q(t);
  // QLineEdit::setText drops the selection and the undo history and moves the caret to the end, so
  // setting the text already shown leaves the widget alone.
  if (e->text() == q) return;
  e->setText(q);
}

void TEdit::SetMaxLength(int n) {
  maxLength_ = n;
  // Zero or less means no limit of the control's own and falls back to 32767, QLineEdit's default,
  // while MaxLength() still answers the number given. A limit shorter than the present text cuts
  // that text.
  static_cast<QLineEdit*>(WidgetOf(this))->setMaxLength(n > 0 ? n : 32767);
}

void TEdit::SetReadOnly(bool r) {
  readOnly_ = r;
  static_cast<QLineEdit*>(WidgetOf(this))->setReadOnly(r);
}

void TEdit::SetBorderStyle(TBorderStyle b) {
  auto* e = static_cast<QLineEdit*>(WidgetOf(this));
  e->setFrame(b != TBorderStyle::bsNone);
  if (b == TBorderStyle::bsNone) {
    e->setTextMargins(0, 0, 0, 0);
    e->setContentsMargins(0, 0, 0, 0);
  }
}

void TEdit::SelectAll() { static_cast<QLineEdit*>(WidgetOf(this))->selectAll(); }

// Accessibility is told before OnChange runs. OnChange may be unset, hence the test.
void TEdit::Change() {
  // With an up-down, the text is a spin button's value.
  AccessibleValueChanged(this);
  if (OnChange) OnChange(this);
}

// ---- button ------------------------------------------------------------------

namespace {
// A push button whose caption wraps onto as many lines as the button needs.
class WrapButton : public Host<QPushButton> {
 public:
  using Host<QPushButton>::Host;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The caption is taken out of the option so that the style draws only the bevel; the wrapped
    // text is then drawn by hand inside the style's contents area, narrowed by one pixel on each
    // side.
    const QString caption = opt.text;
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    const QRect r = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this).adjusted(1, 0, -1, 0);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, caption);
    if (opt.state & QStyle::State_HasFocus) {
      QStyleOptionFocusRect focus;
      // Copies only the fields common to all style options, such as state and palette. It must
      // come before the rectangle is set, as it overwrites that too.
      focus.QStyleOption::operator=(opt);
      focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &opt, this);
      focus.backgroundColor = palette().color(QPalette::Button);
      p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
  }
};
}  // namespace

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  auto* w = new WrapButton(this);
  w->nativeClick = true;
  w->setFocusPolicy(Qt::StrongFocus);
  // With auto-default on, Qt lets a focused button in a dialog take over as the default one; off,
  // only SetDefault decides.
  w->setAutoDefault(false);
  QObject::connect(w, &QPushButton::clicked, ControlAccess::Receiver(this), [this] { TButton::Click(); });
  ControlAccess::SetWidget(this, w);
  SetTabStop(true);
}

void TButton::SetText(const String& t) {
  TControl::SetText(t);
  static_cast<QPushButton*>(WidgetOf(this))->setText(Q(t));
}

void TButton::Click() {
  if (modalResult_ != mrNone) {
    // The window's result is set before the base Click, so whatever that runs already finds it in
    // place. A top-level control that is no TForm is passed over.
    if (auto* form = dynamic_cast<TForm*>(TopLevelOf(this))) form->SetModalResult(modalResult_);
  }
  TWinControl::Click();
}

void TButton::SetDefault(bool d) {
  default_ = d;
  static_cast<QPushButton*>(WidgetOf(this))->setDefault(d);
}

// ---- check box -----------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* AOwner) : TWinControl(AOwner) {
  auto* w = new Host<QCheckBox>(this);
  w->nativeClick = true;
  w->setFocusPolicy(Qt::StrongFocus);
  // Qt emits clicked for a user's press but not for setChecked, so SetChecked changes the mark
  // without running Click.
  QObject::connect(w, &QCheckBox::clicked, ControlAccess::Receiver(this), [this] { Click(); });
  ControlAccess::SetWidget(this, w);
  SetTabStop(true);
}

bool TCheckBox::Checked() const { return static_cast<QCheckBox*>(WidgetOf(this))->isChecked(); }
void TCheckBox::SetChecked(bool c) { static_cast<QCheckBox*>(WidgetOf(this))->setChecked(c); }

void TCheckBox::SetText(const String& t) {
  TControl::SetText(t);
  static_cast<QCheckBox*>(WidgetOf(this))->setText(Q(t));
}

// ---- radio group ---------------------------------------------------------------

class TRadioButtonWidget : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;
};

TRadioGroup::TRadioGroup(TComponent* AOwner) : TWinControl(AOwner) {
  auto* w = new Host<QGroupBox>(this);
  w->setFocusPolicy(Qt::NoFocus);
  ControlAccess::SetWidget(this, w);
  // The focus goes to the checked item's button, else to the first one.
  ControlAccess::SetFocusWidget(this, [this]() -> QWidget* {
    // Asked each time the focus widget is wanted, so it follows the current choice and the buttons
    // SetItems last made. An empty group answers with its own box.
    const int i = ItemIndex();
    if (i >= 0) return buttons_[static_cast<size_t>(i)];
    return buttons_.empty() ? WidgetOf(this) : buttons_.front();
  });
  SetTabStop(true);
}

void TRadioGroup::SetText(const String& t) {
  TControl::SetText(t);
  static_cast<QGroupBox*>(WidgetOf(this))->setTitle(Q(t));
}

void TRadioGroup::SetItems(const std::vector<String>& items) {
  // The chosen index is read before the old buttons go and set again at the end. It is the
  // position that is kept, not the text: with item 2 chosen, a new list of two items ends with
  // none chosen.
  const int keep = ItemIndex();
  for (QWidget* b : buttons_) delete b;
  buttons_.clear();
  items_ = items;
  for (const String& item : items_) {
    auto* b = new TRadioButtonWidget(Q(item), WidgetOf(this));
    b->setFocusPolicy(Qt::StrongFocus);
    b->setFont(WidgetOf(this)->font());
    b->show();
    QObject::connect(b, &QRadioButton::clicked, ControlAccess::Receiver(this), [this] { Click(); });
    // One button is added per item in the same order, so an index means the same in items_ and
    // buttons_; SetItemIndex checks against one and reads the other.
    buttons_.push_back(b);
  }
  ArrangeButtons();
  SetItemIndex(keep);
}

int TRadioGroup::ItemIndex() const {
  for (size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  return -1;
}

void TRadioGroup::SetItemIndex(int i) {
  if (i < 0 || i >= ItemCount()) {
    // Clearing needs exclusivity off for a moment: an exclusive group keeps one checked.
    for (TRadioButtonWidget* b : buttons_) {
      b->setAutoExclusive(false);
      b->setChecked(false);
      b->setAutoExclusive(true);
    }
    return;
  }
  // Auto-exclusive siblings uncheck each other, so the previous choice clears itself. No clicked
  // signal is sent, so Click does not run.
  buttons_[static_cast<size_t>(i)]->setChecked(true);
}

// One column of equal rows under the caption, as the classic radio group lays them out.
void TRadioGroup::ArrangeButtons() {
  if (buttons_.empty()) return;
  const int textHeight = QFontMetrics(WidgetOf(this)->font()).height();
  const int count = static_cast<int>(buttons_.size());
  // With height 107, text height 15 and four items, 87 pixels are left: rows of 21 and 3 over.
  // Half the remainder, 1, goes above, so the rows start at 17, 38, 59 and 80.
  const int avail = Height() - textHeight - 5;
  // At least one pixel, so a group too low for its items never gives a button zero or negative
  // height.
  const int rowHeight = std::max(avail / count, 1);
  const int topMargin = textHeight + 1 + (avail % count) / 2;
  const int buttonWidth = Width() - 10;
  for (int i = 0; i < count; ++i)
    buttons_[static_cast<size_t>(i)]->setGeometry(8, i * rowHeight + topMargin, buttonWidth, rowHeight);
}

void TRadioGroup::Resize() {
  TWinControl::Resize();
  ArrangeButtons();
}

void TRadioGroup::FontChanged() {
  TWinControl::FontChanged();
  for (QWidget* b : buttons_) {
    // The font must reach the buttons before ArrangeButtons, which measures the group's own font
    // for the row positions.
    b->setFont(WidgetOf(this)->font());
    b->setPalette(WidgetOf(this)->palette());
  }
  ArrangeButtons();
}

// The items' text colour follows the group's background too.
void TRadioGroup::ColorChanged() {
  TWinControl::ColorChanged();
  for (QWidget* b : buttons_) b->setPalette(WidgetOf(this)->palette());
}
