#include "MCColorDialog.h"

#include "MCColors.h"
#include "StdCtrls.h"

namespace {
constexpr int kMargin = 8;         // px around the panel and between it and the buttons
constexpr int kButtonHeight = 22;  // px
}  // namespace

TMCColorDialog::TMCColorDialog(TComponent* AOwner) : TComponent(AOwner) { FColor = clWhite; }

bool TMCColorDialog::Execute() {
  fm = new TForm(Application);
  // The window, and the panel and buttons it owns, go on every way out; fm
  // then names no window, so a late PanelSelected finds nothing to close.
  struct Guard {
    TForm*& form;
    ~Guard() {
      delete form;
      form = nullptr;
    }
  } guard{fm};
  fm->SetCaption(u"Select Color");
  fm->SetPosition(TPosition::poScreenCenter);
  fm->SetBorderStyle(TFormBorderStyle::bsToolWindow);

  auto* panel = new TMCColorPanel(fm);
  panel->SetParent(fm);
  panel->SetTop(kMargin);
  panel->SetLeft(kMargin);
  // Blackness first, so the colour is matched against the cells as darkened in the dialog.
  panel->SetBlackness(FBlackness);
  panel->SetColor(FColor);
  panel->SetOnSelected([this](TObject* Sender) { PanelSelected(Sender); });

  fm->SetClientWidth(panel->Width() + 2 * kMargin);

  auto* ok = new TButton(fm);
  ok->SetParent(fm);
  ok->SetWidth(fm->ClientWidth() / 2 - kMargin);
  ok->SetHeight(kButtonHeight);
  ok->SetTop(panel->Top() + panel->Height() + kMargin);
  ok->SetLeft(kMargin);
  ok->SetCaption(u"O&K");
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);

  auto* cancel = new TButton(fm);
  cancel->SetParent(fm);
  cancel->SetWidth(fm->ClientWidth() / 2 - kMargin);
  cancel->SetHeight(kButtonHeight);
  cancel->SetTop(panel->Top() + panel->Height() + kMargin);
  cancel->SetLeft(fm->ClientWidth() - cancel->Width() - kMargin);
  cancel->SetCaption(u"Cancel");
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);

  fm->SetClientHeight(cancel->Top() + cancel->Height() + kMargin);

  const int r = fm->ShowModal();
  if (r == mrOk) {
    FBlackness = panel->Blackness();
    FColor = panel->Color();
  }
  return r == mrOk;
}

void TMCColorDialog::PanelSelected(TObject*) {
  if (fm) fm->SetModalResult(mrOk);
}
