// Pop-up menus: a list of items that opens at a point of the screen; each
// item is a command, a check mark that toggles, or one of a group of choices.
#pragma once

#include <memory>

#include "Classes.h"
#include "Types.h"

class TControl;
class TPopupMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  String Caption() const { return caption_; }
  // The caption "-" makes the item a separator line.
  void SetCaption(const String& Caption) { caption_ = Caption; }
  bool IsLine() const { return caption_ == u"-"; }
  bool Checked() const { return checked_; }
  // Checking a radio item unchecks the other radio items of its group in its menu.
  void SetChecked(bool Checked);
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool RadioItem) { radioItem_ = RadioItem; }
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int GroupIndex) { groupIndex_ = GroupIndex; }
  // Whether a click checks the item (a radio item) or toggles its check (any other).
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool AutoCheck) { autoCheck_ = AutoCheck; }
  TPopupMenu* Menu() const { return menu_; }
  // A disabled item shows greyed and cannot be chosen (a menu's heading, say).
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Enabled) { enabled_ = Enabled; }

  // What choosing the item does: its check first (AutoCheck), then OnClick.
  void Click();
  TNotifyEvent OnClick;

 private:
  friend class TPopupMenu;
  TPopupMenu* menu_ = nullptr;
  String caption_;
  bool checked_ = false;
  bool radioItem_ = false;
  bool autoCheck_ = false;
  bool enabled_ = true;
  int groupIndex_ = 0;
};

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // Appends an item; an item belongs to one menu at a time.
  void Add(TMenuItem* Item);
  void Remove(TMenuItem* Item);
  int Count() const;
  TMenuItem* Items(int i) const;

  // Opens the menu with its top-left corner at a point of the screen in
  // physical pixels and returns at once; the item chosen, if any, is clicked
  // once the menu has closed.
  void Popup(int X, int Y);
  // Whether the menu is open.
  bool Showing() const;
  // As the menu opens, before its items are shown: a chance to set them.
  TNotifyEvent OnPopup;

 private:
  friend class TControl;
  // The controls whose pop-up menu this is, unset when it goes.
  void Attach(TControl* Control);
  void Detach(TControl* Control);
  struct Impl;
  std::unique_ptr<Impl> d_;
};
