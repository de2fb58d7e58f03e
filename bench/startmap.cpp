// Starts a program and reports how long it took until its first top-level
// window was mapped, seen as the X server's MapNotify event on the root
// window (no polling, no tool started per poll), and the program's resident
// memory after a settle time. Usage: startmap [-s SETTLE_MS] COMMAND [ARGS...]
// Prints "map_ms=<ms> rss_kb=<kb>"; exits 1 when no window came in 20 s.
#include <poll.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "StartTiming.h"

namespace {

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// A window counts once it is big enough to be the program's window, not a
// 1 x 1 helper some toolkits map.
bool IsProgramWindow(xcb_connection_t* c, xcb_window_t w) {
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  const bool big = g && g->width > 50 && g->height > 50;
  std::free(g);
  return big;
}

}  // namespace

int main(int argc, char** argv) {
  int settleMs = 500, first = 1;
  if (argc > 2 && std::strcmp(argv[1], "-s") == 0) {
    settleMs = std::atoi(argv[2]);
    first = 3;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: startmap [-s SETTLE_MS] COMMAND [ARGS...]\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "startmap: no X display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // the selection is in place

  const double start = NowMs();
  const pid_t pid = StartQuietly(argv + first);
  double mapped = -1;
  while (mapped < 0 && NowMs() - start < 20000) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
        auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
        if (!m->override_redirect && IsProgramWindow(c, m->window) && mapped < 0) mapped = NowMs() - start;
      }
      std::free(e);
    }
    if (mapped < 0) {
      pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
      poll(&p, 1, 5);
    }
  }
  long kb = -1;
  if (mapped >= 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    kb = ResidentKb(pid);
  }
  EndProgram(pid);
  xcb_disconnect(c);
  if (mapped < 0) {
    std::printf("map_ms=none rss_kb=-1\n");
    return 1;
  }
  std::printf("map_ms=%.1f rss_kb=%ld\n", mapped, kb);
  return 0;
}
