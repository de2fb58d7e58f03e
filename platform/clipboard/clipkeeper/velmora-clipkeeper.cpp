// Keeps a text on the X clipboard after the program that copied it has exited:
// reads the text from standard input, takes the CLIPBOARD selection, writes
// one byte to standard output once it owns it, and serves the text until
// another program takes the clipboard (or the X server goes away). Each of
// those two pipes is swapped for /dev/null once it has served, so nothing of
// the program that started it stays open here; it writes no message.
#include <fcntl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "XAtoms_p.h"
#include "XScreens_p.h"

namespace {

std::string ReadAll(int fd) {
  std::string text;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
  return text;
}

// STRING is Latin-1: characters outside it become '?'.
std::string Latin1(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    unsigned cp;
    size_t len;
    if (b < 0x80) { cp = b; len = 1; }
    else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) { cp = ((b & 0x1Fu) << 6) | (utf8[i + 1] & 0x3F); len = 2; }
    else if ((b & 0xF0) == 0xE0) { cp = 0x100; len = 3; }
    else { cp = 0x100; len = 4; }
    out.push_back(cp < 0x100 ? static_cast<char>(cp) : '?');
    i += len;
  }
  return out;
}

// `fd` from now on reads or writes /dev/null.
void OntoNull(int fd) {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return;
  dup2(null, fd);
  close(null);
}

}  // namespace

int main() {
  const std::string text = ReadAll(STDIN_FILENO);
  OntoNull(STDIN_FILENO);
  int screenNumber = 0;
  xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(c)) return 1;
  const xcb_screen_t* screen = ScreenOf(c, screenNumber);
  if (!screen) return 1;

  const xcb_window_t window = xcb_generate_id(c);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);

  const xcb_atom_t clipboard = InternAtom(c, "CLIPBOARD"), targets = InternAtom(c, "TARGETS"),
                   utf8 = InternAtom(c, "UTF8_STRING"), textAtom = InternAtom(c, "TEXT"),
                   mimeUtf8 = InternAtom(c, "text/plain;charset=utf-8"), mimePlain = InternAtom(c, "text/plain"),
                   timestampAtom = InternAtom(c, "TIMESTAMP");

  // A real server time for the ownership: the time of a property change of our own.
  xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
  xcb_flush(c);
  xcb_timestamp_t time = XCB_CURRENT_TIME;
  while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
    const bool found = (e->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
    if (found) time = reinterpret_cast<xcb_property_notify_event_t*>(e)->time;
    std::free(e);
    if (found) break;
  }

  xcb_set_selection_owner(c, window, clipboard, time);
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr);
  const bool owns = owner && owner->owner == window;
  std::free(owner);
  if (!owns) return 1;
  [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "1", 1);
  OntoNull(STDOUT_FILENO);

  const std::string latin1 = Latin1(text);
  while (xcb_generic_event_t* e = xcb_wait_for_event(c)) {
    const uint8_t type = e->response_type & 0x7F;
    if (type == XCB_SELECTION_CLEAR) {
      std::free(e);
      break;  // another program took the clipboard: our work is done
    }
    if (type == XCB_SELECTION_REQUEST) {
      auto* req = reinterpret_cast<xcb_selection_request_event_t*>(e);
      const xcb_atom_t property = req->property == XCB_ATOM_NONE ? req->target : req->property;
      bool served = true;
      if (req->target == targets) {
        const xcb_atom_t list[] = {targets, timestampAtom, utf8, mimeUtf8, XCB_ATOM_STRING, textAtom, mimePlain};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, property, XCB_ATOM_ATOM, 32,
                            sizeof list / sizeof list[0], list);
      } else if (req->target == timestampAtom) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, property, XCB_ATOM_INTEGER, 32, 1, &time);
      } else if (req->target == utf8 || req->target == mimeUtf8) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, property, req->target, 8,
                            static_cast<uint32_t>(text.size()), text.data());
      } else if (req->target == XCB_ATOM_STRING || req->target == textAtom || req->target == mimePlain) {
        const xcb_atom_t type8 = req->target == textAtom ? static_cast<xcb_atom_t>(XCB_ATOM_STRING) : req->target;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, req->requestor, property, type8, 8,
                            static_cast<uint32_t>(latin1.size()), latin1.data());
      } else {
        served = false;
      }
      xcb_selection_notify_event_t notify{};
      notify.response_type = XCB_SELECTION_NOTIFY;
      notify.time = req->time;
      notify.requestor = req->requestor;
      notify.selection = req->selection;
      notify.target = req->target;
      notify.property = served ? property : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
      // The server always copies 32 bytes of event: send from a zeroed
      // buffer of that size, not from the shorter structure itself.
      char wire[32] = {};
      static_assert(sizeof notify <= sizeof wire);
      std::memcpy(wire, &notify, sizeof notify);
      xcb_send_event(c, 0, req->requestor, XCB_EVENT_MASK_NO_EVENT, wire);
      xcb_flush(c);
    }
    std::free(e);
  }
  xcb_disconnect(c);
  return 0;
}
