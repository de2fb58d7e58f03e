#!/usr/bin/env bash
# Start-up time to the main window mapped (the X server's MapNotify, caught by
# bench/startmap, no polling), resident memory after start, and CPU used while
# idle: Velmora against a bare Qt window of the same size, run alternately in
# the same session, and against that window showing one label (what any
# window with text pays the toolkit). The program starts with a full history
# and two palettes of a folder of the run's own (with_full_stores).
# Usage: bench/startup.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-9}
source "$(dirname "$0")/bench_common.sh"
on_a_display "$@"
with_full_stores

bare_ms=(); bare_kb=(); label_ms=(); label_kb=(); app_ms=(); app_kb=()
"$startmap" "$bare" >/dev/null; "$startmap" "$app" >/dev/null  # warm the caches once, unmeasured
for _ in $(seq "$runs"); do
  out=$("$startmap" -s 1000 "$bare"); bare_ms+=("$(echo "$out" | field map_ms)"); bare_kb+=("$(echo "$out" | field rss_kb)")
  out=$("$startmap" -s 1000 "$app"); app_ms+=("$(echo "$out" | field map_ms)"); app_kb+=("$(echo "$out" | field rss_kb)")
  out=$("$startmap" -s 1000 "$bare" label); label_ms+=("$(echo "$out" | field map_ms)"); label_kb+=("$(echo "$out" | field rss_kb)")
done
bm=$(printf '%s\n' "${bare_ms[@]}" | median); bk=$(printf '%s\n' "${bare_kb[@]}" | median)
lm=$(printf '%s\n' "${label_ms[@]}" | median); lk=$(printf '%s\n' "${label_kb[@]}" | median)
am=$(printf '%s\n' "${app_ms[@]}" | median); ak=$(printf '%s\n' "${app_kb[@]}" | median)
ratio() { awk "BEGIN{printf \"%.2f\", $1/$2}"; }
echo "runs: $runs each, alternating"
echo "velmora     map_ms: ${app_ms[*]}"
echo "bare        map_ms: ${bare_ms[*]}"
echo "bare+label  map_ms: ${label_ms[*]}"
echo "start to window mapped (median): velmora ${am} ms, bare Qt window ${bm} ms; ratio $(ratio "$am" "$bm") (budget 1.3)"
echo "resident memory after start (median): velmora ${ak} kB, bare Qt window ${bk} kB; ratio $(ratio "$ak" "$bk") (budget 1.15)"
echo "the same bare window with one label: ${lm} ms, ratio $(ratio "$lm" "$bm"); ${lk} kB, ratio $(ratio "$lk" "$bk")"
echo "velmora against the window with one label: start $(ratio "$am" "$lm"), memory $(ratio "$ak" "$lk")"

# Idle: no timer runs and no CPU is used while nobody touches the program.
"$app" >/dev/null 2>&1 &
pid=$!
sleep 1.5
cpu0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
sleep 2
cpu1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "CPU while idle for 2 s: $(( cpu1 - cpu0 )) ticks (1 tick = 1/$(getconf CLK_TCK) s)"
