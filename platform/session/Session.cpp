/*
 * Answers questions about the desktop session from environment variables alone, read afresh at
 * each call.
 */
#include "Session.h"

#include <strings.h>

#include <cstdlib>
#include <string_view>

bool WaylandSession() {
  const char* display = std::getenv("WAYLAND_DISPLAY");
  const char* type = std::getenv("XDG_SESSION_TYPE");
  // An empty WAYLAND_DISPLAY counts as unset; the session type must match exactly, case included.
  return (display && *display) || (type && std::string_view(type) == "wayland");
}

bool DesktopIs(std::initializer_list<const char*> Names) {
  const char* current = std::getenv("XDG_CURRENT_DESKTOP");
  std::string_view rest = current ? current : "";
  while (!rest.empty()) {
    const size_t colon = rest.find(':');
    const std::string_view desktop = rest.substr(0, colon);
    // `desktop` is not null-terminated, so equal lengths are required first: "GNOME" does not
    // match "GNOME-Classic".
    for (const char* n : Names)
      if (desktop.size() == std::string_view(n).size() && strncasecmp(desktop.data(), n, desktop.size()) == 0)
        return true;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return false;
}
