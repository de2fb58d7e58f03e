#!/usr/bin/env bash
# The Wayland eyedropper's figures on a real compositor at 1280 x 1024: the
# wayland tier's headless sway, the benchmark shown natively in it.
#   bash bench/still_image.sh BUILD
set -euo pipefail
build=${1:?usage: $0 BUILD}
cd "$(dirname "$0")/.."
bench=$(realpath "$build/bench/bench_still_image")
# Inside the session the benchmark reaches the compositor by its socket's path.
VELMORA_WAYLAND_RESOLUTION=1280x1024 bash tests/wayland/session.sh \
  sh -c 'WAYLAND_DISPLAY=$VELMORA_WAYLAND_DISPLAY QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=$(mktemp -d) exec "$0" "$@"' \
  "$bench" --benchmark_min_time=0.2
