#!/usr/bin/env bash
# `velmora --pick`, from the key's command to the user's aim.
# On X11: exec to ready (the pointer grabbed with the eyedropper cursor
# showing, seen by bench/startpick) against the floor any picker pays:
# bench/xcb_grab, a few lines of xcb that grab with a cursor, alternately in
# the same session. Budget: ratio <= 3.
# On Wayland, in the wayland tier's headless sway at 1280 x 1024 (where sway
# and grim are installed): exec to the still image shown (the window sway
# maps, seen by bench/startshown through its IPC) by each road the image can
# take: the compositor's screen copy (grim), against grim's own time, and the
# real desktop portal (xdg-desktop-portal-wlr, grim made to fail). KWin's
# road and KDE's portal: kde_press.sh, run last (kwin_road below).
# Usage: bench/pickgrab.sh [build folder] [runs] [program to time, default the build's velmora]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/bench_common.sh"
program=${3:-$app}

x11_part() {
  local floor="$build/bench/xcb_grab" pick_ms=() floor_ms=() pm fm
  "$startpick" "$floor" >/dev/null; "$startpick" "$program" --pick >/dev/null  # warm the caches once, unmeasured
  for _ in $(seq "$runs"); do
    pick_ms+=("$("$startpick" "$program" --pick | field ready_ms)")
    floor_ms+=("$("$startpick" "$floor" | field ready_ms)")
  done
  pm=$(printf '%s\n' "${pick_ms[@]}" | median)
  fm=$(printf '%s\n' "${floor_ms[@]}" | median)
  echo "X11, runs: $runs each, alternating"
  echo "velmora --pick ready_ms: ${pick_ms[*]}"
  echo "xcb grab       ready_ms: ${floor_ms[*]}"
  echo "exec to pick ready (median): velmora --pick ${pm} ms, a toolkit-free xcb grab ${fm} ms;" \
       "ratio $(awk "BEGIN{printf \"%.2f\", $pm/$fm}") (budget 3)"
}

# Inside the session: each road in turn.
wayland_roads() {
  runtime=$(mktemp -d); nogrim=$(mktemp -d)
  trap 'rm -rf "$runtime" "$nogrim"' EXIT
  # A grim that fails as it does where the compositor offers no screen copy,
  # first on the program's PATH: it falls to the portal.
  printf '#!/bin/sh\necho "no wlr-screencopy-unstable-v1 here" >&2\nexit 1\n' >"$nogrim/grim"
  chmod +x "$nogrim/grim"
  local pick_env=(env -u QT_QPA_PLATFORM -u DISPLAY XDG_SESSION_TYPE=wayland
                  WAYLAND_DISPLAY="$VELMORA_WAYLAND_DISPLAY" XDG_RUNTIME_DIR="$runtime")
  grim_ms() {  # the screen copy alone, as the program runs it
    local t0=$EPOCHREALTIME
    WAYLAND_DISPLAY="$VELMORA_WAYLAND_DISPLAY" grim -t ppm - >/dev/null
    awk "BEGIN{printf \"%.1f\", ($EPOCHREALTIME - $t0) * 1000}"
  }
  road() {  # name, PATH for the program
    local name=$1 path=$2 shown=() floor=() sm fm
    "${pick_env[@]}" PATH="$path" "$build/bench/startshown" "$program" --pick >/dev/null || true  # warm, unmeasured
    for _ in $(seq "$runs"); do
      shown+=("$("${pick_env[@]}" PATH="$path" "$build/bench/startshown" "$program" --pick | field shown_ms)")
      [ "$name" != grim ] || floor+=("$(grim_ms)")
    done
    sm=$(printf '%s\n' "${shown[@]}" | median)
    echo "Wayland, $name: press to still image shown_ms: ${shown[*]}"
    if [ "$name" = grim ]; then
      fm=$(printf '%s\n' "${floor[@]}" | median)
      echo "Wayland, $name: press to still image shown (median) ${sm} ms; the screen copy alone ${fm} ms;" \
           "difference $(awk "BEGIN{printf \"%.1f\", $sm - $fm}") ms"
    else
      echo "Wayland, $name: press to still image shown (median) ${sm} ms"
    fi
  }
  echo "Wayland, runs: $runs each road"
  for r in ${VELMORA_PICKGRAB_ROADS:-grim portal}; do
    case $r in
      grim) road grim "$PATH" ;;
      portal) road portal "$nogrim:$PATH" ;;
      *) road "$r" "$PATH" ;;
    esac
  done
}

# KWin's road (its own screenshot interface, not the portal) and KDE's
# portal are timed by kde_press.sh, in the kde tier's session: KWin grants
# its screenshots only to a binary an installed desktop entry names, there the
# benchmark's own, and tells no other program when a window maps.
kwin_road() {
  if [ -f "$here/../tests/kde/session.sh" ] && [ -x "$build/bench/bench_kde_press" ] && [ -x /usr/bin/kwin_wayland ]; then
    bash "$here/kde_press.sh" "$build"
  else
    echo "Wayland, kwin: not measured: KWin or the kde tier's benchmark (bench_kde_press) is not here"
  fi
}

case ${VELMORA_PICKGRAB_PART:-all} in
  x11) on_a_display "$build" "$runs" "$program"; x11_part; exit 0 ;;
  wayland-inside) wayland_roads; exit 0 ;;
esac
VELMORA_PICKGRAB_PART=x11 bash "$0" "$build" "$runs" "$program"
if command -v sway >/dev/null && command -v grim >/dev/null; then
  VELMORA_WAYLAND_RESOLUTION=1280x1024 VELMORA_PICKGRAB_PART=wayland-inside \
    bash "$here/../tests/wayland/session.sh" bash "$here/../tests/wayland/real_portal.sh" bash "$0" "$build" "$runs" "$program"
else
  echo "Wayland: not measured: sway and grim are not installed"
fi
kwin_road
