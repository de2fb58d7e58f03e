// The display's colour profiles on X11: read from the root window's
// properties when first asked for, and again after a PropertyNotify for one
// of them (or a RandR change of the monitors) reaches the toolkit's
// connection.
#include "X11Profiles_p.h"

#include <QByteArray>
#include <QCoreApplication>
#include <xcb/randr.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Program.h"
#include "Session.h"
#include "X11Screen_p.h"
#include "XScreens_p.h"

namespace {

// FNV-1a over the bytes and their count: which profile it is, for reading
// and telling each once.
std::uint64_t KeyOf(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return (h ^ size) * 1099511628211ull;
}

std::string PropertyName(std::size_t monitor) {
  return monitor == 0 ? std::string("_ICC_PROFILE") : "_ICC_PROFILE_" + std::to_string(monitor);
}

}  // namespace

X11Profiles* X11Profiles::Get() {
  // Kept for the run and never destroyed: an event filter's destructor
  // reaches for the toolkit's event dispatcher, gone by the time statics go.
  static X11Profiles* profiles = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    xcb_connection_t* c = ToolkitX11Connection();
    if (const xcb_screen_t* screen = ScreenOf(c, 0))
      profiles = new X11Profiles(c, screen->root, screen->width_in_pixels, screen->height_in_pixels);
  }
  return profiles;
}

X11Profiles::X11Profiles(xcb_connection_t* c, xcb_window_t root, int width, int height)
    : c_(c), root_(root), width_(width), height_(height) {
  // The toolkit's connection hears the root window's property changes; this
  // client's mask there is kept and the change added to it, before anything
  // is read, so no change falls between the two.
  if (auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, root_), nullptr)) {
    if (!(a->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
      const uint32_t mask = a->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
      xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    }
    std::free(a);
  }
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c_, &xcb_randr_id);
  if (randr && randr->present) {
    randrEvent_ = randr->first_event;
    if (auto* v = xcb_randr_query_version_reply(c_, xcb_randr_query_version(c_, 1, 5), nullptr)) {
      randrMonitors_ = v->major_version > 1 || (v->major_version == 1 && v->minor_version >= 5);
      std::free(v);
    }
    // RandR's events are the toolkit's to select (a selection replaces the
    // client's mask): they are heard when it has asked for them.
  }
  // The first monitors' properties are watched from the start, so one set
  // for a monitor added meanwhile is heard too.
  Intern(kWatchedMonitors);
  qApp->installNativeEventFilter(this);
}

bool X11Profiles::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
  if (type != "xcb_generic_event_t") return false;
  const auto* e = static_cast<const xcb_generic_event_t*>(message);
  const int kind = e->response_type & 0x7F;
  if (kind == XCB_PROPERTY_NOTIFY) {
    const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
    if (p->window == root_)
      for (xcb_atom_t a : atoms_)
        if (a == p->atom) dirty_ = true;
  } else if (randrEvent_ && (kind == randrEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY || kind == randrEvent_ + XCB_RANDR_NOTIFY)) {
    dirty_ = true;
  }
  return false;  // the toolkit still gets every event
}

void X11Profiles::Intern(std::size_t count) {
  // One property per monitor; its atom made once, so its changes are known.
  std::vector<xcb_intern_atom_cookie_t> cookies;
  for (std::size_t i = atoms_.size(); i < count; ++i) {
    const std::string name = PropertyName(i);
    cookies.push_back(xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.c_str()));
  }
  for (auto cookie : cookies) {
    auto* r = xcb_intern_atom_reply(c_, cookie, nullptr);
    atoms_.push_back(r ? r->atom : xcb_atom_t{XCB_ATOM_NONE});
    std::free(r);
  }
}

std::vector<xcb_rectangle_t> X11Profiles::Monitors() {
  std::vector<xcb_rectangle_t> list;
  if (randrMonitors_) {
    if (auto* r = xcb_randr_get_monitors_reply(c_, xcb_randr_get_monitors(c_, root_, 1), nullptr)) {
      for (auto it = xcb_randr_get_monitors_monitors_iterator(r); it.rem; xcb_randr_monitor_info_next(&it))
        list.push_back({it.data->x, it.data->y, it.data->width, it.data->height});
      std::free(r);
    }
  }
  if (list.empty()) list.push_back({0, 0, static_cast<uint16_t>(width_), static_cast<uint16_t>(height_)});
  return list;
}

void X11Profiles::Reload() {
  dirty_ = false;
  const std::vector<xcb_rectangle_t> areas = Monitors();
  Intern(areas.size());
  std::vector<xcb_get_property_cookie_t> cookies;
  for (std::size_t i = 0; i < areas.size(); ++i)
    cookies.push_back(xcb_get_property(c_, 0, root_, atoms_[i], XCB_GET_PROPERTY_TYPE_ANY, 0,
                                       static_cast<uint32_t>(kMaxProfileBytes / 4)));
  std::vector<Known> kept;
  monitors_.assign(areas.size(), Monitor{});
  anyConverts_ = false;
  for (std::size_t i = 0; i < areas.size(); ++i) {
    Monitor& m = monitors_[i];
    m.area = areas[i];
    xcb_get_property_reply_t* r = xcb_get_property_reply(c_, cookies[i], nullptr);
    if (!r || r->type == XCB_ATOM_NONE || xcb_get_property_value_length(r) == 0) {
      std::free(r);
      continue;  // no profile, or an empty property: sRGB
    }
    const auto* data = static_cast<const std::uint8_t*>(xcb_get_property_value(r));
    const auto size = static_cast<std::size_t>(xcb_get_property_value_length(r));  // in bytes
    const std::uint64_t key = KeyOf(data, size) ^ (r->type == XCB_ATOM_CARDINAL && r->format == 8 ? 0 : 1);
    if (r->type != XCB_ATOM_CARDINAL || r->format != 8) {
      m.state = TDisplayProfileState::Refused;
      Tell(key, PropertyName(i), size, "it is not a CARDINAL property of 8-bit items", true);
    } else if (r->bytes_after > 0) {
      m.state = TDisplayProfileState::Refused;
      Tell(key, PropertyName(i), size + r->bytes_after, "it is larger than 8 MiB", true);
    } else {
      // The same bytes as a profile in use: that one, read once.
      const auto same = [&](const Known& k) {
        return k.profile && k.key == key && k.bytes.size() == size && std::equal(k.bytes.begin(), k.bytes.end(), data);
      };
      auto found = std::find_if(kept.begin(), kept.end(), same);
      if (found == kept.end()) {
        auto old = std::find_if(profiles_.begin(), profiles_.end(), same);
        if (old != profiles_.end()) kept.push_back(std::move(*old));
        else kept.push_back({key, std::vector<std::uint8_t>(data, data + size), TDisplayProfile::Read(data, size)});
        found = kept.end() - 1;
      }
      TDisplayProfile* p = found->profile.get();
      switch (p->Verdict()) {
        case TProfileVerdict::Converts:
          m.state = TDisplayProfileState::Converts;
          m.profile = p;
          anyConverts_ = true;
          break;
        case TProfileVerdict::SameAsSrgb: m.state = TDisplayProfileState::SameAsSrgb; break;
        case TProfileVerdict::Refused:
          m.state = TDisplayProfileState::Refused;
          Tell(key, PropertyName(i), size, p->Problem(), true);
          break;
        case TProfileVerdict::NoLittleCms:
          m.state = TDisplayProfileState::NoLittleCms;
          Tell(key, PropertyName(i), size, p->Problem(), false);
          break;
      }
    }
    std::free(r);
  }
  // Profiles no monitor has any more are let go.
  profiles_ = std::move(kept);
}

IColorConversion* X11Profiles::Find(int x, int y) const {
  for (const Monitor& m : monitors_)
    if (x >= m.area.x && y >= m.area.y && x < m.area.x + m.area.width && y < m.area.y + m.area.height)
      return m.profile;
  return nullptr;
}

TDisplayProfileState X11Profiles::State() {
  if (dirty_) Reload();
  using S = TDisplayProfileState;
  for (S s : {S::Converts, S::Refused, S::NoLittleCms, S::SameAsSrgb})
    for (const Monitor& m : monitors_)
      if (m.state == s) return s;
  return S::NoProfile;
}

void X11Profiles::Tell(std::uint64_t key, const std::string& property, std::size_t bytes, const std::string& why,
                       bool refused) {
  if (!told_.insert(key).second) return;
  std::fprintf(stderr, "%s: the display's colour profile (%s, %zu bytes) %s: %s; the eyedropper reports the display's values\n",
               Program().Name.c_str(), property.c_str(), bytes, refused ? "is refused" : "cannot be used", why.c_str());
  std::fflush(stderr);
}

TDisplayProfileState DisplayProfileState() {
  if (WaylandSession()) return TDisplayProfileState::NotRead;
  X11Profiles* p = X11Profiles::Get();
  return p ? p->State() : TDisplayProfileState::NotRead;
}
