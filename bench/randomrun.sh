#!/usr/bin/env bash
# Long seeded random runs of the main window and the hexagon panel, every
# invariant checked after every event: prints events per second and the peak
# resident memory of each. Usage: bench/randomrun.sh [build folder] [events] [seed]
set -euo pipefail
build=${1:-build}
events=${2:-100000}
seed=${3:-$(date +%s)}
for window in main panel; do
  echo "== $window, seed $seed"
  QT_QPA_PLATFORM=offscreen "$build/tests/random/velmora_randomrun" "$window" "$seed" "$events" 2>/dev/null
done
