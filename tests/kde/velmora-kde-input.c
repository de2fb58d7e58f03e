/* Real input for the kde tier: drives KWin's pointer and keyboard through
 * its org_kde_kwin_fake_input protocol, which KWin offers only to a program
 * whose desktop entry names it (session.sh writes that entry). Reads one
 * command a line on standard input and answers each with "ok" on standard
 * output once KWin has handled it (a round trip), so a test waits for the
 * answer rather than for a time that happens to be long enough:
 *   a X Y     the pointer to (X, Y), in the desktop's logical pixels; fractions count
 *   m DX DY   the pointer moved by (DX, DY)
 *   d [BTN]   a button down (evdev code; BTN_LEFT when none), u [BTN] up
 *   k KEY S   an evdev key, S 1 down or 0 up
 * Anything else is answered "bad". Ends at the end of its input. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

#include "fake-input-client-protocol.h"

enum { kBtnLeft = 0x110 };

static struct org_kde_kwin_fake_input *fake;
static uint32_t fake_version;

static void global(void *data, struct wl_registry *registry, uint32_t name, const char *interface,
                   uint32_t version) {
  (void)data;
  if (strcmp(interface, org_kde_kwin_fake_input_interface.name) != 0) return;
  /* Absolute motion came in version 3, keys in 4. */
  fake_version = version < 4 ? version : 4;
  fake = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, fake_version);
}
static void global_remove(void *data, struct wl_registry *registry, uint32_t name) {
  (void)data, (void)registry, (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static int answer(const char *word) {
  return printf("%s\n", word) >= 0 && fflush(stdout) == 0;
}

int main(void) {
  struct wl_display *display = wl_display_connect(NULL);
  if (!display) {
    fprintf(stderr, "velmora-kde-input: no Wayland display\n");
    return 1;
  }
  struct wl_registry *registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  if (wl_display_roundtrip(display) < 0 || !fake) {
    fprintf(stderr, "velmora-kde-input: KWin offers no org_kde_kwin_fake_input to this program "
                    "(is its desktop entry indexed?)\n");
    return 2;
  }
  if (fake_version < 4) {
    fprintf(stderr, "velmora-kde-input: org_kde_kwin_fake_input version %u has no keys\n", fake_version);
    return 2;
  }
  org_kde_kwin_fake_input_authenticate(fake, "velmora-kde-input", "input for the kde test tier");
  if (wl_display_roundtrip(display) < 0) return 1;
  if (!answer("ready")) return 1;

  char line[256];
  while (fgets(line, sizeof line, stdin)) {
    double a = 0, b = 0;
    const int n = sscanf(line + 1, "%lf %lf", &a, &b);
    const uint32_t button = n >= 1 ? (uint32_t)a : kBtnLeft;
    int ok = 1;
    switch (line[0]) {
      case 'a':
        if ((ok = n == 2)) org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_double(a), wl_fixed_from_double(b));
        break;
      case 'm':
        if ((ok = n == 2)) org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_double(a), wl_fixed_from_double(b));
        break;
      case 'd': org_kde_kwin_fake_input_button(fake, button, 1); break;
      case 'u': org_kde_kwin_fake_input_button(fake, button, 0); break;
      case 'k':
        if ((ok = n == 2 && (b == 0 || b == 1))) org_kde_kwin_fake_input_keyboard_key(fake, (uint32_t)a, (uint32_t)b);
        break;
      default: ok = 0; break;
    }
    if (wl_display_roundtrip(display) < 0) {
      fprintf(stderr, "velmora-kde-input: the connection to KWin broke\n");
      return 1;
    }
    if (!answer(ok ? "ok" : "bad")) return 1;
  }
  wl_display_disconnect(display);
  return 0;
}
