#!/usr/bin/env bash
# `velmora --pick` from exec to ready (the pointer grabbed and the eyedropper
# cursor showing, by bench/startpick) against the start of the bare Qt
# window showing one label (to its map, by bench/startmap), alternately in
# the same session. Budget: ratio <= 1. Usage: bench/pickstart.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-15}
source "$(dirname "$0")/bench_common.sh"
on_a_display "$@"
with_full_stores

pick_ms=(); label_ms=()
"$startmap" -s 0 "$bare" label >/dev/null; "$startpick" "$app" --pick >/dev/null  # warm the caches once, unmeasured
for _ in $(seq "$runs"); do
  pick_ms+=("$("$startpick" "$app" --pick | field ready_ms)")
  label_ms+=("$("$startmap" -s 0 "$bare" label | field map_ms)")
done
pm=$(printf '%s\n' "${pick_ms[@]}" | median)
lm=$(printf '%s\n' "${label_ms[@]}" | median)
echo "runs: $runs each, alternating"
echo "velmora --pick ready_ms: ${pick_ms[*]}"
echo "bare+label     map_ms:   ${label_ms[*]}"
echo "exec to pick ready (median): velmora --pick ${pm} ms, bare Qt window with a label ${lm} ms;" \
     "ratio $(awk "BEGIN{printf \"%.2f\", $pm/$lm}") (budget 1)"
