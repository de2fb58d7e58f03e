#!/usr/bin/env bash
# Runs a command under openbox on the X display, then stops openbox again, so
# the tests after it see a display with no window manager. openbox reads the
# tier's own configuration (openbox-rc.xml beside this script) and nothing of
# the user's; the command starts once openbox has taken the screen and loaded
# its theme. The command sees VELMORA_TEST_WM=openbox.
# Usage: with_openbox.sh COMMAND...
set -u
here=$(cd "$(dirname "$0")" && pwd)
state=$(mktemp -d)
XDG_CONFIG_HOME=$state XDG_CACHE_HOME=$state openbox --sm-disable --config-file "$here/openbox-rc.xml" \
  >"$state/openbox.log" 2>&1 &
wm=$!
cleanup() {
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  rm -rf "$state"
}
trap cleanup EXIT

# openbox names its check window on the root first and its theme last,
# just before it starts handling requests.
ready=0
for _ in $(seq 100); do
  if ! kill -0 "$wm" 2>/dev/null; then break; fi
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
     xprop -root _OB_THEME 2>/dev/null | grep -q '= "'; then
    ready=1
    break
  fi
  sleep 0.1
done
if [ "$ready" != 1 ]; then
  echo "openbox did not take the screen:" >&2
  cat "$state/openbox.log" >&2
  exit 1
fi

VELMORA_TEST_WM=openbox "$@"
