#!/usr/bin/env bash
# The still image on KDE: press to image shown through KWin's own
# screenshot and through the desktop portal, side by side, at 1280 x 800 and
# 2560 x 1600, each in the kde tier's headless KWin session of its own (the
# benchmark is the command it runs, so KWin grants it its screenshots as the
# installed program's desktop entry grants the program).
#   bash bench/kde_press.sh BUILD
set -euo pipefail
build=${1:?usage: $0 BUILD}
cd "$(dirname "$0")/.."
build=$(realpath "$build")
for size in 1280x800 2560x1600; do
  VELMORA_KDE_BUILD=$build VELMORA_KDE_INPUT=$build/tests/kde/velmora-kde-input VELMORA_KDE_SIZE=$size \
    bash tests/kde/session.sh "$build/bench/bench_kde_press" 2>/dev/null
done
