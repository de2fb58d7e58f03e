#include "Menus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <algorithm>
#include <map>
#include <vector>

#include "Controls.h"
#include "ScreenMapping_p.h"

// ---- the menu ----------------------------------------------------------------------------

struct TPopupMenu::Impl {
  std::vector<TMenuItem*> items;
  std::vector<TControl*> users;
  // The toolkit's menu, built afresh from the items at each opening.
  std::unique_ptr<QMenu> menu;
  std::vector<QActionGroup*> groups;

  void Clear() {
    if (!menu) return;
    menu->hide();
    menu->clear();
    // The submenus of the last opening go with it.
    qDeleteAll(menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    for (QActionGroup* g : groups) delete g;
    groups.clear();
  }

  void Build() {
    if (!menu) menu = std::make_unique<QMenu>();
    Clear();
    Fill(menu.get(), items);
  }

  // One level of items; a submenu is filled the same way, owned by the menu above it.
  void Fill(QMenu* into, const std::vector<TMenuItem*>& level) {
    std::map<int, QActionGroup*> radioGroups;
    for (TMenuItem* item : level) {
      if (item->IsLine()) {
        into->addSeparator();
        continue;
      }
      if (item->Count() > 0) {
        QMenu* sub = into->addMenu(QString::fromStdU16String(item->Caption()));
        sub->setEnabled(item->Enabled());
        std::vector<TMenuItem*> inside;
        for (int i = 0; i < item->Count(); ++i) inside.push_back(item->Items(i));
        Fill(sub, inside);
        continue;
      }
      QAction* a = into->addAction(QString::fromStdU16String(item->Caption()));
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

// ---- items ---------------------------------------------------------------------------

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  for (TMenuItem* item : items_) item->parent_ = nullptr;
  if (parent_) parent_->Remove(this);
  if (menu_) menu_->Remove(this);
}

TPopupMenu* TMenuItem::Menu() const {
  const TMenuItem* top = this;
  while (top->parent_) top = top->parent_;
  return top->menu_;
}

void TMenuItem::Add(TMenuItem* Item) {
  if (!Item || Item == this || Item->parent_ == this) return;
  if (Item->parent_) Item->parent_->Remove(Item);
  if (Item->menu_) Item->menu_->Remove(Item);
  Item->parent_ = this;
  items_.push_back(Item);
}

void TMenuItem::Remove(TMenuItem* Item) {
  auto it = std::find(items_.begin(), items_.end(), Item);
  if (it == items_.end()) return;
  items_.erase(it);
  Item->parent_ = nullptr;
  // An open menu must not offer an item that is gone.
  if (TPopupMenu* menu = Menu()) menu->d_->Clear();
}

const std::vector<TMenuItem*>* TMenuItem::Siblings() const {
  if (parent_) return &parent_->items_;
  return menu_ ? &menu_->d_->items : nullptr;
}

void TMenuItem::SetChecked(bool Checked) {
  checked_ = Checked;
  const std::vector<TMenuItem*>* siblings = Siblings();
  if (!Checked || !radioItem_ || !siblings) return;
  for (TMenuItem* other : *siblings)
    if (other != this && other->radioItem_ && other->groupIndex_ == groupIndex_) other->checked_ = false;
}

void TMenuItem::Click() {
  if (autoCheck_) SetChecked(radioItem_ ? true : !checked_);
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), d_(std::make_unique<Impl>()) {}

TPopupMenu::~TPopupMenu() {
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
  if (!Item || Item->menu_ == this) return;
  if (Item->parent_) Item->parent_->Remove(Item);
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
  if (OnPopup) OnPopup(this);
  d_->Build();
  d_->menu->popup(LogicalFromNative(QPoint(X, Y)).toPoint());
}

bool TPopupMenu::Showing() const { return d_->menu && d_->menu->isVisible(); }
