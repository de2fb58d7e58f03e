#include "DelphiColors.h"

#include "Layout.h"

namespace {

void Chart(TForm* f, TComponent* c) {
  auto* image = static_cast<TImage*>(c);
  image->LoadPicture(":/DelphiColors.png");
  image->SetHint(u"Click to close.");
  image->SetShowHint(true);
  SetAccessibleTable(image, DelphiColorsTable);
  auto* form = static_cast<TDelphiColorsForm*>(f);
  image->OnClick = [form](TObject* s) { form->Image1Click(s); };
}

using Form = TDelphiColorsForm;

const TLayoutRow kRows[] = {
    {LAYOUT_FIELD(TImage, Image1), nullptr, 0, 0, 406, 485, nullptr, nullptr, kNoColor, 0, kNoTab, Chart},
};

}  // namespace

TDelphiColorsForm::TDelphiColorsForm(TComponent* AOwner) : TForm(AOwner) {
  SetName("DelphiColorsForm");
  SetCaption(u"DelphiColorsForm");
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetAutoSize(true);
  SetClientSize(406, 485);
  SetColor(clBtnFace);
  Font()->Set("Tahoma", -11, clWindowText, 0);
  SetPosition(TPosition::poScreenCenter);
  // Nothing in the window takes the focus, so its keys come to the window.
  OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  LoadLayout(this, kRows, std::size(kRows));
  DoCreate();
}

// Shown modally, closing ends the showing with cancel; the opener frees the window.
void TDelphiColorsForm::Image1Click(TObject*) { Close(); }

// With no frame there may be no close box either, and no window manager to
// close the window: the keys close it as a click does.
void TDelphiColorsForm::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
  if (Key != VK_ESCAPE && Key != VK_RETURN && Key != VK_SPACE) return;
  if (Shift & (ssCtrl | ssAlt)) return;
  Key = 0;
  Close();
}
