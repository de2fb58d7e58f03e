#include "ListBox.h"

#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "Contrast.h"
#include "Controls_p.h"

namespace {
constexpr int kSwatchSide = 14;  // logical px: the swatch before an item's text
}  // namespace

// The toolkit's list, which scrolls, selects and reads to a screen reader as
// a list; its drag hands the current item to the list box.
class ListBoxWidget : public Host<QListWidget> {
 public:
  ListBoxWidget(TListBox* box) : Host<QListWidget>(box), box_(box) {}

 protected:
  void startDrag(Qt::DropActions) override {
    if (box_) box_->StartItemDrag();
  }

 private:
  TListBox* box_;
};

namespace {
QListWidget* List(const TListBox* b) { return static_cast<QListWidget*>(WidgetOf(b)); }

// The swatch before an item: its colour inside a dark edge, so that a colour
// near the list's own still shows its bounds.
QIcon SwatchIcon(TColor Color, qreal scale) {
  QPixmap picture(QSize(kSwatchSide, kSwatchSide) * scale);
  picture.setDevicePixelRatio(scale);
  QPainter p(&picture);
  p.fillRect(QRect(0, 0, kSwatchSide, kSwatchSide), QColor(96, 96, 96));
  p.fillRect(QRect(1, 1, kSwatchSide - 2, kSwatchSide - 2), ToQColor(Color));
  // The same swatch when the item is selected: the toolkit would tint it with the selection's colour.
  QIcon icon;
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Selected, QIcon::Active}) icon.addPixmap(picture, mode);
  return icon;
}
}  // namespace

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner) {
  auto* w = new ListBoxWidget(this);
  // The list reports its own changes of item; a release on it is no click.
  w->nativeClick = true;
  w->setFocusPolicy(Qt::StrongFocus);
  w->setSelectionMode(QAbstractItemView::SingleSelection);
  w->setUniformItemSizes(true);
  w->setIconSize(QSize(kSwatchSide, kSwatchSide));
  w->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  w->setTextElideMode(Qt::ElideRight);
  w->setDragEnabled(true);
  w->setDragDropMode(QAbstractItemView::DragOnly);
  QObject::connect(w, &QListWidget::currentRowChanged, ControlAccess::Receiver(this), [this](int) {
    if (!setting_) Click();
  });
  ControlAccess::SetWidget(this, w);
  SetTabStop(true);
  SetColor(clWindow);
}

void TListBox::SetItems(const std::vector<TListBoxItem>& Items) {
  QListWidget* w = List(this);
  const int keep = ItemIndex();
  setting_ = true;
  items_ = Items;
  const qreal scale = w->devicePixelRatioF();
  // Rewritten in place where the count stays, so the list keeps its scroll.
  while (w->count() > Count()) delete w->takeItem(w->count() - 1);
  for (int i = 0; i < Count(); ++i) {
    const TListBoxItem& item = items_[static_cast<size_t>(i)];
    QListWidgetItem* row = i < w->count() ? w->item(i) : new QListWidgetItem(w);
    row->setText(QString::fromStdU16String(item.Text));
    row->setIcon(item.Swatch == clNone ? QIcon() : SwatchIcon(item.Swatch, scale));
    row->setData(Qt::AccessibleTextRole, item.AccessibleName.empty() ? QVariant() : QString::fromStdU16String(item.AccessibleName));
  }
  if (Count() > 0) w->setCurrentRow(std::clamp(keep, 0, Count() - 1));
  setting_ = false;
}

int TListBox::ItemIndex() const { return List(this)->currentRow(); }

void TListBox::SetItemIndex(int i) {
  QListWidget* w = List(this);
  setting_ = true;
  if (i < 0 || i >= Count()) {
    w->setCurrentRow(-1);
  } else {
    w->setCurrentRow(i);
    w->scrollToItem(w->item(i));
  }
  setting_ = false;
}

int TListBox::ItemAtPos(TPoint Pos) const {
  QListWidget* w = List(this);
  const QPoint inView = w->viewport()->mapFrom(w, QPoint(Pos.X, Pos.Y));
  const QModelIndex at = w->indexAt(inView);
  return at.isValid() ? at.row() : -1;
}

void TListBox::TextChanged() {
  // The caption names the list for a screen reader: it draws none.
  List(this)->setAccessibleName(QString::fromStdU16String(Text()));
}

// The chosen item's text is drawn over the selection's colour, a pair the
// desktop gives; where the two read under 4.5:1 (the toolkit's own default
// blue with white, KDE Breeze's lighter blue) the text becomes black or
// white, whichever reads better, as text over a fixed colour does.
void TListBox::ColorChanged() {
  TWinControl::ColorChanged();
  QListWidget* w = List(this);
  QPalette pal = w->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
    const QColor back = pal.color(g, QPalette::Highlight), text = pal.color(g, QPalette::HighlightedText);
    const TColor readable = ReadableTextOn(RGB(text.red(), text.green(), text.blue()), RGB(back.red(), back.green(), back.blue()));
    pal.setColor(g, QPalette::HighlightedText, ToQColor(readable));
  }
  w->setPalette(pal);
  // The toolkit's list paints its rows over the base colour.
  w->viewport()->setPalette(pal);
}

void TListBox::StartItemDrag() {
  const int i = ItemIndex();
  TDragOutData data;
  if (i < 0 || !OnDragOutItem || !OnDragOutItem(i, data)) return;
  DragOut(this, data);
}
