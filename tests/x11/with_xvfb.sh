#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1280 x 1024, 24 bits) with
# home, configuration, data, state, cache and runtime folders of its own, so
# the x11 tier's tests run side by side: nothing of one test's screen,
# clipboard, grabs or window manager reaches another's, and none reads or
# writes the user's files. The server picks a free display itself and says
# which once it takes clients (-displayfd); it lets in only clients that
# hold its cookie, which the command finds in XAUTHORITY. A test that reads a
# configuration of its own names the folder in VELMORA_TEST_CONFIG_HOME.
# Usage: with_xvfb.sh COMMAND...
set -u
[ $# -gt 0 ] || { echo "usage: $0 COMMAND..." >&2; exit 2; }
state=$(mktemp -d /tmp/velmora-x11.XXXXXX)
chmod 700 "$state"
server=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$state"
}
trap cleanup EXIT

# One cookie, in an entry for any display on this machine (family 0xffff,
# no address, no display number): the display is known only once the
# server has chosen it.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
{
  printf '\xff\xff\x00\x00\x00\x00\x00\x12MIT-MAGIC-COOKIE-1\x00\x10'
  printf "$(sed 's/../\\x&/g' <<<"$cookie")"
} >"$state/Xauthority"

mkfifo "$state/display"
Xvfb -displayfd 3 -auth "$state/Xauthority" -nolisten tcp -screen 0 1280x1024x24 \
  3>"$state/display" >"$state/xvfb.log" 2>&1 &
server=$!
# Blocks until the server writes its display number, or gives up when it
# ends without one (the fifo then reads end of file).
read -r number <"$state/display"
if [ -z "${number:-}" ]; then
  echo "with_xvfb: the X server did not start:" >&2
  cat "$state/xvfb.log" >&2
  exit 1
fi

mkdir -p "$state/home" "$state/config" "$state/data" "$state/state" "$state/cache" "$state/runtime"
chmod 700 "$state/runtime"
env -u WAYLAND_DISPLAY DISPLAY=":$number" XAUTHORITY="$state/Xauthority" HOME="$state/home" \
  XDG_CONFIG_HOME="${VELMORA_TEST_CONFIG_HOME:-$state/config}" XDG_DATA_HOME="$state/data" XDG_STATE_HOME="$state/state" \
  XDG_CACHE_HOME="$state/cache" XDG_RUNTIME_DIR="$state/runtime" "$@"
