// The layer's controls as assistive technologies read them: one factory, an
// interface for each kind of control the layer draws or wraps, the parts a
// control draws itself (the items of a panel, the cells of a chart), and the
// events the layer and the program raise.
#include "Accessible.h"
#include "Accessible_p.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

#include "ComCtrls.h"
#include "Controls_p.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

QString Q(const String& s) { return QString::fromStdU16String(s); }

// A caption's "&" marks its accelerator; "&&" is a plain ampersand.
QString WithoutAccelerator(const String& caption) {
  QString out;
  const QString s = Q(caption);
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

QString HtmlText(TColor c) {
  const auto rgb = static_cast<DWORD>(ColorToRGB(c));
  return QStringLiteral("#%1%2%3")
      .arg(GetRValue(rgb), 2, 16, QLatin1Char('0'))
      .arg(GetGValue(rgb), 2, 16, QLatin1Char('0'))
      .arg(GetBValue(rgb), 2, 16, QLatin1Char('0'))
      .toUpper();
}

QRect ToScreen(const QWidget* w, const TRect& r) {
  if (!w || !w->isVisible()) return {};
  return QRect(w->mapToGlobal(QPoint(r.Left, r.Top)), QSize(r.Width(), r.Height()));
}

// The up-down whose edit this is, if any: the two are one spin button.
TUpDown* UpDownOf(const TEdit* e) {
  if (!e || !e->Parent()) return nullptr;
  for (int i = 0; i < e->Parent()->ControlCount(); ++i)
    if (auto* u = dynamic_cast<TUpDown*>(e->Parent()->Controls(i)); u && u->Associate() == e) return u;
  return nullptr;
}

// An up-down with an edit is read as part of the edit's spin button, as the
// toolkit hides a spin box's own line edit, so the tree leaves it out.
bool LeftOutOfTree(const QWidget* w) {
  auto* h = dynamic_cast<const IControlHost*>(w);
  auto* u = h ? dynamic_cast<TUpDown*>(h->control) : nullptr;
  return u && u->Associate();
}

// The widget children the tree shows, in the toolkit's own order.
QList<QWidget*> TreeChildren(const QWidget* w) {
  QList<QWidget*> out;
  for (QObject* o : w->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (c && !c->isWindow() && !LeftOutOfTree(c)) out.append(c);
  }
  return out;
}

TAccessibleExtras* ExtrasOf(const TControl* c) { return ControlAccess::AccessibleExtras(c); }

// ---- naming by labels ----------------------------------------------------------

// The control a label names: the nearest control to its right whose rows hold
// the label's middle, in the same parent; only an edit or a track bar, which
// show no caption of their own, take a label's name. A swatch between the two
// (a bare panel the keyboard passes by) does not come between them.
TControl* TargetOf(const TLabel* label) {
  TWinControl* parent = label->Parent();
  if (!parent || label->OnClick) return nullptr;  // a link names nothing
  const int middle = label->Top() + label->Height() / 2;
  const int right = label->Left() + label->Width();
  TControl* nearest = nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == label || !c->Visible() || dynamic_cast<TLabel*>(c)) continue;
    if (auto* p = dynamic_cast<TPanel*>(c); p && !p->TabStop() && p->ControlCount() == 0) continue;
    if (c->Left() < right || middle < c->Top() || middle >= c->Top() + c->Height()) continue;
    if (!nearest || c->Left() < nearest->Left()) nearest = c;
  }
  if (dynamic_cast<TEdit*>(nearest) || dynamic_cast<TTrackBar*>(nearest)) return nearest;
  return nullptr;
}

// A label's text as the name of the control it stands for: "HTML:" names "HTML".
QString NameFromLabel(const TLabel* l) {
  QString name = WithoutAccelerator(l->Caption()).trimmed();
  if (name.endsWith(u':')) name.chop(1);
  return name.trimmed();
}

}  // namespace

TLabel* LabelOf(const TControl* control) {
  TWinControl* parent = control->Parent();
  if (!parent) return nullptr;
  TLabel* best = nullptr;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    auto* l = dynamic_cast<TLabel*>(parent->Controls(i));
    if (!l || !l->Visible() || TargetOf(l) != control) continue;
    if (!best || l->Left() + l->Width() > best->Left() + best->Width()) best = l;
  }
  return best;
}

// ---- listening and raising -------------------------------------------------------

namespace {

std::function<void(QAccessibleEvent*)>& InProcessListener() {
  static std::function<void(QAccessibleEvent*)> listener;
  return listener;
}

void Raise(QAccessibleEvent* e) {
  if (InProcessListener()) InProcessListener()(e);
  if (QAccessible::isActive()) QAccessible::updateAccessibility(e);
}

}  // namespace

bool AccessibilityListening() { return InProcessListener() || QAccessible::isActive(); }

void ListenToAccessibility(std::function<void(QAccessibleEvent*)> Listener) {
  InProcessListener() = std::move(Listener);
}

namespace {

// ---- the layer's widgets ----------------------------------------------------------

// Every interface of a layer widget: the tree leaves out what a control shows
// as part of another, a hint is the description, and a control that answers a
// click can be pressed.
class LayerWidget : public QAccessibleWidget {
 public:
  LayerWidget(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}

  TControl* Control() const {
    auto* h = dynamic_cast<IControlHost*>(widget());
    return h ? h->control : nullptr;
  }
  bool isValid() const override { return QAccessibleWidget::isValid() && Control(); }

  int childCount() const override { return static_cast<int>(TreeChildren(widget()).size()); }
  QAccessibleInterface* child(int index) const override {
    const QList<QWidget*> kids = TreeChildren(widget());
    return index >= 0 && index < kids.size() ? QAccessible::queryAccessibleInterface(kids.at(index)) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child ? static_cast<int>(TreeChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Name();
    if (t == QAccessible::Description && Control() && !Control()->Hint().empty()) return Q(Control()->Hint());
    return QAccessibleWidget::text(t);
  }
  // What a screen reader reads: the caption, which is the text a label
  // shows, or the one its layout gives a control that shows none (a track
  // bar, a picture).
  virtual QString Name() const { return Control() ? WithoutAccelerator(Control()->Caption()) : QString(); }
  // The interface that carries the control's value.
  virtual QAccessibleInterface* ValueTarget() { return this; }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Pressable() && Control()->Enabled()) names.prepend(pressAction());
    return names;
  }
  // The click runs once the assistive technology has its answer, as the
  // toolkit's own buttons do: a click may open a modal window, whose loop
  // would hold the answer back until the window closed.
  void doAction(const QString& name) override {
    if (name == pressAction() && Pressable() && Control()->Enabled()) {
      TControl* c = Control();
      if (TAccessibleExtras* x = ExtrasOf(c); x && x->Press) {
        QTimer::singleShot(0, ControlAccess::Receiver(c), x->Press);
        return;
      }
      QTimer::singleShot(0, ControlAccess::Receiver(c), [c] { ControlAccess::Click(c); });
    } else {
      QAccessibleWidget::doAction(name);
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 protected:
  // A drawn control that answers a click is pressed as a click would press
  // it: the press runs the control's click.
  virtual bool Pressable() const {
    return Control() && (Control()->OnClick || (ExtrasOf(Control()) && ExtrasOf(Control())->Press));
  }
};

// ---- windows -----------------------------------------------------------------------

class FormInterface : public LayerWidget {
 public:
  explicit FormInterface(QWidget* w) : LayerWidget(w, QAccessible::Window) {}
  TForm* Form() const { return dynamic_cast<TForm*>(Control()); }
  // The main window is a frame; a window shown modally is a dialog.
  QAccessible::Role role() const override {
    return Form() && Form()->Modal() ? QAccessible::Dialog : QAccessible::Window;
  }
  QAccessible::State state() const override {
    QAccessible::State s = LayerWidget::state();
    s.modal = Form() && Form()->Modal();
    return s;
  }
  // Captions are padded with blanks for the title bar's sake.
  QString Name() const override { return Control() ? Q(Control()->Caption()).trimmed() : QString(); }
};

// ---- labels and links -------------------------------------------------------------

class LabelInterface : public LayerWidget {
 public:
  explicit LabelInterface(QWidget* w) : LayerWidget(w, QAccessible::StaticText) {}
  // A label that answers a click is a link.
  QAccessible::Role role() const override {
    return Control() && Control()->OnClick ? QAccessible::Link : QAccessible::StaticText;
  }
  Relations relations(QAccessible::Relation match) const override {
    Relations out;
    auto* label = dynamic_cast<TLabel*>(Control());
    if (!label || !(match & QAccessible::Labelled)) return out;
    if (TControl* target = TargetOf(label); target && LabelOf(target) == label)
      if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(WidgetOf(target)))
        out.append({i, QAccessible::Labelled});
    return out;
  }
};

// The label relation of a control a label names.
Relations LabelledBy(const TControl* c, QAccessible::Relation match) {
  Relations out;
  if (!(match & QAccessible::Label)) return out;
  if (TLabel* l = c ? LabelOf(c) : nullptr)
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(WidgetOf(l)))
      out.append({i, QAccessible::Label});
  return out;
}

// ---- track bars ----------------------------------------------------------------------

class TrackBarInterface : public LayerWidget, public QAccessibleValueInterface {
 public:
  explicit TrackBarInterface(QWidget* w) : LayerWidget(w, QAccessible::Slider) {}
  TTrackBar* Bar() const { return dynamic_cast<TTrackBar*>(Control()); }

  QString Name() const override {
    if (TLabel* l = LabelOf(Control())) return NameFromLabel(l);
    return LayerWidget::Name();
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value && Bar()) return QString::number(Bar()->Position());
    return LayerWidget::text(t);
  }
  Relations relations(QAccessible::Relation match) const override {
    return LabelledBy(Control(), match);
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return LayerWidget::interface_cast(t);
  }

  QVariant currentValue() const override { return Bar() ? Bar()->Position() : 0; }
  // As the program would set it: clamped, and its change handler runs.
  void setCurrentValue(const QVariant& v) override {
    if (Bar()) Bar()->SetPosition(v.toInt());
  }
  QVariant maximumValue() const override { return Bar() ? Bar()->Max() : 0; }
  QVariant minimumValue() const override { return Bar() ? Bar()->Min() : 0; }
  QVariant minimumStepSize() const override { return Bar() ? Bar()->LineSize() : 1; }
};

// ---- edits and spin buttons ---------------------------------------------------------------

// An edit: editable or read-only text, named by its label; with an up-down
// it is a spin button whose value is the up-down's position. The text
// interfaces answer from the native line edit.
class EditInterface : public LayerWidget,
                      public QAccessibleTextInterface,
                      public QAccessibleEditableTextInterface,
                      public QAccessibleValueInterface {
 public:
  explicit EditInterface(QWidget* w) : LayerWidget(w, QAccessible::EditableText) {}
  QLineEdit* Line() const { return static_cast<QLineEdit*>(widget()); }
  TEdit* Edit() const { return dynamic_cast<TEdit*>(Control()); }
  // Looked up at each question: the up-down is attached after the edit is made.
  TUpDown* Arrows() const { return UpDownOf(Edit()); }

  QAccessible::Role role() const override { return Arrows() ? QAccessible::SpinBox : QAccessible::EditableText; }
  QAccessible::State state() const override {
    QAccessible::State s = LayerWidget::state();
    s.editable = !Line()->isReadOnly();
    s.readOnly = Line()->isReadOnly();
    s.selectableText = true;
    return s;
  }
  QString Name() const override {
    if (TLabel* l = LabelOf(Control())) return NameFromLabel(l);
    if (TUpDown* u = Arrows()) return WithoutAccelerator(u->Caption());
    return {};
  }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return Arrows() ? QString::number(Arrows()->Position()) : Line()->text();
    return LayerWidget::text(t);
  }
  Relations relations(QAccessible::Relation match) const override {
    return LabelledBy(Control(), match);
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
    if (t == QAccessible::ValueInterface) return Arrows() ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
    return LayerWidget::interface_cast(t);
  }

  // The arrows step the value, as a press on them does.
  QStringList actionNames() const override {
    QStringList names = LayerWidget::actionNames();
    if (Arrows() && Line()->isEnabled()) names << increaseAction() << decreaseAction();
    return names;
  }
  void doAction(const QString& name) override {
    if (TUpDown* u = Arrows(); u && name == increaseAction()) u->Step(+1);
    else if (u && name == decreaseAction()) u->Step(-1);
    else LayerWidget::doAction(name);
  }

  // The value: the up-down's position, set as the arrows set it.
  QVariant currentValue() const override { return Arrows() ? Arrows()->Position() : 0; }
  void setCurrentValue(const QVariant& v) override {
    if (TUpDown* u = Arrows()) u->SetPosition(v.toInt());
  }
  QVariant maximumValue() const override { return Arrows() ? Arrows()->Max() : 0; }
  QVariant minimumValue() const override { return Arrows() ? Arrows()->Min() : 0; }
  QVariant minimumStepSize() const override { return Arrows() ? Arrows()->Increment() : 1; }

  // The text.
  void selection(int i, int* start, int* end) const override {
    *start = *end = 0;
    if (i != 0 || !Line()->hasSelectedText()) return;
    *start = Line()->selectionStart();
    *end = Line()->selectionEnd();
  }
  int selectionCount() const override { return Line()->hasSelectedText() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int i) override {
    if (i == 0) Line()->deselect();
  }
  void setSelection(int i, int start, int end) override {
    if (i == 0) Line()->setSelection(start, end - start);
  }
  int cursorPosition() const override { return Line()->cursorPosition(); }
  void setCursorPosition(int p) override { Line()->setCursorPosition(p); }
  QString text(int start, int end) const override {
    const QString s = Line()->text();
    if (end < 0 || end > s.size()) end = static_cast<int>(s.size());
    return start < 0 || start > end ? QString() : s.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(Line()->text().size()); }
  // Where the character stands: the text's left edge in the frame, plus the
  // advance of what comes before it.
  QRect characterRect(int offset) const override {
    const QString s = Line()->text();
    if (offset < 0 || offset >= s.size()) return {};
    QStyleOptionFrame opt;
    opt.initFrom(Line());
    const QRect area = Line()->style()->subElementRect(QStyle::SE_LineEditContents, &opt, Line());
    const QFontMetrics fm(Line()->font());
    const int x = area.left() + fm.horizontalAdvance(s.left(offset));
    const int y = area.top() + (area.height() - fm.height()) / 2;
    return QRect(Line()->mapToGlobal(QPoint(x, y)), QSize(fm.horizontalAdvance(s.at(offset)), fm.height()));
  }
  int offsetAtPoint(const QPoint& p) const override { return Line()->cursorPositionAt(Line()->mapFromGlobal(p)); }
  void scrollToSubstring(int, int end) override { Line()->setCursorPosition(end); }
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return {};
  }
  void deleteText(int start, int end) override { replaceText(start, end, {}); }
  void insertText(int offset, const QString& t) override { replaceText(offset, offset, t); }
  void replaceText(int start, int end, const QString& t) override {
    if (Line()->isReadOnly()) return;
    QString s = Line()->text();
    start = std::clamp(start, 0, static_cast<int>(s.size()));
    end = std::clamp(end, start, static_cast<int>(s.size()));
    Line()->setText(s.replace(start, end - start, t));
  }
};

// ---- drawn controls: pictures, panels, swatches ----------------------------------------------

// A paint box, an image or a panel. A picture that answers a press (a click
// or a drag it starts itself) is a button; a panel with a caption is a
// group; a swatch is an image named by its colour.
class DrawnInterface : public LayerWidget {
 public:
  explicit DrawnInterface(QWidget* w) : LayerWidget(w, QAccessible::Graphic) {}
  bool Swatch() const { return ExtrasOf(Control()) && ExtrasOf(Control())->Swatch; }
  bool Pressed() const {
    auto* image = dynamic_cast<TImage*>(Control());
    return image && (image->OnClick || image->OnMouseDown || image->DragMode() == TDragMode::dmAutomatic);
  }
  bool Pressable() const override { return LayerWidget::Pressable() || (!Swatch() && Pressed()); }
  QAccessible::Role role() const override {
    if (Swatch()) return QAccessible::Graphic;
    if (dynamic_cast<TPanel*>(Control()))
      return Control()->Caption().empty() ? QAccessible::Pane : QAccessible::Grouping;
    return Pressed() ? QAccessible::Button : QAccessible::Graphic;
  }
  QString Name() const override {
    if (Swatch()) {
      const TAccessibleExtras* x = ExtrasOf(Control());
      // A system colour is told by the value it stands for.
      const TColor c = ColorToRGB(Control()->Color());
      QString name = (Q(x->SwatchLabel) + u' ' + HtmlText(c)).trimmed();
      if (x->DescribeSwatch) name += QStringLiteral(", ") + Q(x->DescribeSwatch(c));
      return name;
    }
    return LayerWidget::Name();
  }
};

// ---- the parts a control draws itself ---------------------------------------------------------

// An interface for a part of a widget's face that is no widget of its own; it
// lives in the toolkit's registry under its id until its owner lets it go.
class Part : public QAccessibleInterface {
 public:
  explicit Part(QWidget* owner) : owner_(owner) {}
  bool isValid() const override { return owner_ && ControlOf(owner_) != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
  Relations relations(QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!owner_ || !owner_->isVisible()) s.invisible = true;
    if (owner_ && !owner_->isEnabled()) s.disabled = true;
    return s;
  }

 protected:
  QPointer<QWidget> owner_;
};

// The parts' interfaces live in the toolkit's registry; their owner makes
// each on first need and gives them all back when it goes.
class PartRegistry {
 public:
  ~PartRegistry() {
    for (QAccessible::Id id : ids_)
      if (id) QAccessible::deleteAccessibleInterface(id);
  }
  template <class Make>
  QAccessibleInterface* At(size_t i, Make make) {
    if (i >= ids_.size()) ids_.resize(i + 1, 0);
    if (!ids_[i]) ids_[i] = QAccessible::registerAccessibleInterface(make());
    return QAccessible::accessibleInterface(ids_[i]);
  }

 private:
  std::vector<QAccessible::Id> ids_;
};

// ---- a control's own items: a list of them, and a value beside it -------------------------

class ItemsInterface;

class ItemPart : public Part, public QAccessibleActionInterface {
 public:
  ItemPart(QWidget* owner, QAccessibleInterface* list, int index) : Part(owner), list_(list), index_(index) {}
  TAccessibleItems* Items() const { return dynamic_cast<TAccessibleItems*>(ControlOf(owner_)); }
  bool isValid() const override { return Part::isValid() && Items() && index_ < Items()->AccessibleItemCount(); }
  QAccessibleInterface* parent() const override { return list_; }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() ? Q(Items()->AccessibleItemName(index_)) : QString();
  }
  QRect rect() const override { return isValid() ? ToScreen(owner_, Items()->AccessibleItemRect(index_)) : QRect(); }
  QAccessible::State state() const override {
    QAccessible::State s = Part::state();
    s.selectable = s.focusable = true;
    const bool selected = isValid() && Items()->AccessibleSelectedItem() == index_;
    s.selected = selected;
    s.focused = selected && owner_->hasFocus();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  // Pressing an item selects it, as a click on it would.
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && isValid()) Items()->AccessibleSelectItem(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QAccessibleInterface* list_;
  int index_;
};

class ListPart : public Part {
 public:
  ListPart(QWidget* owner, QAccessibleInterface* panel) : Part(owner), panel_(panel) {}
  TAccessibleItems* Items() const { return dynamic_cast<TAccessibleItems*>(ControlOf(owner_)); }
  QAccessibleInterface* parent() const override { return panel_; }
  QAccessible::Role role() const override { return QAccessible::List; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && Items() ? Q(Items()->AccessibleItemsName()) : QString();
  }
  QRect rect() const override {
    QRect all;
    for (int i = 0; Items() && i < Items()->AccessibleItemCount(); ++i)
      all |= ToScreen(owner_, Items()->AccessibleItemRect(i));
    return all;
  }
  int childCount() const override { return Items() ? Items()->AccessibleItemCount() : 0; }
  QAccessibleInterface* child(int i) const override {
    if (i < 0 || i >= childCount()) return nullptr;
    return items_.At(static_cast<size_t>(i), [&] { return new ItemPart(owner_, const_cast<ListPart*>(this), i); });
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (int i = 0; c && i < childCount(); ++i)
      if (child(i) == c) return i;
    return -1;
  }

 private:
  QAccessibleInterface* panel_;
  mutable PartRegistry items_;
};

class ValuePart : public Part, public QAccessibleValueInterface {
 public:
  ValuePart(QWidget* owner, QAccessibleInterface* panel) : Part(owner), panel_(panel) {}
  TAccessibleItems* Items() const { return dynamic_cast<TAccessibleItems*>(ControlOf(owner_)); }
  TAccessibleItems::TValuePart Read() const {
    TAccessibleItems::TValuePart p;
    if (Items()) Items()->AccessibleValuePart(p);
    return p;
  }
  QAccessibleInterface* parent() const override { return panel_; }
  QAccessible::Role role() const override { return QAccessible::Slider; }
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return Q(Read().Name);
    if (t == QAccessible::Value) return QString::number(Read().Value);
    return {};
  }
  QRect rect() const override { return ToScreen(owner_, Read().Rect); }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ValueInterface ? static_cast<QAccessibleValueInterface*>(this) : nullptr;
  }
  QVariant currentValue() const override { return Read().Value; }
  void setCurrentValue(const QVariant& v) override {
    if (Items()) Items()->AccessibleSetValue(v.toInt());
  }
  QVariant maximumValue() const override { return Read().Max; }
  QVariant minimumValue() const override { return Read().Min; }
  QVariant minimumStepSize() const override { return Read().Step; }

 private:
  QAccessibleInterface* panel_;
};

// A control that lists its items: a colour chooser holding the list of them
// and the value beside it; the selected item has the focus while the control does.
class ItemsInterface : public LayerWidget {
 public:
  explicit ItemsInterface(QWidget* w) : LayerWidget(w, QAccessible::ColorChooser) {}
  TAccessibleItems* Items() const { return dynamic_cast<TAccessibleItems*>(Control()); }
  bool HasValue() const {
    TAccessibleItems::TValuePart p;
    return Items() && Items()->AccessibleValuePart(p);
  }
  ListPart* List() const {
    auto* self = const_cast<ItemsInterface*>(this);
    return static_cast<ListPart*>(parts_.At(0, [self] { return new ListPart(self->widget(), self); }));
  }
  QAccessibleInterface* Value() const {
    return HasValue() ? parts_.At(1, [this] { return new ValuePart(widget(), const_cast<ItemsInterface*>(this)); })
                      : nullptr;
  }
  QAccessibleInterface* Item(int i) const { return List()->child(i); }

  int childCount() const override { return HasValue() ? 2 : 1; }
  QAccessibleInterface* child(int i) const override { return i == 0 ? List() : i == 1 ? Value() : nullptr; }
  int indexOfChild(const QAccessibleInterface* c) const override {
    return c == List() ? 0 : c && c == Value() ? 1 : -1;
  }
  QAccessibleInterface* focusChild() const override {
    if (!widget()->hasFocus() || !Items()) return nullptr;
    const int i = Items()->AccessibleSelectedItem();
    return i >= 0 ? Item(i) : nullptr;
  }
  QAccessibleInterface* ValueTarget() override { return Value(); }

 private:
  mutable PartRegistry parts_;
};

// ---- a picture that is a table -----------------------------------------------------------------

class CellPart : public Part, public QAccessibleTableCellInterface {
 public:
  // Row -1 is the header row.
  CellPart(QWidget* owner, QAccessibleInterface* table, int row, int column)
      : Part(owner), table_(table), row_(row), column_(column) {}
  QAccessibleInterface* parent() const override { return table_; }
  QAccessible::Role role() const override { return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell; }
  QString text(QAccessible::Text t) const override;
  QRect rect() const override;
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
  }
  bool isSelected() const override { return false; }
  QList<QAccessibleInterface*> columnHeaderCells() const override;
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  QAccessibleInterface* table() const override { return table_; }

 private:
  QAccessibleInterface* table_;
  int row_, column_;
};

// A picture, which may be a picture of a table: the table is made on the
// first question and kept; its children are the header cells, then the
// body's cells row by row. Whether it is one is asked each time, as the
// toolkit may want the interface before the window has said.
class PictureInterface : public DrawnInterface, public QAccessibleTableInterface {
 public:
  explicit PictureInterface(QWidget* w) : DrawnInterface(w) {}
  bool IsTable() const {
    TAccessibleExtras* x = ExtrasOf(Control());
    return x && x->MakeTable;
  }
  const TAccessibleTable& Data() const {
    if (!data_) {
      data_ = std::make_unique<TAccessibleTable>();
      if (IsTable()) *data_ = ExtrasOf(Control())->MakeTable();
    }
    return *data_;
  }
  QAccessible::Role role() const override { return IsTable() ? QAccessible::Table : DrawnInterface::role(); }
  QString Name() const override { return IsTable() ? Q(Data().Name) : DrawnInterface::Name(); }
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface && IsTable()) return static_cast<QAccessibleTableInterface*>(this);
    return DrawnInterface::interface_cast(t);
  }
  int childCount() const override {
    return IsTable() ? (rowCount() + 1) * columnCount() : DrawnInterface::childCount();
  }
  QAccessibleInterface* child(int i) const override {
    if (!IsTable()) return DrawnInterface::child(i);
    if (i < 0 || i >= childCount()) return nullptr;
    const int row = i / columnCount() - 1, column = i % columnCount();
    return cells_.At(static_cast<size_t>(i), [&] {
      return new CellPart(widget(), const_cast<PictureInterface*>(this), row, column);
    });
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    if (!IsTable()) return DrawnInterface::indexOfChild(c);
    auto* cell = c ? const_cast<QAccessibleInterface*>(c)->tableCellInterface() : nullptr;
    if (!cell || cell->table() != this) return -1;
    return (cell->rowIndex() + 1) * columnCount() + cell->columnIndex();
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    return child((row + 1) * columnCount() + column);
  }
  QAccessibleInterface* Header(int column) const { return child(column); }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override {
    return column >= 0 && column < columnCount() ? Q(Data().Headers[static_cast<size_t>(column)]) : QString();
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  int columnCount() const override { return static_cast<int>(Data().Headers.size()); }
  int rowCount() const override { return static_cast<int>(Data().Rows.size()); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  mutable std::unique_ptr<TAccessibleTable> data_;
  mutable PartRegistry cells_;
};

QString CellPart::text(QAccessible::Text t) const {
  if (t != QAccessible::Name || !isValid()) return {};
  const TAccessibleTable& d = static_cast<PictureInterface*>(table_)->Data();
  if (row_ < 0) return Q(d.Headers[static_cast<size_t>(column_)]);
  const auto& row = d.Rows[static_cast<size_t>(row_)];
  return static_cast<size_t>(column_) < row.size() ? Q(row[static_cast<size_t>(column_)]) : QString();
}

QRect CellPart::rect() const {
  const TAccessibleTable& d = static_cast<PictureInterface*>(table_)->Data();
  const auto c = static_cast<size_t>(column_), r = static_cast<size_t>(row_ + 1);
  if (c + 1 >= d.ColumnEdges.size() || (row_ >= 0 && r >= d.RowEdges.size()) || d.RowEdges.empty()) return {};
  const int top = row_ < 0 ? d.HeaderTop : d.RowEdges[r - 1];
  const int bottom = row_ < 0 ? d.RowEdges[0] : d.RowEdges[r];
  return ToScreen(owner_, Rect(d.ColumnEdges[c], top, d.ColumnEdges[c + 1], bottom));
}

QList<QAccessibleInterface*> CellPart::columnHeaderCells() const {
  if (row_ < 0) return {};
  return {static_cast<PictureInterface*>(table_)->Header(column_)};
}

// ---- the factory ----------------------------------------------------------------------------------

// One interface for each of the layer's own widgets; the toolkit's own
// interfaces serve the native buttons, check boxes and radio groups.
QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  auto* host = dynamic_cast<IControlHost*>(object);
  TControl* c = host ? host->control : nullptr;
  if (!w || !c || WidgetOf(c) != w) return nullptr;
  if (dynamic_cast<TForm*>(c)) return new FormInterface(w);
  if (dynamic_cast<TEdit*>(c)) return new EditInterface(w);
  if (dynamic_cast<TTrackBar*>(c)) return new TrackBarInterface(w);
  if (dynamic_cast<TLabel*>(c)) return new LabelInterface(w);
  if (dynamic_cast<TLinkLabel*>(c)) return new LayerWidget(w, QAccessible::Link);
  if (dynamic_cast<TAccessibleItems*>(c)) return new ItemsInterface(w);
  if (dynamic_cast<TImage*>(c)) return new PictureInterface(w);
  if (dynamic_cast<TPaintBox*>(c) || dynamic_cast<TPanel*>(c)) return new DrawnInterface(w);
  if (dynamic_cast<TUpDown*>(c)) return new LayerWidget(w, QAccessible::SpinBox);
  // A plain window; a native control (a button, a check box, a group of
  // radio buttons) is the toolkit's, and so is its interface.
  if (qstrcmp(w->metaObject()->className(), "QWidget") == 0) return new LayerWidget(w, QAccessible::Pane);
  return nullptr;
}

QAccessibleInterface* InterfaceOf(TControl* c) {
  QWidget* w = WidgetOf(c);
  return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}

// ---- what windows say about their controls --------------------------------------------------------

void SetAccessibleSwatch(TControl* Control, const String& Label, String (*Describe)(TColor)) {
  TAccessibleExtras& x = ControlAccess::MakeAccessibleExtras(Control);
  x.Swatch = true;
  x.SwatchLabel = Label;
  x.DescribeSwatch = Describe;
}

void SetAccessiblePress(TControl* Control, std::function<void()> Press) {
  ControlAccess::MakeAccessibleExtras(Control).Press = std::move(Press);
}

void SetAccessibleTable(TControl* Control, TAccessibleTable (*Make)()) {
  ControlAccess::MakeAccessibleExtras(Control).MakeTable = Make;
}

// ---- events -----------------------------------------------------------------------------------------

void AccessibleValueChanged(TControl* Control) {
  if (!Control || !AccessibilityListening()) return;
  auto* iface = dynamic_cast<LayerWidget*>(InterfaceOf(Control));
  QAccessibleInterface* target = iface ? iface->ValueTarget() : nullptr;
  if (!target || !target->valueInterface()) return;
  QAccessibleValueChangeEvent e(target, target->valueInterface()->currentValue());
  Raise(&e);
}

void AccessibleNameChanged(TControl* Control) {
  if (!Control || !AccessibilityListening()) return;
  if (QAccessibleInterface* iface = InterfaceOf(Control)) {
    QAccessibleEvent e(iface, QAccessible::NameChanged);
    Raise(&e);
  }
}

void AccessibleSelectionChanged(TControl* Control) {
  auto* items = dynamic_cast<TAccessibleItems*>(Control);
  if (!items || !AccessibilityListening()) return;
  auto* iface = dynamic_cast<ItemsInterface*>(InterfaceOf(Control));
  const int i = items->AccessibleSelectedItem();
  QAccessibleInterface* item = iface && i >= 0 ? iface->Item(i) : nullptr;
  if (!item) return;
  QAccessibleEvent selected(item, QAccessible::Selection);
  Raise(&selected);
  if (WidgetOf(Control)->hasFocus()) {
    QAccessibleEvent focus(item, QAccessible::Focus);
    Raise(&focus);
  }
}

// The toolkit tells of a widget's focus after the widget has heard of it, so
// the selected item's focus goes once that has happened, else a screen reader
// would follow the control and never the item.
void AccessibleFocusEntered(TControl* Control) {
  auto* items = dynamic_cast<TAccessibleItems*>(Control);
  if (!items || !AccessibilityListening()) return;
  QTimer::singleShot(0, ControlAccess::Receiver(Control), [Control] { AccessibleSelectionChanged(Control); });
}
