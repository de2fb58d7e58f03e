// Layer-internal: the display's colour profiles on X11, where the ICC
// Profiles in X convention puts them: the root window's `_ICC_PROFILE` for
// the first monitor and `_ICC_PROFILE_1`, `_ICC_PROFILE_2`, ... for the
// next ones, counted as Xinerama counts them (RandR's list of monitors, the
// primary first), each a CARDINAL property of 8-bit items holding the
// profile's bytes; no property (or an empty one) means sRGB. A point on
// several monitors takes the first one's.
#pragma once

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "ColorProfile.h"
#include "DisplayProfile.h"

class X11Profiles : public QAbstractNativeEventFilter {
 public:
  // The toolkit's X display's, made at the first question; null without one.
  static X11Profiles* Get();

  // What converts the display's values at (x, y) into sRGB; none where they
  // are sRGB already or stay the display's.
  IColorConversion* ConversionAt(int x, int y) {
    if (dirty_) Reload();
    return anyConverts_ ? Find(x, y) : nullptr;
  }
  TDisplayProfileState State();

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

 private:
  X11Profiles(xcb_connection_t* c, xcb_window_t root, int width, int height);
  // Reads the monitors and their profiles again.
  void Reload();
  IColorConversion* Find(int x, int y) const;
  // Makes the atoms of the first count monitors' properties.
  void Intern(std::size_t count);
  static constexpr std::size_t kWatchedMonitors = 8;
  // The monitors' rectangles in RandR's order; the whole root without RandR 1.5.
  std::vector<xcb_rectangle_t> Monitors();
  // One line on standard error, once per profile (its bytes) for the run.
  void Tell(std::uint64_t key, const std::string& property, std::size_t bytes, const std::string& why, bool refused);

  struct Monitor {
    xcb_rectangle_t area{};
    TDisplayProfileState state = TDisplayProfileState::NoProfile;
    TDisplayProfile* profile = nullptr;  // set when it Converts
  };

  xcb_connection_t* c_;
  xcb_window_t root_;
  int width_, height_;
  std::uint8_t randrEvent_ = 0;  // RandR's first event code; 0 without RandR
  bool randrMonitors_ = false;   // RandR 1.5, which lists monitors
  bool dirty_ = true, anyConverts_ = false;
  std::vector<xcb_atom_t> atoms_;  // _ICC_PROFILE, _ICC_PROFILE_1, ...
  std::vector<Monitor> monitors_;
  // The profiles in use, by their bytes, so one set again is not read again.
  struct Known {
    std::uint64_t key = 0;  // a hash of the bytes, to compare them only when it matches
    std::vector<std::uint8_t> bytes;
    std::unique_ptr<TDisplayProfile> profile;
  };
  std::vector<Known> profiles_;
  std::set<std::uint64_t> told_;  // the profiles already said to be refused or unusable
};
