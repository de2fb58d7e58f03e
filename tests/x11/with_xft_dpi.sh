#!/usr/bin/env bash
# Runs a command with Xft.dpi set on the X display, then takes it away again,
# so the tests after it see an unscaled screen. The server forgets its root
# window's resources whenever its last client leaves, so a client of ours
# stays connected from the setting to the end of the command.
# Usage: with_xft_dpi.sh DPI COMMAND...
set -u
dpi=$1; shift
spied=$(mktemp)
xprop -root -spy >"$spied" 2>&1 &
holder=$!
trap 'kill $holder 2>/dev/null; rm -f "$spied"' EXIT
# Connected once it has printed the root's properties.
deadline=$((SECONDS + 30))
while [ ! -s "$spied" ] && [ "$SECONDS" -lt "$deadline" ] && kill -0 "$holder" 2>/dev/null; do sleep 0.02; done
if [ ! -s "$spied" ]; then
  echo "with_xft_dpi: the holding client never connected" >&2
  exit 1
fi
printf 'Xft.dpi:\t%s\n' "$dpi" | xrdb -nocpp -merge -
"$@"
status=$?
xrdb -nocpp -remove 2>/dev/null
exit $status
