#!/usr/bin/env bash
# `velmora --pick` from exec to ready (the pointer grabbed with the
# eyedropper cursor showing, seen by bench/startpick) against the floor any
# picker pays: bench/xcb_grab, a few lines of xcb that grab with a cursor,
# alternately in the same session. Budget: ratio <= 3.
# Usage: bench/pickgrab.sh [build folder] [runs] [program to time, default the build's velmora]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
source "$(dirname "$0")/bench_common.sh"
on_a_display "$@"
program=${3:-$app}
floor="$build/bench/xcb_grab"

pick_ms=(); floor_ms=()
"$startpick" "$floor" >/dev/null; "$startpick" "$program" --pick >/dev/null  # warm the caches once, unmeasured
for _ in $(seq "$runs"); do
  pick_ms+=("$("$startpick" "$program" --pick | field ready_ms)")
  floor_ms+=("$("$startpick" "$floor" | field ready_ms)")
done
pm=$(printf '%s\n' "${pick_ms[@]}" | median)
fm=$(printf '%s\n' "${floor_ms[@]}" | median)
echo "runs: $runs each, alternating"
echo "velmora --pick ready_ms: ${pick_ms[*]}"
echo "xcb grab       ready_ms: ${floor_ms[*]}"
echo "exec to pick ready (median): velmora --pick ${pm} ms, a toolkit-free xcb grab ${fm} ms;" \
     "ratio $(awk "BEGIN{printf \"%.2f\", $pm/$fm}") (budget 3)"
