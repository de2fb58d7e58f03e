// Layer-internal: how an assistive technology names a control that shows no
// caption of its own: by the label beside it.
#pragma once

#include <QAccessible>
#include <QList>
#include <QPair>
#include <QString>

#include "Controls.h"

class TLabel;

namespace accessible {

using Relations = QList<QPair<QAccessibleInterface*, QAccessible::Relation>>;

inline QString Q(const String& s) { return QString::fromStdU16String(s); }

// A caption as read: "&" marks its accelerator, "&&" is a plain ampersand.
QString WithoutAccelerator(const String& caption);

// The control a label names: the nearest control to its right whose rows
// hold the label's middle, in the same parent; only an edit or a track bar,
// which show no caption of their own, take a label's name.
TControl* TargetOf(const TLabel* label);
// A label's text as the name of the control it stands for: "HTML:" names "HTML".
QString NameFromLabel(const TLabel* l);
// The label relation of a control a label names.
Relations LabelledBy(const TControl* c, QAccessible::Relation match);

}  // namespace accessible
