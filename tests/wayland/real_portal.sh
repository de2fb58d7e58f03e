#!/usr/bin/env bash
# Runs a command, inside a session of session.sh, with the real desktop portal
# of wlroots desktops on a private session bus: xdg-desktop-portal with
# xdg-desktop-portal-wlr (which needs PipeWire running) and the GTK backend
# beside it (the portal offers Screenshot only when some backend answers its
# Access interface). The command sees the bus as DBUS_SESSION_BUS_ADDRESS
# and VELMORA_REAL_PORTAL_BUS.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }
[ -n "${VELMORA_WAYLAND_DISPLAY:-}" ] || { echo "$0: runs inside tests/wayland/session.sh" >&2; exit 2; }

here=$(cd "$(dirname "$0")" && pwd)
source "$here/../session_common.sh"
session_begin /tmp/velmora-portal.XXXXXX

dbus-daemon --config-file="$here/../portal/session-bus.conf" --nofork --nopidfile --print-address=3 3>"$run_dir/bus" &
pids+=($!)
wait_until 60 test -s "$run_dir/bus" || { echo "real_portal: the bus did not start" >&2; exit 1; }
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$run_dir/bus")
export VELMORA_REAL_PORTAL_BUS=$DBUS_SESSION_BUS_ADDRESS
# The portal's services, run as the tests run, reaching the compositor by its socket's path.
portal_env=(env XDG_RUNTIME_DIR="$run_dir" HOME="$run_dir" WAYLAND_DISPLAY="$VELMORA_WAYLAND_DISPLAY"
            XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland GDK_BACKEND=wayland)
"${portal_env[@]}" pipewire >"$run_dir/pipewire.log" 2>&1 &
pids+=($!)
wait_until 60 test -S "$run_dir/pipewire-0" || { echo "real_portal: PipeWire did not start" >&2; cat "$run_dir"/*.log >&2; exit 1; }
"${portal_env[@]}" /usr/libexec/xdg-desktop-portal-wlr >"$run_dir/wlr.log" 2>&1 &
pids+=($!)
"${portal_env[@]}" /usr/libexec/xdg-desktop-portal-gtk >"$run_dir/gtk.log" 2>&1 &
pids+=($!)
owned() { bus_has_name "$DBUS_SESSION_BUS_ADDRESS" "$1"; }
for name in org.freedesktop.impl.portal.desktop.wlr org.freedesktop.impl.portal.desktop.gtk; do
  wait_until 60 owned "$name" || { echo "real_portal: $name did not come up" >&2; cat "$run_dir"/*.log >&2; exit 1; }
done
portal_backends wlr gtk
"${portal_env[@]}" XDG_DESKTOP_PORTAL_DIR="$run_dir/portals" /usr/libexec/xdg-desktop-portal >"$run_dir/portal.log" 2>&1 &
pids+=($!)
screenshot_v2() { portal_has_screenshot "$DBUS_SESSION_BUS_ADDRESS"; }
wait_until 60 screenshot_v2 || { echo "real_portal: no Screenshot interface" >&2; cat "$run_dir"/*.log >&2; exit 1; }

"$@"
