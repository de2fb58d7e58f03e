// The one accessibility factory: an interface for each kind of control the
// layer draws or wraps.
#include "AccessibleFactory_p.h"

#include "Accessible_p.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "AccessibleParts_p.h"
#include "AccessibleWidget_p.h"

using namespace accessible;
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace {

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
    if (i != 0) return;
    // Two offsets a client sends: taken in 64 bits and clamped to the text,
    // so no length is computed in an int that overflows (start -1, end
    // INT_MAX); an end before the start selects backwards, as before.
    const qint64 size = Line()->text().size();
    const qint64 from = std::clamp<qint64>(start, 0, size), to = std::clamp<qint64>(end, 0, size);
    Line()->setSelection(static_cast<int>(from), static_cast<int>(to - from));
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

// ---- the factory ----------------------------------------------------------------------------------

// One interface for each of the layer's own widgets; the toolkit's own
// interfaces serve the native buttons, check boxes and radio groups, and
// the list boxes (a list of items, named by the control's caption, each
// item by the name the program gives it: ListBox.cpp).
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
  // radio buttons, a list box) is the toolkit's, and so is its interface.
  if (qstrcmp(w->metaObject()->className(), "QWidget") == 0) return new LayerWidget(w, QAccessible::Pane);
  return nullptr;
}

}  // namespace

void InstallAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(Factory);
}
