#!/usr/bin/env bash
# Runs a command on a private session bus with the accessibility bus up and
# accessibility turned on, as a desktop has them while a screen reader runs:
# at-spi2-core's bus launcher, and the registry it starts on the first call.
# The x11 tier has an X server and no session bus; this makes its own.
#   atspi_session.sh COMMAND [ARGS...]
set -euo pipefail

if [ -z "${VELMORA_ATSPI_SESSION:-}" ]; then
  exec dbus-run-session -- env VELMORA_ATSPI_SESSION=1 bash "$0" "$@"
fi

/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
trap 'kill "$launcher" 2>/dev/null; wait "$launcher" 2>/dev/null || true' EXIT

# Waits for the launcher to own its name: asking for the bus sooner would
# have the session bus start a second launcher.
owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do owned && break; sleep 0.05; done
owned || { echo "atspi_session: the accessibility bus launcher never came up" >&2; exit 1; }

# What a screen reader sets when it starts.
for property in IsEnabled ScreenReaderEnabled; do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:$property variant:boolean:true >/dev/null
done

"$@"
