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
dir=$(mktemp -d /tmp/velmora-portal.XXXXXX)
chmod 700 "$dir"
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

dbus-daemon --config-file="$here/../portal/session-bus.conf" --nofork --nopidfile --print-address=3 3>"$dir/bus" &
pids+=($!)
for _ in $(seq 100); do [ -s "$dir/bus" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS=$(head -1 "$dir/bus")
export VELMORA_REAL_PORTAL_BUS=$DBUS_SESSION_BUS_ADDRESS
# The portal's services, run as the tests run, reaching the compositor by its socket's path.
portal_env=(env XDG_RUNTIME_DIR="$dir" HOME="$dir" WAYLAND_DISPLAY="$VELMORA_WAYLAND_DISPLAY"
            XDG_CURRENT_DESKTOP=sway XDG_SESSION_TYPE=wayland GDK_BACKEND=wayland)
"${portal_env[@]}" pipewire >"$dir/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$dir/pipewire-0" ] && break; sleep 0.05; done
"${portal_env[@]}" /usr/libexec/xdg-desktop-portal-wlr >"$dir/wlr.log" 2>&1 &
pids+=($!)
"${portal_env[@]}" /usr/libexec/xdg-desktop-portal-gtk >"$dir/gtk.log" 2>&1 &
pids+=($!)
owned() { gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus -m org.freedesktop.DBus.NameHasOwner "$1" | grep -q true; }
for name in org.freedesktop.impl.portal.desktop.wlr org.freedesktop.impl.portal.desktop.gtk; do
  for _ in $(seq 100); do owned "$name" && break; sleep 0.1; done
  owned "$name" || { echo "real_portal: $name did not come up" >&2; cat "$dir"/*.log >&2; exit 1; }
done
"${portal_env[@]}" /usr/libexec/xdg-desktop-portal >"$dir/portal.log" 2>&1 &
pids+=($!)
screenshot_v2() {
  gdbus call --session -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop \
    -m org.freedesktop.DBus.Properties.Get org.freedesktop.portal.Screenshot version 2>/dev/null | grep -q "uint32 [2-9]"
}
for _ in $(seq 100); do screenshot_v2 && break; sleep 0.1; done
screenshot_v2 || { echo "real_portal: no Screenshot interface" >&2; cat "$dir"/*.log >&2; exit 1; }

"$@"
