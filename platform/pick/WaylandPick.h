// Picking a colour anywhere on the screen of a Wayland session, where no
// program may read the screen's pixels. A press takes one still image of the
// whole desktop (on KDE KWin's own, else the compositor's screen copy, else
// the desktop portal's screenshot) and the user aims over it, full-screen,
// with the magnifier, the nudge and averaging, the colour told live. Where
// no image can be had, KWin (on KDE) or the desktop portal lets the user
// pick and tells the program the colour. A "cancelled" with nothing on the
// screen to call off is told as a failure, with what is known of why.
#pragma once

#include <functional>
#include <memory>

#include "AimModel.h"
#include "Classes.h"
#include "Types.h"

class TForm;

// The pick's options and outcome are the main window's and `--pick`'s alike (AimModel.h).
using TScreenPickEvent = std::function<void(TObject* Sender, const TScreenPickOutcome& Outcome)>;
using TScreenAimEvent = std::function<void(TObject* Sender, TColor Color)>;

class TScreenColorPicker : public TComponent {
 public:
  explicit TScreenColorPicker(TComponent* AOwner);
  ~TScreenColorPicker() override;

  // Whether picking from the screen has to go this way here.
  static bool Needed();
  // What to install for picking on this desktop, for a message when nothing
  // could pick: a package name, or a short phrase naming them.
  static String WhatPicksHere();

  // Starts a pick over Window and returns at once: OnAim tells each colour
  // aimed at over the still image, OnPick the outcome later, unless Window
  // has closed by then. A new call drops the pick still under way.
  void Execute(TForm* Window);
  // Whether a pick is under way: the image being taken, aimed over, or the
  // portal's own pick.
  bool Pending() const;
  // Whether the user is aiming over the still image right now.
  bool Aiming() const;

  // For the aim: the side of the averaged square (1, 3 or 5), whether the
  // magnifier shows and its text, and the cursor over the image.
  void SetOptions(const TScreenPickOptions& Options) { options_ = Options; }

  TScreenAimEvent OnAim;
  TScreenPickEvent OnPick;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  TScreenPickOptions options_;
};

// The portal's colour, three sRGB channels 0..1, as a colour: each channel
// scaled to 0..255, rounded and clamped. False, with Color untouched, when a
// channel is not a number.
bool PortalColorToColor(double Red, double Green, double Blue, TColor& Color);
