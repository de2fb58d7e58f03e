#!/usr/bin/env bash
# Runs a command under a window manager on the X display, then stops the
# manager again, so the tests after it see a display with no window manager.
# Each manager reads the tier's own configuration (beside this script) or its
# built-in defaults, never the user's: its home, configuration and runtime
# folders are a fresh temporary folder. The command starts once the manager
# has taken the screen. The command sees VELMORA_TEST_WM=<manager>.
# Usage: with_wm.sh openbox|xfwm4|fluxbox|i3|mutter COMMAND...
set -u
here=$(cd "$(dirname "$0")" && pwd)
wm=$1
shift
state=$(mktemp -d)
export HOME=$state XDG_CONFIG_HOME=$state XDG_CACHE_HOME=$state XDG_DATA_HOME=$state XDG_RUNTIME_DIR=$state
# The property each manager sets last, when it has one, once it handles requests.
marker=
case $wm in
  openbox)
    setsid openbox --sm-disable --config-file "$here/openbox-rc.xml" >"$state/wm.log" 2>&1 &
    marker=_OB_THEME ;;
  xfwm4)
    # xfwm4 reads its settings through xfconf, which needs a session bus.
    setsid dbus-run-session -- xfwm4 --compositor=off --sm-client-disable >"$state/wm.log" 2>&1 & ;;
  fluxbox)
    setsid fluxbox -no-slit >"$state/wm.log" 2>&1 & ;;
  i3)
    setsid i3 -c "$here/i3-config" >"$state/wm.log" 2>&1 &
    marker=I3_CONFIG_PATH ;;
  mutter)
    # Its windows fade in: a screenshot taken meanwhile reads them half drawn.
    mkdir -p "$state/glib-2.0/settings"
    printf '[org/gnome/desktop/interface]\nenable-animations=false\n' >"$state/glib-2.0/settings/keyfile"
    GSETTINGS_BACKEND=keyfile setsid dbus-run-session -- mutter --x11 --replace --sm-disable >"$state/wm.log" 2>&1 & ;;
  *) echo "unknown window manager: $wm" >&2; exit 2 ;;
esac
pid=$!
# The manager runs in a process group of its own, with the session bus some
# of them start, and the next test starts only once all of it has gone.
cleanup() {
  kill -- -"$pid" 2>/dev/null
  for _ in $(seq 100); do
    kill -0 -- -"$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL -- -"$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  rm -rf "$state"
}
trap cleanup EXIT

# The manager names a check window on the root, and that window names itself.
ready=0
for _ in $(seq 150); do
  if ! kill -0 "$pid" 2>/dev/null; then break; fi
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
  if [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "$check" &&
     { [ -z "$marker" ] || xprop -root "$marker" 2>/dev/null | grep -q '= '; }; then
    ready=1
    break
  fi
  sleep 0.1
done
if [ "$ready" != 1 ]; then
  echo "$wm did not take the screen:" >&2
  cat "$state/wm.log" >&2
  exit 1
fi
# Managers without a marker go on setting up their screen for a moment.
[ -z "$marker" ] && sleep 0.5

VELMORA_TEST_WM=$wm "$@"
