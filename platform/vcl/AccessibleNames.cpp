// Naming by labels: the label beside an edit or a track bar is its name, and
// the two are told as labelling each other.
#include "AccessibleNames_p.h"

#include "Accessible_p.h"
#include "Controls_p.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"

namespace accessible {

QString WithoutAccelerator(const String& caption) {
  QString out;
  const QString s = Q(caption);
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size()) ++i;
    out += s[i];
  }
  return out;
}

// A swatch between the label and the control (a bare panel the keyboard
// passes by) does not come between them.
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

QString NameFromLabel(const TLabel* l) {
  QString name = WithoutAccelerator(l->Caption()).trimmed();
  if (name.endsWith(u':')) name.chop(1);
  return name.trimmed();
}

Relations LabelledBy(const TControl* c, QAccessible::Relation match) {
  Relations out;
  if (!(match & QAccessible::Label)) return out;
  if (TLabel* l = c ? LabelOf(c) : nullptr)
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(WidgetOf(l)))
      out.append({i, QAccessible::Label});
  return out;
}

}  // namespace accessible

using namespace accessible;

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
