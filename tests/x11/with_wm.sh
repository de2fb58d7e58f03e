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
    # No wallpaper: its setter, missing here, would leave a message window
    # standing in the middle of the screen.
    mkdir -p "$state/.fluxbox"
    echo 'background: none' >"$state/.fluxbox/overlay"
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
  local stopping=$SECONDS
  kill -- -"$pid" 2>/dev/null
  for _ in $(seq 100); do
    kill -0 -- -"$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 -- -"$pid" 2>/dev/null; then
    echo "with_wm: $wm still ran $((SECONDS - stopping)) s after it was asked to stop:" \
      "$(ps -o pid=,stat=,args= -g "$pid" | tr '\n' ';')" >&2
  fi
  kill -KILL -- -"$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  # What a manager leaves on the root would tell the programs after it that one
  # runs: the toolkit would ask it to activate windows instead of focusing them.
  xprop -root | sed -n 's/^\(_NET_[A-Z_]*\|_OB_[A-Z_]*\|I3_[A-Z_]*\|_XFWM[A-Z_0-9]*\|_MUTTER[A-Z_]*\|_GNOME[A-Z_]*\|_WIN_[A-Z_]*\|_XROOTPMAP_ID\|ESETROOT_PMAP_ID\)[(:].*/\1/p' |
    sort -u | while read -r property; do xprop -root -remove "$property"; done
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
# The manager is ready for the tests' windows once it frames one: a probe
# window (x11-utils' xmessage) is shown until the manager has put it in a
# frame of its own (its parent is no longer the root), then taken away again.
probe_title=velmora-wm-probe-$$
xmessage -title "$probe_title" -name "$probe_title" "$probe_title" >/dev/null 2>&1 &
probe=$!
probe_window() { xdotool search --name "^$probe_title\$" 2>/dev/null | head -n 1; }
framed=0
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
  window=$(probe_window)
  if [ -n "$window" ]; then
    tree=$(xwininfo -tree -id "$window" 2>/dev/null)
    root=$(sed -n 's/^ *Root window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    parent=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    if [ -n "$parent" ] && [ "$parent" != "$root" ]; then
      framed=1
      break
    fi
  fi
  sleep 0.05
done
kill "$probe" 2>/dev/null
wait "$probe" 2>/dev/null
while [ "$SECONDS" -lt "$deadline" ] && [ -n "$(probe_window)" ]; do sleep 0.05; done
if [ "$framed" != 1 ]; then
  echo "$wm did not frame a window:" >&2
  cat "$state/wm.log" >&2
  exit 1
fi
echo "with_wm: $wm ready after $SECONDS s" >&2

VELMORA_TEST_WM=$wm "$@"
