// Standard controls: label, link, edit, push button, check box, radio group.
#pragma once

#include <vector>

#include "Controls.h"

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool t) { transparent_ = t; Invalidate(); }
  // Breaks the text into lines at word boundaries to fit the label's width.
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w) { wordWrap_ = w; Invalidate(); }

 protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }

 private:
  bool transparent_ = true;
  bool wordWrap_ = false;
};

// A label that is a link: drawn as a label, yet a Tab stop that Enter or
// Space clicks, with the focus frame round it when the keyboard brought the
// focus there. A click does not focus it.
class TLinkLabel : public TCustomControl {
 public:
  explicit TLinkLabel(TComponent* AOwner);

 protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }
  void KeyDown(Word& Key, TShiftState Shift) override;
  // Enter stays with the link, ahead of a default button.
  void WndProc(TMessage& Message) override;
};

enum class TBorderStyle { bsNone, bsSingle };

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);
  String Text() const override;
  void SetText(const String& t) override;
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int n);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool r);
  void SetBorderStyle(TBorderStyle b);
  void SelectAll();
  // Fires on every change of the text, typed or set.
  TNotifyEvent OnChange;

 protected:
  virtual void Change();

 private:
  int maxLength_ = 0;
  bool readOnly_ = false;
};

enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);
  void SetText(const String& t) override;
  // Simulates a press, as the keyboard or a mouse click would. A button with a
  // modal result hands it to its window first, which ends a modal showing.
  void Click() override;
  TModalResult ModalResult() const { return modalResult_; }
  void SetModalResult(TModalResult m) { modalResult_ = m; }
  bool Default() const { return default_; }
  void SetDefault(bool d);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool c) { cancel_ = c; }

 private:
  TModalResult modalResult_ = mrNone;
  bool default_ = false;
  bool cancel_ = false;
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  bool Checked() const;
  void SetChecked(bool c);
  void SetText(const String& t) override;
};

class TRadioButtonWidget;  // the native button of one item

class TRadioGroup : public TWinControl {
 public:
  explicit TRadioGroup(TComponent* AOwner);
  void SetText(const String& t) override;
  void SetItems(const std::vector<String>& items);
  int ItemCount() const { return static_cast<int>(items_.size()); }
  String Item(int i) const { return items_.at(static_cast<size_t>(i)); }
  int ItemIndex() const;
  void SetItemIndex(int i);

 protected:
  void Resize() override;
  void FontChanged() override;
  void ColorChanged() override;

 private:
  void ArrangeButtons();
  std::vector<String> items_;
  std::vector<TRadioButtonWidget*> buttons_;
};
