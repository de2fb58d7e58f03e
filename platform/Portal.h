// Picking a colour anywhere on the screen of a Wayland session, where no
// program may read the screen's pixels. A press takes one still image of the
// whole desktop (the compositor's screen copy, else the desktop portal's
// screenshot) and the user aims over it, full-screen, with the magnifier,
// the nudge and averaging, the colour told live. Where no image can be had,
// the desktop portal lets the user pick and tells the program the colour.
#pragma once

#include <functional>
#include <memory>

#include "Classes.h"
#include "Types.h"

class TForm;

enum class TScreenPickResult {
  spPicked,       // the colour comes with it
  spCancelled,    // the user called the pick off
  spFailed,       // the portal failed, or answered something that is no colour
  spUnavailable,  // no portal that can pick colours runs in this session
};
using TScreenPickEvent = std::function<void(TObject* Sender, TScreenPickResult Result, TColor Color)>;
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
  // magnifier shows, and the cursor over the image.
  void SetSampleSize(int Size) { sampleSize_ = Size; }
  void SetShowMagnifier(bool Show) { showMagnifier_ = Show; }
  void SetCursor(HCURSOR Cursor) { cursor_ = Cursor; }
  // The magnifier's text for a sample's channels; with none the swatch shows alone.
  using TTextFormatter = std::function<String(int R, int G, int B)>;
  void SetTextFormatter(TTextFormatter Formatter) { formatter_ = std::move(Formatter); }

  TScreenAimEvent OnAim;
  TScreenPickEvent OnPick;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
  int sampleSize_ = 1;
  bool showMagnifier_ = true;
  HCURSOR cursor_ = 0;
  TTextFormatter formatter_;
};

// The portal's colour, three sRGB channels 0..1, as a colour: each channel
// scaled to 0..255, rounded and clamped. False, with Color untouched, when a
// channel is not a number.
bool PortalColorToColor(double Red, double Green, double Blue, TColor& Color);
