/*
 * Keeps menu items as plain state and translates them into a toolkit menu at each opening. Popup
 * lets its event adjust the items, rebuilds the actions and shows them; a chosen action later
 * calls the item's Click, which updates the check and then runs the handler. Item and menu point
 * at each other, and each destructor undoes the link, so either may go first.
 */
#include "Menus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <map>
#include <vector>

#include "Controls.h"
#include "ScreenMapping_p.h"

// ---- items ---------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  if (menu_) menu_->Remove(this);
}

void TMenuItem::SetChecked(bool Checked) {
  checked_ = Checked;
  // Unchecking stops here, so a radio group can end up with no choice. With A and B in group 1 and
  // C in group 2, checking B clears A and leaves C.
  if (!Checked || !radioItem_ || !menu_) return;
  for (int i = 0; i < menu_->Count(); ++i) {
    TMenuItem* other = menu_->Items(i);
    if (other != this && other->radioItem_ && other->groupIndex_ == groupIndex_) other->checked_ = false;
  }
}

void TMenuItem::Click() {
  // A radio item clicked again stays checked, any other flips; the handler below already sees the
  // new state.
  if (autoCheck_) SetChecked(radioItem_ ? true : !checked_);
  if (OnClick) OnClick(this);
}

// ---- the menu ----------------------------------------------------------------------------

struct TPopupMenu::Impl {
  std::vector<TMenuItem*> items;
  std::vector<TControl*> users;
  // The toolkit's menu, built afresh from the items at each opening.
  std::unique_ptr<QMenu> menu;
  // Created without a parent, so Clear has to delete them.
  std::vector<QActionGroup*> groups;

  void Clear() {
    if (!menu) return;
    menu->hide();
    // Deletes the menu's actions, and with them any click still queued on one, so it cannot reach
    // a removed item.
    menu->clear();
    for (QActionGroup* g : groups) delete g;
    groups.clear();
  }

  void Build() {
    if (!menu) menu = std::make_unique<QMenu>();
    Clear();
    std::map<int, QActionGroup*> radioGroups;
    for (TMenuItem* item : items) {
      if (item->IsLine()) {
        menu->addSeparator();
        continue;
      }
      QAction* a = menu->addAction(QString::fromStdU16String(item->Caption()));
      a->setCheckable(item->RadioItem() || item->AutoCheck() || item->Checked());
      a->setChecked(item->Checked());
      a->setEnabled(item->Enabled());
      if (item->RadioItem()) {
        // An exclusive group is what makes the toolkit draw the choice's mark.
        QActionGroup*& g = radioGroups[item->GroupIndex()];
        if (!g) {
          g = new QActionGroup(nullptr);
          g->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
          groups.push_back(g);
        }
        g->addAction(a);
      }
      // Queued: the click comes once the menu has closed, whatever it does.
      QObject::connect(a, &QAction::triggered, a, [item] { item->Click(); }, Qt::QueuedConnection);
    }
  }
};

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), d_(std::make_unique<Impl>()) {}

TPopupMenu::~TPopupMenu() {
  // Items that outlive the menu would otherwise call Remove on a destroyed one.
  for (TMenuItem* item : d_->items) item->menu_ = nullptr;
  for (TControl* c : d_->users) c->popupMenu_ = nullptr;
  d_->Clear();
}

void TPopupMenu::Attach(TControl* Control) { d_->users.push_back(Control); }

void TPopupMenu::Detach(TControl* Control) {
  auto& users = d_->users;
  users.erase(std::remove(users.begin(), users.end(), Control), users.end());
}

void TPopupMenu::Add(TMenuItem* Item) {
  // Adding an item again keeps its place in the list.
  if (!Item || Item->menu_ == this) return;
  if (Item->menu_) Item->menu_->Remove(Item);
  Item->menu_ = this;
  d_->items.push_back(Item);
}

void TPopupMenu::Remove(TMenuItem* Item) {
  auto it = std::find(d_->items.begin(), d_->items.end(), Item);
  if (it == d_->items.end()) return;
  d_->items.erase(it);
  Item->menu_ = nullptr;
  d_->Clear();  // an open menu must not offer an item that is gone
}

int TPopupMenu::Count() const { return static_cast<int>(d_->items.size()); }
TMenuItem* TPopupMenu::Items(int i) const { return d_->items.at(static_cast<size_t>(i)); }

void TPopupMenu::Popup(int X, int Y) {
  // Runs before Build, so the handler's changes to the items show in this opening.
  if (OnPopup) OnPopup(this);
  d_->Build();
  d_->menu->popup(LogicalFromNative(QPoint(X, Y)).toPoint());
}

bool TPopupMenu::Showing() const { return d_->menu && d_->menu->isVisible(); }
