#!/bin/sh
# Runs the program the ways that must refuse to start and checks each answer:
# exit status 2, exactly the expected lines on standard error, nothing on
# standard output, no core dump. Usage: app_refusals.sh VELMORA
velmora=$1
fail=0
err=$(mktemp) out=$(mktemp)
trap 'rm -f "$err" "$out"' EXIT


run() {  # run LINES PATTERN ENVVAR=... -- ARGS...
  lines=$1 pattern=$2
  shift 2
  envs=
  while [ "$1" != "--" ]; do envs="$envs $1"; shift; done
  shift
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE $envs "$velmora" "$@" >"$out" 2>"$err" </dev/null
  status=$?
  got_lines=$(wc -l <"$err")
  if [ "$status" -ne 2 ] || [ "$got_lines" -ne "$lines" ] || [ -s "$out" ] || ! grep -q -- "$pattern" "$err"; then
    echo "FAIL: velmora $* (env$envs): status $status, $got_lines lines on stderr:"
    cat "$err"
    fail=1
  fi
}

run 1 "^velmora: no display: neither DISPLAY nor WAYLAND_DISPLAY is set$" -- --pick
run 1 "^velmora: no display: neither DISPLAY nor WAYLAND_DISPLAY is set$" --
run 1 "^velmora: no display: the X display ':987' cannot be opened$" DISPLAY=:987 -- --pick
run 1 "^velmora: no display: the X display ':987' cannot be opened$" -- -display :987
run 1 "^velmora: no display: the Wayland display 'velmora-none' cannot be opened$" \
    WAYLAND_DISPLAY=velmora-none XDG_RUNTIME_DIR=/tmp QT_QPA_PLATFORM=wayland --
# A platform the toolkit cannot load ends in its fatal message, caught.
run 1 '^velmora: the toolkit cannot start: Could not find the Qt platform plugin "nonexistent"' -- -platform nonexistent
# A mistake on the command line: one line, the pointer to --help on it.
run 1 "^velmora: unknown option '--bogus'; try 'velmora --help'$" -- --bogus
run 1 "^velmora: --average takes 1, 3 or 5, not '4'; try 'velmora --help'$" DISPLAY=:0 -- --pick --average 4
run 1 "^velmora: unknown form 'hex' for --format; try 'velmora --help'$" -- --pick --format=hex
# A program whose toolkit's part is missing (a broken install) says so; its
# start still answers what needs no toolkit.
alone=$(mktemp -d)
trap 'rm -f "$err" "$out"; rm -rf "$alone"' EXIT
cp "$velmora" "$alone/"
velmora=$alone/$(basename "$velmora")
run 1 "^velmora: the program is incomplete: no velmora-toolkit.so in '$alone' or '$alone/.*'$" -- -display :987
run 1 "^velmora: unknown option '--bogus'; try 'velmora --help'$" -- --bogus
exit $fail
