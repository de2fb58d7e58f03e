# What the start-up scripts share (startup.sh, pickstart.sh), sourced by each
# after it has set `build`: an X display (the script again under xvfb-run when
# there is none), the programs it starts, and the figures it reads back.

# Runs the calling script again under a private X server when no display is set.
on_a_display() {  # the script's arguments
  if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash "$0" "$@"
  fi
}

startmap="$build/bench/startmap"
startpick="$build/bench/startpick"
bare="$build/bench/bare_window"
app="$build/app/velmora"

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
field() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p"; }

# The program's history and palettes in folders of this run's own, removed at
# exit, so that no measurement reads or writes the user's; the history full
# (100 colours, as many as it keeps) and two palettes in it, so the start is
# measured with what a user who has used the program has.
with_full_stores() {
  stores=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bench-XXXXXX")
  trap 'rm -rf "$stores"' EXIT
  export XDG_STATE_HOME=$stores/state XDG_DATA_HOME=$stores/data
  mkdir -p -m 700 "$XDG_STATE_HOME/velmora" "$XDG_DATA_HOME/velmora/palettes"
  for i in $(seq 0 99); do
    printf '#%02X%02X%02X 2027-01-04T22:%02d:00Z\n' "$i" $((255 - i)) $((2 * i)) $((i % 60))
  done >"$XDG_STATE_HOME/velmora/history"
  for name in "Web page" Tango; do
    { printf 'GIMP Palette\nName: %s\nColumns: 8\n#\n' "$name"
      for i in $(seq 0 63); do printf '%3d %3d %3d\tColour %d\n' $((4 * i)) 128 $((255 - 4 * i)) "$i"; done
    } >"$XDG_DATA_HOME/velmora/palettes/$name.gpl"
  done
  chmod 600 "$XDG_STATE_HOME/velmora/history" "$XDG_DATA_HOME/velmora/palettes/"*.gpl
}
