#!/usr/bin/env bash
# Inside a private X server: starts the installed program, ticks "Close on
# selection" and presses "Copy to Clipboard" with real input. The program
# must end (its exit time is printed), and the copy must stay on the clipboard: with no
# clipboard manager, served by the installed keeper. With one running
# (VELMORA_TEST_CLIPBOARD_MANAGER, from with_clipboard_manager.sh), only the
# copy and the exit are checked: who serves the copy is the manager's choice.
set -euo pipefail
app=/usr/bin/velmora
keeper=/usr/libexec/velmora/velmora-clipkeeper
app_id=org.velmora.Velmora

fail() { echo "FAIL: $*" >&2; exit 1; }

# The installed keepers that serve this display.
our_keepers() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/exe" 2>/dev/null)" = "$keeper" ] || continue
    tr '\0' '\n' <"$p/environ" 2>/dev/null | grep -qxF "DISPLAY=$DISPLAY" && echo "${p#/proc/}"
  done
  return 0
}

"$app" &
pid=$!
stop_ours() {
  kill "$pid" 2>/dev/null || true
  local k
  for k in $(our_keepers); do kill "$k" 2>/dev/null || true; done
}
trap stop_ours EXIT

win=$(timeout 30 xdotool search --sync --onlyvisible --class "^$app_id\$" | head -n 1) ||
  fail "no window of class $app_id showed"
[ "$(xprop -id "$win" _NET_WM_PID)" = "_NET_WM_PID(CARDINAL) = $pid" ] || fail "the window is not the program's"
[ "$(xprop -id "$win" WM_CLASS)" = "WM_CLASS(STRING) = \"velmora\", \"$app_id\"" ] ||
  fail "WM_CLASS: $(xprop -id "$win" WM_CLASS)"
info=$(xwininfo -id "$win")
grep -q 'Map State: IsViewable' <<<"$info" || fail "window not viewable: $info"
grep -q 'Width: 469$' <<<"$info" && grep -q 'Height: 217$' <<<"$info" || fail "window size: $info"
echo "window $win shows, 469x217, class $app_id"

eval "$(xdotool getwindowgeometry --shell "$win")"  # X, Y: the client area's corner
# The window is viewable where it stays (no window manager moves it): the
# clicks reach it, in order.
# From the main window's layout: ConPanel at (0,184) holds CheckBox1 at (8,8),
# 113x17, its 13-pixel box at the left; ColorPickBtn at (8,140), 64x38.
xdotool mousemove $((X + 8 + 6)) $((Y + 184 + 8 + 8)) click 1
pressed=$(date +%s%N)
xdotool mousemove $((X + 8 + 32)) $((Y + 140 + 19)) click 1

deadline=$((SECONDS + 30))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.02; done
ended=$(date +%s%N)
kill -0 "$pid" 2>/dev/null && fail "the program did not end after the copy with Close on selection"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
# From the press, so the window's closing and the input tool count too; a
# figure only (speed is for the benchmarks to judge): a wait without a
# bound shows as no end above.
exit_ms=$(((ended - pressed) / 1000000))
echo "exit after the press: $exit_ms ms (${VELMORA_TEST_CLIPBOARD_MANAGER:-no clipboard manager})"

text=$(timeout 10 xclip -o -selection clipboard) || fail "nothing on the clipboard after the program ended"
[ "$text" = "#000000" ] || fail "clipboard holds '$text'"
if [ -n "${VELMORA_TEST_CLIPBOARD_MANAGER:-}" ]; then
  echo "copy after exit with $VELMORA_TEST_CLIPBOARD_MANAGER: passed"
  exit 0
fi
keepers=$(our_keepers)
[ "$(wc -w <<<"$keepers")" -eq 1 ] || fail "expected one installed keeper on this display, found: ${keepers:-none}"
echo "clipboard after exit: $text, served by $keeper (pid $keepers)"

# Without the keeper the copy is gone: it was the keeper that served it.
kill "$keepers"
deadline=$((SECONDS + 30))
while [ -n "$(our_keepers)" ] && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.05; done
if timeout 10 xclip -o -selection clipboard >/dev/null 2>&1; then fail "the clipboard still has an owner without the keeper"; fi
echo "copy after exit: passed"
