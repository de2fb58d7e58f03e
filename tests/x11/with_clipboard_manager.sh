#!/usr/bin/env bash
# Runs a command with a desktop clipboard manager running on the X display,
# then stops it again, so the tests after it see a display with none. The
# manager gets a session bus and configuration folders of its own, none of
# the user's; the command starts once the manager reads the clipboard (a
# probe copy is asked for). The command sees VELMORA_TEST_CLIPBOARD_MANAGER.
# Exits 77 (skipped) when the manager is not installed.
# Usage: with_clipboard_manager.sh xfce4-clipman|parcellite|copyq|diodon COMMAND...
set -u
manager=$1
shift
case $manager in
  xfce4-clipman | parcellite | copyq | diodon) ;;
  *) echo "unknown clipboard manager: $manager" >&2; exit 2 ;;
esac
program=/usr/bin/$manager
if [ ! -x "$program" ]; then
  echo "$manager is not installed" >&2
  exit 77
fi

state=$(mktemp -d)
mkdir -p "$state/config" "$state/data" "$state/cache" "$state/runtime"
chmod 700 "$state/runtime"
export XDG_CONFIG_HOME=$state/config XDG_DATA_HOME=$state/data XDG_CACHE_HOME=$state/cache
export XDG_RUNTIME_DIR=$state/runtime HOME=$state
# A desktop portal the manager's bus starts sees GTK's generic backend
# alone: a desktop's own installed beside it (KDE's, for the kde tier)
# would be started here with no desktop to serve, and outlive the bus.
mkdir "$state/portals"
[ -e /usr/share/xdg-desktop-portal/portals/gtk.portal ] &&
  ln -s /usr/share/xdg-desktop-portal/portals/gtk.portal "$state/portals/"
export XDG_DESKTOP_PORTAL_DIR=$state/portals
# The bus in a process group of its own, with the services it starts for
# the manager, which the clean-up ends with it.
setsid dbus-daemon --session --nofork --address="unix:path=$state/bus" >"$state/bus.log" 2>&1 &
bus=$!
export DBUS_SESSION_BUS_ADDRESS=unix:path=$state/bus
deadline=$((SECONDS + 30))
while [ ! -S "$state/bus" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$bus" 2>/dev/null; do sleep 0.05; done

"$program" >"$state/manager.log" 2>&1 &
wm=$!
cleanup() {
  kill "$wm" 2>/dev/null
  wait "$wm" 2>/dev/null
  kill -- -"$bus" 2>/dev/null
  wait "$bus" 2>/dev/null
  deadline=$((SECONDS + 10))
  while kill -0 -- -"$bus" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
  kill -KILL -- -"$bus" 2>/dev/null
  rm -rf "$state"
}
trap cleanup EXIT

# A manager that runs reads each new copy: a probe served once by xclip
# ends when the manager has asked for it.
ready=0
for _ in $(seq 3); do
  if ! kill -0 "$wm" 2>/dev/null; then break; fi
  if printf probe | timeout 10 xclip -quiet -loops 1 -selection clipboard >/dev/null 2>&1; then
    ready=1
    break
  fi
done
if [ "$ready" != 1 ]; then
  echo "$manager did not read the clipboard:" >&2
  cat "$state/manager.log" >&2
  exit 1
fi

VELMORA_TEST_CLIPBOARD_MANAGER=$manager "$@"
