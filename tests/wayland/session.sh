#!/usr/bin/env bash
# Runs a command inside a headless Wayland session of its own: sway with
# XWayland, and wayvnc on a unix socket for real pointer and key input. The
# command sees the session through
#   VELMORA_WAYLAND_DISPLAY  the compositor's socket, as an absolute path
#   VELMORA_X11_DISPLAY      XWayland's display
#   VELMORA_VNC_SOCKET       wayvnc's socket
#   SWAYSOCK                 sway's IPC socket, for swaymsg
#   VELMORA_WAYLAND_SCALE    the output's scale: 1, or what the caller set
# The caller may set VELMORA_WAYLAND_RESOLUTION (1280x800 unless set).
# sway refuses to run as root: as root the session runs as a system user of
# its own (made on first use), and the command, still root, reaches the
# sockets by path and XWayland through an access grant for root.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

readonly session_user=velmora-wayland
source "$(dirname "$0")/../session_common.sh"
session_begin /tmp/velmora-wayland.XXXXXX

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  # Sessions may start side by side: one makes the user, under a lock.
  flock /tmp/velmora-wayland-user.lock sh -c "id -u '$session_user' >/dev/null 2>&1 ||
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin '$session_user'"
  chown "$session_user": "$run_dir"
  as_user=(setpriv --reuid="$session_user" --regid="$session_user" --init-groups)
fi

export VELMORA_WAYLAND_SCALE=${VELMORA_WAYLAND_SCALE:-1}
case $VELMORA_WAYLAND_SCALE in 1|2) ;; *) echo "session: scale 1 or 2, not $VELMORA_WAYLAND_SCALE" >&2; exit 2 ;; esac
resolution=${VELMORA_WAYLAND_RESOLUTION:-1280x800}
[[ $resolution =~ ^[0-9]+x[0-9]+$ ]] || { echo "session: resolution WxH, not $resolution" >&2; exit 2; }
cat >"$run_dir/sway.conf" <<CONF
# XWayland from the start, so its access list set below holds for the whole run.
xwayland force
output HEADLESS-1 resolution $resolution position 0 0 scale $VELMORA_WAYLAND_SCALE bg #336699 solid_color
default_border none
default_floating_border none
focus_follows_mouse no
CONF

# Everything in the session starts in the run folder with a clean environment.
session_env=(env -i HOME="$run_dir" XDG_RUNTIME_DIR="$run_dir" PATH=/usr/bin:/bin LANG=C.UTF-8)
(cd "$run_dir" && exec "${as_user[@]}" "${session_env[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman \
  WLR_LIBINPUT_NO_DEVICES=1 sway -c "$run_dir/sway.conf" >"$run_dir/sway.log" 2>&1) &
pids+=($!)

wait_for() {  # what, test command...
  local what=$1; shift
  wait_until 60 "$@" && return 0
  echo "session: $what did not come up; sway said:" >&2
  cat "$run_dir/sway.log" >&2
  return 1
}
wait_for "the compositor" test -S "$run_dir/wayland-1"
sway_socket() { compgen -G "$run_dir/sway-ipc.*.sock" >/dev/null; }
wait_for "sway's IPC" sway_socket
export SWAYSOCK=$(compgen -G "$run_dir/sway-ipc.*.sock")
export VELMORA_WAYLAND_DISPLAY=$run_dir/wayland-1

# XWayland's display, as sway gives it to the programs it starts.
swaymsg exec "echo \$DISPLAY > $run_dir/display" >/dev/null
wait_for "XWayland's display" test -s "$run_dir/display"
export VELMORA_X11_DISPLAY=$(cat "$run_dir/display")
if [ "$(id -u)" -eq 0 ]; then
  grant() { "${as_user[@]}" "${session_env[@]}" DISPLAY="$VELMORA_X11_DISPLAY" xhost +si:localuser:root >/dev/null 2>&1; }
  wait_for "XWayland's access grant" grant
fi

(cd "$run_dir" && exec "${as_user[@]}" "${session_env[@]}" WAYLAND_DISPLAY=wayland-1 \
  wayvnc -u "$run_dir/vnc.sock" >"$run_dir/wayvnc.log" 2>&1) &
pids+=($!)
wait_for "wayvnc" test -S "$run_dir/vnc.sock"
export VELMORA_VNC_SOCKET=$run_dir/vnc.sock

"$@"
