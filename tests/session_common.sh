# What the session scripts share (tests/wayland/session.sh,
# tests/wayland/real_portal.sh, tests/gnome/session.sh), sourced by each: a
# private run folder whose background processes are stopped, last started
# first, and the folder removed at exit; questions to a private bus; and
# waiting for a condition with a deadline.

# Makes the run folder (mode 700) from a mktemp template as run_dir and sets
# the clean-up at exit; each background process started adds its "$!" to pids.
session_begin() {  # template
  run_dir=$(mktemp -d "$1")
  chmod 700 "$run_dir"
  pids=()
  trap session_end EXIT
  # Ended by a signal (a timeout, Ctrl+C), the session still goes: the exit
  # runs the clean-up, which a signal's default end would skip.
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}
session_end() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$run_dir"
}

# Makes the folder of portal backends the session's xdg-desktop-portal reads
# (pass it as XDG_DESKTOP_PORTAL_DIR): only the named backends' files, so one
# another desktop installed on the machine (KDE's, say) is never started in
# the session (xdg-desktop-portal 1.16 asks every backend it knows for its
# settings, whatever the desktop).
portal_backends() {  # names, as in /usr/share/xdg-desktop-portal/portals/NAME.portal
  mkdir -p "$run_dir/portals"
  local name
  for name in "$@"; do ln -s "/usr/share/xdg-desktop-portal/portals/$name.portal" "$run_dir/portals/"; done
}

# Whether a name has an owner on the bus at an address.
bus_has_name() {  # address name
  DBUS_SESSION_BUS_ADDRESS=$1 gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner "$2" 2>/dev/null | grep -q true
}

# Whether the desktop portal on the bus at an address offers its Screenshot
# interface at version 2 or later.
portal_has_screenshot() {  # address
  DBUS_SESSION_BUS_ADDRESS=$1 gdbus call --session -d org.freedesktop.portal.Desktop -o /org/freedesktop/portal/desktop \
    -m org.freedesktop.DBus.Properties.Get org.freedesktop.portal.Screenshot version 2>/dev/null | grep -q "uint32 [2-9]"
}

# Runs the test command until it succeeds; fails when it has not within the
# seconds given, a deadline for a fault (a machine's speed never reaches it).
wait_until() {  # seconds, test command...
  local deadline=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
