#!/usr/bin/env bash
# Start-up time to the main window mapped, resident memory after start, and CPU
# used while idle: Velmora against a bare Qt window of the same size, measured
# in the same run. Usage: bench/startup.sh [build folder] [runs]
set -euo pipefail
build=${1:-build}
runs=${2:-7}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
fi

clock_ticks=$(getconf CLK_TCK)

# Prints "ms rss_kb idle_cpu_ticks" for one start of a program whose window title matches.
one_run() {
  local title=$1; shift
  local t0 t1 pid
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.002; done
  t1=$(date +%s%N)
  sleep 1
  local rss cpu0 cpu1
  rss=$(awk '/VmRSS/{print $2}' "/proc/$pid/status")
  cpu0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 2
  cpu1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  kill "$pid"; wait "$pid" 2>/dev/null || true
  echo "$(( (t1 - t0) / 1000000 )) $rss $(( cpu1 - cpu0 ))"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

measure() {  # label title command...
  local label=$1 title=$2; shift 2
  local out
  out=$(for _ in $(seq "$runs"); do one_run "$title" "$@"; done)
  local ms rss idle
  ms=$(echo "$out" | awk '{print $1}' | median)
  rss=$(echo "$out" | awk '{print $2}' | median)
  idle=$(echo "$out" | awk '{print $3}' | sort -n | tail -1)
  echo "$label $ms $rss $idle"
}

read -r _ bare_ms bare_rss bare_idle < <(measure bare "Bare Qt window" "$build/bench/bare_window")
read -r _ app_ms app_rss app_idle < <(measure velmora "Velmora" "$build/app/velmora")
echo "start to window mapped: velmora ${app_ms} ms, bare Qt window ${bare_ms} ms; ratio $(awk "BEGIN{printf \"%.2f\", $app_ms/$bare_ms}") (budget 1.3)"
echo "resident memory after start: velmora ${app_rss} kB, bare Qt window ${bare_rss} kB; ratio $(awk "BEGIN{printf \"%.2f\", $app_rss/$bare_rss}") (budget 1.3)"
echo "CPU while idle for 2 s (worst run): velmora ${app_idle} ticks, bare ${bare_idle} ticks (1 tick = 1/${clock_ticks} s)"
