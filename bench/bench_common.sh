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
