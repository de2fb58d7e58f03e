// What every interface of a layer widget shares: the tree, the name, the
// description and the press.
#include "AccessibleWidget_p.h"

#include <QTimer>

#include "ComCtrls.h"
#include "ExtCtrls.h"

namespace accessible {

TAccessibleExtras* ExtrasOf(const TControl* c) { return ControlAccess::AccessibleExtras(c); }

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
static bool LeftOutOfTree(const QWidget* w) {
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

QAccessibleInterface* InterfaceOf(TControl* c) {
  QWidget* w = WidgetOf(c);
  return w ? QAccessible::queryAccessibleInterface(w) : nullptr;
}

void LayerWidget::doAction(const QString& name) {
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

bool DrawnInterface::Pressed() const {
  auto* image = dynamic_cast<TImage*>(Control());
  return image && (image->OnClick || image->OnMouseDown || image->DragMode() == TDragMode::dmAutomatic);
}

QAccessible::Role DrawnInterface::role() const {
  if (Swatch()) return QAccessible::Graphic;
  if (dynamic_cast<TPanel*>(Control()))
    return Control()->Caption().empty() ? QAccessible::Pane : QAccessible::Grouping;
  return Pressed() ? QAccessible::Button : QAccessible::Graphic;
}

// A swatch is its label and what the window says of its colour; a system
// colour is told by the value it stands for.
QString DrawnInterface::Name() const {
  if (!Swatch()) return LayerWidget::Name();
  const TAccessibleExtras* x = ExtrasOf(Control());
  return (Q(x->SwatchLabel) + u' ' + Q(x->DescribeSwatch(ColorToRGB(Control()->Color())))).trimmed();
}

}  // namespace accessible
