#!/usr/bin/env bash
# Runs a command on an X server of its own (Xvfb, 1280 x 1024, 24 bits) with
# home, configuration, data, state, cache and runtime folders of its own, so
# the x11 tier's tests run side by side: nothing of one test's screen,
# clipboard, grabs or window manager reaches another's, and none reads or
# writes the user's files. A display number is tried until a server takes
# it: the server itself claims it (its lock file, which xvfb-run and other X
# servers respect, and sockets no other server holds) or refuses it, and the
# next is tried. A server started with SIGUSR1 ignored sends its parent
# SIGUSR1 once it takes clients, as xvfb-run has it do. (Left to choose with
# -displayfd, a server makes no lock file, and a tool that goes by lock files
# could start a second server on the same number and take its socket.) It
# lets in only clients that hold its cookie, which the command finds in
# XAUTHORITY. It never resets: a server resets whenever its last client
# leaves, and a client that connects meanwhile (a window manager starting
# while with_wm.sh's first xprop leaves) is now and then turned away; a
# server of the test's own has nothing to reset for. A test that reads a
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

# Away from the low numbers desktops and xvfb-run take first.
ready=0
trap 'ready=1' USR1
number= first=$((400 + RANDOM % 500))
for ((try = 0; try < 100; try++)); do
  candidate=$((first + try))
  (trap '' USR1; exec Xvfb ":$candidate" -noreset -auth "$state/Xauthority" -nolisten tcp -screen 0 1280x1024x24) \
    >"$state/xvfb.log" 2>&1 &
  server=$!
  # Until the server says it is ready, or ends (the number was taken); a
  # deadline only a fault reaches. The short sleeps are cut by the signal.
  deadline=$((SECONDS + 30))
  while [ "$ready" = 0 ] && kill -0 "$server" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.05 & wait $! 2>/dev/null
  done
  if [ "$ready" = 1 ] && kill -0 "$server" 2>/dev/null; then
    number=$candidate
    break
  fi
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server= ready=0
done
# Heard and let be from here on.
trap ':' USR1
if [ -z "$number" ]; then
  echo "with_xvfb: no X server started:" >&2
  cat "$state/xvfb.log" >&2
  exit 1
fi

mkdir -p "$state/home" "$state/config" "$state/data" "$state/state" "$state/cache" "$state/runtime"
chmod 700 "$state/runtime"
env -u WAYLAND_DISPLAY DISPLAY=":$number" XAUTHORITY="$state/Xauthority" HOME="$state/home" \
  XDG_CONFIG_HOME="${VELMORA_TEST_CONFIG_HOME:-$state/config}" XDG_DATA_HOME="$state/data" XDG_STATE_HOME="$state/state" \
  XDG_CACHE_HOME="$state/cache" XDG_RUNTIME_DIR="$state/runtime" "$@"
