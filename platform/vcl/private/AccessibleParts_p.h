// Layer-internal: the parts a control draws itself, which are no widgets of
// their own: the items a control lists (the hexagon panel's cells) with the
// value beside them, and the cells of a picture of a table (the chart).
#pragma once

#include <QAccessible>
#include <QPointer>
#include <memory>
#include <vector>

#include "AccessibleWidget_p.h"

namespace accessible {

// An interface for a part of a widget's face that is no widget of its own; it
// lives in the toolkit's registry under its id until its owner lets it go.
class Part : public QAccessibleInterface {
 public:
  explicit Part(QWidget* owner) : owner_(owner) {}
  // The owner is tested first: the pointer turns null when the widget is destroyed, and a widget
  // with no control behind it also makes the part invalid.
  bool isValid() const override { return owner_ && ControlOf(owner_) != nullptr; }
  // A part has no QObject behind it, so it is found by its registry id and not through an object.
  QObject* object() const override { return nullptr; }
  // The native window of the owner's top-level widget; null while that window has not been
  // created.
  QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
  Relations relations(QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  // Tries the direct children in index order and answers the first whose screen rectangle holds
  // the point, so where two overlap the lower index wins. Null means the point hits no child.
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }
  // By default a part is a leaf: no children, and -1 for every index question. ListPart overrides
  // these three together, and they must keep agreeing with each other.
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::State state() const override {
    QAccessible::State s;
    // A destroyed owner counts as invisible, while disabled is reported only for an owner that
    // still exists.
    if (!owner_ || !owner_->isVisible()) s.invisible = true;
    if (owner_ && !owner_->isEnabled()) s.disabled = true;
    return s;
  }

 protected:
  // A guarded pointer: Qt sets it to null when the widget is destroyed, which may happen while an
  // assistive technology still holds the part.
  QPointer<QWidget> owner_;
};

// The parts' interfaces live in the toolkit's registry; their owner makes
// each on first need and gives them all back when it goes.
class PartRegistry {
 public:
  ~PartRegistry() {
    // An id of 0 marks a slot that was never asked for. Deleting a list part runs its own
    // registry's destructor, so its items go with it.
    for (QAccessible::Id id : ids_)
      if (id) QAccessible::deleteAccessibleInterface(id);
  }
  // Answers the interface in slot i, calling make only when the slot is empty. make must return a
  // new object, which the toolkit's registry then owns. At(3) on an empty registry grows it to
  // four slots, of which only the last gets an id; asking again gives the same interface.
  template <class Make>
  QAccessibleInterface* At(size_t i, Make make) {
    if (i >= ids_.size()) ids_.resize(i + 1, 0);
    if (!ids_[i]) ids_[i] = QAccessible::registerAccessibleInterface(make());
    return QAccessible::accessibleInterface(ids_[i]);
  }

 private:
  // Indexed by slot. It grows but never shrinks, so a part keeps its id even when its item has
  // gone.
  std::vector<QAccessible::Id> ids_;
};

// ---- a control's own items: a list of them, and a value beside it -------------------------

class ItemsInterface;

// One item of a control's list. It stores only its index and asks the control afresh for the name,
// rectangle and selection, so it needs no update when those change.
class ItemPart : public Part, public QAccessibleActionInterface {
 public:
  // The list pointer is a plain one: the list makes its items through its own registry and deletes
  // them in its destructor, so it outlives them.
  ItemPart(QWidget* owner, QAccessibleInterface* list, int index) : Part(owner), list_(list), index_(index) {}
  TAccessibleItems* Items() const { return dynamic_cast<TAccessibleItems*>(ControlOf(owner_)); }
  // The index is compared with the present count. If a list shrinks from seven items to five,
  // parts 5 and 6 stay registered but become invalid, and the other answers then skip the control.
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
    // Keyboard focus belongs to the whole widget, so an item is focused only if it is the selected
    // one and the widget has the focus. selected is false for an invalid part, which also keeps
    // owner_ from being used when null.
    s.focused = selected && owner_->hasFocus();
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    // The result travels as a bare void pointer, so the cast to the action base must happen here:
    // with two base classes, that part of the object has an address of its own.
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

// The list node between the control and its items. It has no rectangle or count of its own; both
// come from the control's items at the time of asking.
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
    // Starts empty and grows to enclose each item: two 10 by 10 cells side by side give 20 by 10.
    // With no items it stays empty.
    QRect all;
    for (int i = 0; Items() && i < Items()->AccessibleItemCount(); ++i)
      all |= ToScreen(owner_, Items()->AccessibleItemRect(i));
    return all;
  }
  int childCount() const override { return Items() ? Items()->AccessibleItemCount() : 0; }
  QAccessibleInterface* child(int i) const override {
    if (i < 0 || i >= childCount()) return nullptr;
    // The item wants a non-const parent while child() is const, hence the cast. The slot number is
    // the item's index, so the same index gives the same interface each time.
    return items_.At(static_cast<size_t>(i), [&] { return new ItemPart(owner_, const_cast<ListPart*>(this), i); });
  }
  // Compares by identity, making items that were not yet asked for as it goes. A null argument
  // ends the loop at once and gives -1.
  int indexOfChild(const QAccessibleInterface* c) const override {
    for (int i = 0; c && i < childCount(); ++i)
      if (child(i) == c) return i;
    return -1;
  }

 private:
  QAccessibleInterface* panel_;
  mutable PartRegistry items_;
};

// The value beside the list, presented as a slider. Reads and writes go straight to the control,
// and nothing is stored here.
class ValuePart : public Part, public QAccessibleValueInterface {
 public:
  ValuePart(QWidget* owner, QAccessibleInterface* panel) : Part(owner), panel_(panel) {}
  TAccessibleItems* Items() const { return dynamic_cast<TAccessibleItems*>(ControlOf(owner_)); }
  // Takes a new snapshot for each question. If the control lists no items, the structure keeps its
  // initial contents.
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
  // toInt turns a variant that cannot be read as a number into 0, and that 0 is passed on like any
  // other value.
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
  // The structure filled here is thrown away; only the yes or no answer counts.
  bool HasValue() const {
    TAccessibleItems::TValuePart p;
    return Items() && Items()->AccessibleValuePart(p);
  }
  // Slot 0 is filled nowhere but here, which is what makes the static cast to ListPart valid.
  ListPart* List() const {
    auto* self = const_cast<ItemsInterface*>(this);
    return static_cast<ListPart*>(parts_.At(0, [self] { return new ListPart(self->widget(), self); }));
  }
  // The control is asked each time, so a value that goes away gives null even though its part
  // stays in slot 1 for later.
  QAccessibleInterface* Value() const {
    return HasValue() ? parts_.At(1, [this] { return new ValuePart(widget(), const_cast<ItemsInterface*>(this)); })
                      : nullptr;
  }
  QAccessibleInterface* Item(int i) const { return List()->child(i); }

  // The list is there in any case and the value only sometimes; child() and indexOfChild() use the
  // same order, list 0 and value 1.
  int childCount() const override { return HasValue() ? 2 : 1; }
  QAccessibleInterface* child(int i) const override { return i == 0 ? List() : i == 1 ? Value() : nullptr; }
  int indexOfChild(const QAccessibleInterface* c) const override {
    // The test of c before the second comparison matters: without it, a null argument would equal
    // a missing value's null and be reported as child 1.
    return c == List() ? 0 : c && c == Value() ? 1 : -1;
  }
  QAccessibleInterface* focusChild() const override {
    if (!widget()->hasFocus() || !Items()) return nullptr;
    const int i = Items()->AccessibleSelectedItem();
    // A negative index means no item is selected, and then no child has the focus.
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
  // The role follows from the row alone: -1 makes a column header, 0 and up a body cell.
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
  // A header cell answers -1 here. PictureInterface::indexOfChild relies on that when it adds 1 to
  // get back to the child index.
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
  // True once the control's extras carry a MakeTable function; a control may have no extras at
  // all, hence the null test.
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
    // The table interface is offered only while the picture is a table, so a client does not take
    // a plain picture for an empty one.
    if (t == QAccessible::TableInterface && IsTable()) return static_cast<QAccessibleTableInterface*>(this);
    return DrawnInterface::interface_cast(t);
  }
  int childCount() const override {
    // The extra row is the header: three columns and four body rows make 15 children.
    return IsTable() ? (rowCount() + 1) * columnCount() : DrawnInterface::childCount();
  }
  QAccessibleInterface* child(int i) const override {
    if (!IsTable()) return DrawnInterface::child(i);
    // This also covers a table without columns: it has no children, so the divisions by the column
    // count below are not reached.
    if (i < 0 || i >= childCount()) return nullptr;
    // Undoes the row-by-row numbering. With three columns, children 0 to 2 get row -1, and child 7
    // gets row 1, column 1.
    const int row = i / columnCount() - 1, column = i % columnCount();
    return cells_.At(static_cast<size_t>(i), [&] {
      return new CellPart(widget(), const_cast<PictureInterface*>(this), row, column);
    });
  }
  int indexOfChild(const QAccessibleInterface* c) const override {
    if (!IsTable()) return DrawnInterface::indexOfChild(c);
    auto* cell = c ? const_cast<QAccessibleInterface*>(c)->tableCellInterface() : nullptr;
    // Anything that is no table cell, or is a cell of another table, is not a child of this one.
    if (!cell || cell->table() != this) return -1;
    // The reverse of child(): row 1, column 1 of three columns gives (1 + 1) * 3 + 1 = 7.
    return (cell->rowIndex() + 1) * columnCount() + cell->columnIndex();
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override {
    // Only body cells are reached this way; the header's row -1 is refused, and Header() serves it
    // instead.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
    // Skips the header row: with three columns, row 0, column 2 is child 5.
    return child((row + 1) * columnCount() + column);
  }
  // The header cells are the first children, so a column's number is also its header's child
  // index.
  QAccessibleInterface* Header(int column) const { return child(column); }
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override {
    return column >= 0 && column < columnCount() ? Q(Data().Headers[static_cast<size_t>(column)]) : QString();
  }
  QString rowDescription(int) const override { return {}; }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  // The headers alone set the number of columns, and the child numbering depends on it.
  int columnCount() const override { return static_cast<int>(Data().Headers.size()); }
  int rowCount() const override { return static_cast<int>(Data().Rows.size()); }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  // The cells cannot be selected: each request to select or unselect answers false, matching the
  // zero counts and empty lists above.
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  mutable std::unique_ptr<TAccessibleTable> data_;
  // Keyed by child index, header cells included.
  mutable PartRegistry cells_;
};

}  // namespace accessible
