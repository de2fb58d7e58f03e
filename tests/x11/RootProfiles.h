// The display's colour profiles as the ICC Profiles in X convention puts
// them, set and removed on the root window from a connection of the test's
// own (xprop cannot write a property longer than 64 bytes), and colord-data's
// test profiles to set there. The test's process stays connected to the
// server all along, so the server keeps the properties until they are
// removed; the destructor removes every one it set.
#pragma once

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "X11Support.h"

// A profile of colord-data (CC0), installed by tools/setup.sh test.
inline std::vector<std::uint8_t> IccFile(const std::string& name) {
  std::ifstream f("/usr/share/color/icc/colord/" + name, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  EXPECT_GT(bytes.size(), 128u) << name << " is missing (colord-data)";
  return bytes;
}

class RootProfiles {
 public:
  RootProfiles() {
    c_ = xcb_connect(nullptr, nullptr);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~RootProfiles() {
    for (const std::string& name : std::set<std::string>(set_)) Remove(name);
    xcb_disconnect(c_);
  }
  RootProfiles(const RootProfiles&) = delete;
  RootProfiles& operator=(const RootProfiles&) = delete;

  // Sets the property (CARDINAL, 8-bit items) and waits for the server to
  // have done it, then lets the program hear of it.
  void Set(const std::vector<std::uint8_t>& bytes, const std::string& name = "_ICC_PROFILE") {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, InternAtom(c_, name.c_str()), XCB_ATOM_CARDINAL, 8,
                        static_cast<uint32_t>(bytes.size()), bytes.data());
    set_.insert(name);
    Sync();
  }
  void Remove(const std::string& name = "_ICC_PROFILE") {
    xcb_delete_property(c_, root_, InternAtom(c_, name.c_str()));
    set_.erase(name);
    Sync();
  }

 private:
  // The server has made the change once the round trip comes back, and has
  // told the program of it before then; the program has heard it once
  // InputHandled returns.
  void Sync() {
    std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    EXPECT_TRUE(InputHandled());
  }
  xcb_connection_t* c_;
  xcb_window_t root_;
  std::set<std::string> set_;
};

// One row of the table the profile tests print, for quoting: where it was
// read, the profile, the pixel, its display values, its sRGB values and
// whether it lay outside sRGB.
inline void PrintProfileRow(const char* where, const std::string& profile, const std::string& pixel,
                            const std::string& display, const std::string& srgb, bool outOfGamut) {
  std::printf("profile table | %-11s | %-24s | %-11s | %-11s | %-11s | %-3s |\n", where, profile.c_str(),
              pixel.c_str(), display.c_str(), srgb.c_str(), outOfGamut ? "yes" : "no");
  std::fflush(stdout);
}
