/*
 * Turns a table of rows into a window's live components in two passes: the first creates and
 * configures each component in row order, the second assigns tab orders once the siblings exist.
 */
#include "Layout.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Forms.h"

// ---- stored layouts -------------------------------------------------------------

void LoadLayout(TForm* form, const TLayoutRow* rows, size_t count) {
  std::map<TWinControl*, std::vector<std::pair<int, TWinControl*>>> tabs;
  for (size_t i = 0; i < count; ++i) {
    const TLayoutRow& row = rows[i];
    TComponent* comp = row.Create(form);
    comp->SetName(row.Name);
    comp->SetTag(row.Tag);
    if (auto* c = dynamic_cast<TControl*>(comp)) {
      TWinControl* parent = form;
      // The lookup goes by the name set above, so a parent's row has to come before its
      // children's.
      if (row.Parent) parent = dynamic_cast<TWinControl*>(form->FindComponent(row.Parent));
      if (row.Font) {
        c->Font()->Set(row.Font->Name, row.Font->Height, row.Font->Color, row.Font->Style);
      } else if (parent) {
        c->Font()->Assign(*parent->Font());
      }
      if (row.Color != kNoColor) c->SetColor(row.Color);
      c->SetBounds(row.Left, row.Top, row.Width, row.Height);
      c->SetParent(parent);
      if (row.Text) c->SetText(row.Text);
      if (auto* wc = dynamic_cast<TWinControl*>(c); wc && row.TabOrder != kNoTab)
        tabs[parent].push_back({row.TabOrder, wc});
    }
    // Bounds, parent and text are already in place here, so Setup can override them; tab orders
    // are not.
    if (row.Setup) row.Setup(form, comp);
  }
  // Tab orders are stored per parent; apply them lowest first so each lands in its place.
  for (auto& [parent, list] : tabs) {
    // Stable, so equal orders keep their row order.
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [order, c] : list) c->SetTabOrder(order);
  }
}
