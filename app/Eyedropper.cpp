#include "Eyedropper.h"

#include "Dialogs.h"
#include "EyedropperOptions.h"
#include "WinApi.h"
#include "X11Pick.h"

TEyedropper::TEyedropper(TForm* Owner, TImage* Picture, TTimer* Timer)
    : TComponent(Owner), window_(Owner), picture_(Picture), timer_(Timer) {
  Magnifier1 = new TMagnifier(this);
  Magnifier1->SetTextFormatter(MagnifierText);
  // No program may read the live screen of a Wayland session: there a press
  // on the eyedropper aims over a still image of it, in place of the drag.
  if (TScreenColorPicker::Needed()) {
    ScreenColorPicker1 = new TScreenColorPicker(this);
    ScreenColorPicker1->OnAim = [this](TObject*, TColor c) {
      // Each colour aimed at over the screen's image goes in at once, as a drag's ticks do.
      aimWrote_ = true;
      if (OnColor) OnColor(c);
    };
    ScreenColorPicker1->OnPick = [this](TObject*, const TScreenPickOutcome& o) {
      // Called off: the colour the window had at the press comes back.
      if (o.Result == TScreenPickResult::spCancelled && aimWrote_ && OnColor) OnColor(colorBeforeAim_);
      aimWrote_ = false;
      Finish(o, OnPicked);
    };
    picture_->SetDragMode(TDragMode::dmManual);
  }
  CreatePickMenu();
}

void TEyedropper::CreatePickMenu() {
  PickMenu = new TPopupMenu(this);
  const auto add = [this](const char16_t* caption) {
    auto* item = new TMenuItem(this);
    item->SetCaption(caption);
    PickMenu->Add(item);
    return item;
  };
  SamplePixelItem = add(u"Sample 1 pixel");
  Sample3Item = add(u"Sample 3 × 3 average");
  Sample5Item = add(u"Sample 5 × 5 average");
  for (TMenuItem* item : {SamplePixelItem, Sample3Item, Sample5Item}) {
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    item->SetAutoCheck(true);
  }
  SamplePixelItem->SetChecked(true);
  add(u"-");
  MagnifierItem = add(u"Show magnifier");
  MagnifierItem->SetAutoCheck(true);
  MagnifierItem->SetChecked(true);
  add(u"-");
  AddColorSpaceItems(this, PickMenu, 2, DisplayValuesItem, SrgbItem,
                      [this](TColorSpace s) { Magnifier1->SetColorSpace(s); });
  add(u"-");
  add(u"Check contrast...")->OnClick = [this](TObject*) {
    if (OnContrastWanted) OnContrastWanted();
  };
  picture_->SetPopupMenu(PickMenu);
}

int TEyedropper::SampleSize() const {
  if (Sample5Item && Sample5Item->Checked()) return 5;
  if (Sample3Item && Sample3Item->Checked()) return 3;
  return 1;
}

TScreenPickOptions TEyedropper::Options() const { return EyedropperOptions(SampleSize(), MagnifierItem->Checked()); }

// ---- the drag over the live screen --------------------------------------------------

void TEyedropper::StartDrag() {
  constexpr TCursor kEyedropperSlot = 1;
  Screen->SetCursors(kEyedropperSlot, LoadCursorW(HInstance, kEyedropperCursor));
  Screen->SetCursor(kEyedropperSlot);
  // Nothing accepts this drop, so the drag would show the no-drop cursor on
  // every move; the slot number where a cursor belongs is no cursor, and the
  // eyedropper stays.
  Screen->SetCursors(crNoDrop, kEyedropperSlot);
  dragSampled_ = false;
  timer_->SetEnabled(true);
  if (TForm* main = Application->MainForm()) SetCapture(main->Handle());
  picture_->Hide();
  if (!MagnifierItem || MagnifierItem->Checked()) Magnifier1->Show();
}

void TEyedropper::Tick() {
  TPoint pos;
  GetCursorPos(&pos);
  ReleaseScreen();
  ScreenDC = GetWindowDC(GetDesktopWindow());
  // One read of the screen: the sampled square alone, or the magnifier's
  // whole view, the sample taken from it.
  const DWORD sample = Magnifier1->Sample(ScreenDC, pos.X, pos.Y, SampleSize());
  if (picture_->Visible()) return;  // a tick after the drag ended
  // An unreadable pixel (CLR_INVALID) names system colour 255, which is black.
  dragColor_ = ColorToRGB(static_cast<TColor>(sample));
  dragSampled_ = true;
  if (OnColor) OnColor(dragColor_);
}

void TEyedropper::EndDrag() {
  timer_->SetEnabled(false);
  Screen->SetCursor(crDefault);
  picture_->Show();
  Magnifier1->Hide();
  // The drag's last reading is what the user let go on.
  if (dragSampled_ && OnPicked) OnPicked(dragColor_);
  dragSampled_ = false;
}

void TEyedropper::ReleaseScreen() {
  if (!ScreenDC) return;
  ReleaseDC(GetDesktopWindow(), ScreenDC);
  ScreenDC = nullptr;
}

// ---- the press, the keyboard and the still image ---------------------------------------

void TEyedropper::Press(TMouseButton Button) {
  if (Button == TMouseButton::mbLeft && ScreenColorPicker1) AimOverStillImage();
}

void TEyedropper::KeyDown(Word& Key, TShiftState Shift) {
  if ((Key != VK_RETURN && Key != VK_SPACE) || (Shift & (ssCtrl | ssAlt))) return;
  Key = 0;
  AimFromKeyboard();
}

void TEyedropper::AimFromKeyboard() {
  if (ScreenColorPicker1) {
    AimOverStillImage();
    return;
  }
  Finish(PickFromX11Screen(Options()), OnPicked);
}

void TEyedropper::AimOverStillImage() {
  colorBeforeAim_ = OnCurrentColor ? OnCurrentColor() : clBlack;
  aimWrote_ = false;
  ScreenColorPicker1->SetOptions(Options());
  ScreenColorPicker1->Execute(window_);
}

void TEyedropper::PickFor(TForm* Over, std::function<void(TColor)> Picked) {
  if (!ScreenColorPicker1) {
    Finish(PickFromX11Screen(Options()), Picked);
    return;
  }
  if (!ContrastPicker) ContrastPicker = new TScreenColorPicker(this);
  ContrastPicker->OnPick = [this, Picked = std::move(Picked)](TObject*, const TScreenPickOutcome& o) {
    Finish(o, Picked);
  };
  ContrastPicker->SetOptions(Options());
  ContrastPicker->Execute(Over);
}

// ---- outcomes ------------------------------------------------------------------------

void TEyedropper::Finish(const TScreenPickOutcome& Outcome, const std::function<void(TColor)>& Picked) {
  switch (Outcome.Result) {
    case TScreenPickResult::spPicked:
      if (Picked) Picked(Outcome.Color);
      break;
    case TScreenPickResult::spCancelled:
      break;
    case TScreenPickResult::spUnavailable:
    case TScreenPickResult::spFailed:
      if (!ScreenColorPicker1) {
        // The X11 grab says what stood in its way.
        MessageDlg(u"The screen could not be picked from: " + ToString16(Outcome.Problem) + u".",
                   TMsgDlgType::mtInformation, mbOK, 0);
      } else if (Outcome.Result == TScreenPickResult::spUnavailable && !portalMissingShown_) {
        portalMissingShown_ = true;
        MessageDlg(u"Picking a colour from the screen needs the desktop portal on this session, or a way to "
                   u"take an image of the screen, and neither could be found. Install " +
                       TScreenColorPicker::WhatPicksHere() + u", then try again.",
                   TMsgDlgType::mtInformation, mbOK, 0);
      } else if (Outcome.Result == TScreenPickResult::spFailed && !pickFailureShown_) {
        // Every way on this session failed (a press again would fail the
        // same way): said once, and the colour stays.
        pickFailureShown_ = true;
        MessageDlg(u"The screen could not be picked from: " + ToString16(Outcome.Problem) + u".",
                   TMsgDlgType::mtInformation, mbOK, 0);
      }
      break;
  }
}
