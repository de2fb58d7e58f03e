// Picking a colour anywhere on the screen through the desktop portal: in a
// Wayland session no program may read the screen's pixels, so the desktop
// lets the user pick and tells the program the colour.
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

class TScreenColorPicker : public TComponent {
 public:
  explicit TScreenColorPicker(TComponent* AOwner);
  ~TScreenColorPicker() override;

  // Whether picking from the screen has to go through the portal here.
  static bool Needed();
  // Asks the portal for a pick over Window and returns at once: OnPick tells
  // the outcome later, unless Window has closed by then. A new call drops the
  // request still under way, and its answer with it.
  void Execute(TForm* Window);
  // Whether a request is under way.
  bool Pending() const;

  TScreenPickEvent OnPick;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The portal's colour, three sRGB channels 0..1, as a colour: each channel
// scaled to 0..255, rounded and clamped. False, with Color untouched, when a
// channel is not a number.
bool PortalColorToColor(double Red, double Green, double Blue, TColor& Color);
