// Layer-internal: what every interface of a layer widget shares, and the
// interface of the controls the layer draws (pictures, panels, swatches).
#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QRect>
#include <QWidget>

#include "Accessible_p.h"
#include "AccessibleNames_p.h"
#include "Controls_p.h"

class TEdit;
class TUpDown;

namespace accessible {

TAccessibleExtras* ExtrasOf(const TControl* c);
// A control's rectangle of client pixels on the screen; none while hidden.
QRect ToScreen(const QWidget* w, const TRect& r);
// The widget children the tree shows, in the toolkit's own order.
QList<QWidget*> TreeChildren(const QWidget* w);
// The up-down whose edit this is, if any: the two are one spin button.
TUpDown* UpDownOf(const TEdit* e);
// The interface of a control's widget, if it has one.
QAccessibleInterface* InterfaceOf(TControl* c);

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
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 protected:
  // A drawn control that answers a click is pressed as a click would press
  // it: the press runs the control's click.
  virtual bool Pressable() const {
    return Control() && (Control()->OnClick || (ExtrasOf(Control()) && ExtrasOf(Control())->Press));
  }
};

// A paint box, an image or a panel. A picture that answers a press (a click
// or a drag it starts itself) is a button; a panel with a caption is a
// group; a swatch is an image named by its colour.
class DrawnInterface : public LayerWidget {
 public:
  explicit DrawnInterface(QWidget* w) : LayerWidget(w, QAccessible::Graphic) {}
  bool Swatch() const { return ExtrasOf(Control()) && ExtrasOf(Control())->Swatch; }
  bool Pressed() const;
  bool Pressable() const override { return LayerWidget::Pressable() || (!Swatch() && Pressed()); }
  QAccessible::Role role() const override;
  QString Name() const override;
};

}  // namespace accessible
