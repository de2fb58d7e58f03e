// The contrast check: the main window's colour against a second colour the
// user sets (typed in any CSS form, picked from the screen, white or black at
// one click, or swapped with the first), the WCAG 2.2 ratio and its five
// verdicts, and a line of sample text in the one colour on the other, at
// normal and at large size. It follows the main window's colour live.
#pragma once

#include <functional>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TContrastForm : public TForm {
 public:
  explicit TContrastForm(TComponent* AOwner);

  // The colour checked, the text's colour: the main window's.
  void SetTextColor(TColor Color);
  TColor TextColor() const { return textColor_; }
  // The colour it is checked against, the background's.
  void SetAgainst(TColor Against);
  TColor Against() const { return against_; }

  // The window wants the main window's colour changed (a swap).
  std::function<void(TColor Color)> OnTextColorWanted;
  // The user asked to pick the second colour from the screen; the answer
  // comes back through SetAgainst.
  TNotifyEvent OnPickAgainst;

  TLabel* TextColorLabel = nullptr;
  TPanel* TextColorSwatch = nullptr;
  TLabel* TextColorValue = nullptr;
  TLabel* AgainstLabel = nullptr;
  TEdit* AgainstEdit = nullptr;
  TPanel* AgainstSwatch = nullptr;
  TButton* PickButton = nullptr;
  TButton* WhiteButton = nullptr;
  TButton* BlackButton = nullptr;
  TButton* SwapButton = nullptr;
  TLabel* ProblemLabel = nullptr;
  TLabel* RatioCaption = nullptr;
  TLabel* RatioText = nullptr;
  TLabel* Check1 = nullptr;
  TLabel* Check2 = nullptr;
  TLabel* Check3 = nullptr;
  TLabel* Check4 = nullptr;
  TLabel* Check5 = nullptr;
  TLabel* Verdict1 = nullptr;
  TLabel* Verdict2 = nullptr;
  TLabel* Verdict3 = nullptr;
  TLabel* Verdict4 = nullptr;
  TLabel* Verdict5 = nullptr;
  TPanel* SamplePanel = nullptr;
  TLabel* SampleNormal = nullptr;
  TLabel* SampleLarge = nullptr;
  TButton* CloseButton = nullptr;

  void AgainstEditChange(TObject* Sender);
  void SwapButtonClick(TObject* Sender);

 private:
  void UpdateView();  // every text and colour from the two colours
  TColor textColor_ = clBlack;
  TColor against_ = clWhite;
  bool writing_ = false;  // the edit's text is being set from a colour, not typed
};
