#!/bin/sh
# Runs a command with the history and the palettes in folders of its own
# (XDG_STATE_HOME and XDG_DATA_HOME in a new temporary folder, removed
# after), for the tests that start the real program from a script, so that
# none reads or writes the user's own, nor another run's.
#   own_store_folders.sh COMMAND [ARGS...]
folder=$(mktemp -d "${TMPDIR:-/tmp}/velmora-run-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT
XDG_STATE_HOME=$folder/state XDG_DATA_HOME=$folder/data "$@"
