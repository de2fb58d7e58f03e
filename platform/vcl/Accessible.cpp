// What windows tell assistive technologies about their controls, and the
// events the layer and the program raise. The interfaces they read are made
// by the factory (AccessibleFactory.cpp) from the layer's widgets
// (AccessibleWidget_p.h) and the parts controls draw (AccessibleParts_p.h);
// controls are named by their labels (AccessibleNames_p.h).
#include "Accessible.h"
#include "Accessible_p.h"

#include <QTimer>

#include "AccessibleParts_p.h"
#include "AccessibleWidget_p.h"

using namespace accessible;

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
