#!/usr/bin/env bash
# Runs every libFuzzer harness of a fuzz build (tools/fuzz.sh makes one) for
# a bounded time each, as many at once as there are cores (at most 8), and
# fails on any finding: a crash, a sanitizer's report, a leak, an oracle's
# abort, a timeout or too much memory. Prints one line per harness:
#   fuzz: NAME seconds=S execs=N cov=C ft=F corpus=K findings=0
#   run.sh BUILD SECONDS [HARNESS...]
# The seeds (corpus/NAME) and kept findings (regressions/NAME) are read, never
# written: what the run finds new goes to BUILD/fuzz-work/NAME/, and a
# finding's input is left there as crash-*, leak-*, timeout-* or oom-*
# (keep it in regressions/NAME and in a unit test, as README.md says).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for f in "$build"/tests/fuzz/fuzz_*; do names+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi
# The colour reader is compared under a German locale: made in the build's folder.
sh "$here/../make_locales.sh" "$build/locales"
export LOCPATH=$build/locales
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$here/../../tools/lsan.supp:print_suppressions=0"

max_len() {
  case $1 in
    profile|icc_structure|png) echo 16384 ;;
    ppm|history_file|gimp_palette) echo 4096 ;;
    command_line|message_quote) echo 1024 ;;
    *) echo 512 ;;
  esac
}

run_one() {  # name: runs the harness, leaves its log and status in its work folder
  local name=$1 work=$build/fuzz-work/$1
  rm -rf "$work"
  mkdir -p "$work/corpus"
  local dirs=("$work/corpus" "$here/corpus/$name")
  [ -d "$here/regressions/$name" ] && dirs+=("$here/regressions/$name")
  set +e
  "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=1024 -max_len="$(max_len "$name")" -artifact_prefix="$work/" "${dirs[@]}" >"$work/log" 2>&1
  echo $? >"$work/status"
  set -e
}

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
running=0
for name in "${names[@]}"; do
  [ -x "$build/tests/fuzz/fuzz_$name" ] || { echo "run.sh: no harness fuzz_$name in $build" >&2; exit 2; }
  run_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
for name in "${names[@]}"; do
  work=$build/fuzz-work/$name
  status=$(cat "$work/status")
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  done_line=$(grep -E '^#[0-9]+.*DONE' "$work/log" | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$done_line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$done_line")
  findings=$(find "$work" -maxdepth 1 \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' -o -name 'oom-*' \
                  -o -name 'slow-unit-*' \) | wc -l)
  echo "fuzz: $name seconds=$seconds execs=${execs:-0} cov=${cov:-?} ft=${ft:-?} corpus=$(ls "$work/corpus" | wc -l) findings=$findings"
  if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ]; then
    failed=1
    echo "fuzz: $name FAILED (status $status); the end of its log ($work/log):" >&2
    tail -40 "$work/log" >&2
  fi
done
exit $failed
