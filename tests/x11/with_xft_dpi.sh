#!/usr/bin/env bash
# Runs a command with Xft.dpi set on the X display, then takes it away again,
# so the tests after it see an unscaled screen. The server forgets its root
# window's resources whenever its last client leaves, so a client of ours
# stays connected from the setting to the end of the command.
# Usage: with_xft_dpi.sh DPI COMMAND...
set -u
dpi=$1; shift
xprop -root -spy >/dev/null 2>&1 &
holder=$!
trap 'kill $holder 2>/dev/null' EXIT
sleep 0.2
printf 'Xft.dpi:\t%s\n' "$dpi" | xrdb -nocpp -merge -
"$@"
status=$?
xrdb -nocpp -remove 2>/dev/null
exit $status
