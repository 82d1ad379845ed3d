# Sourced by the window tests: find_window PID sets $win to the game's window, or reports that
# none appeared, stops PID and exits 1.
find_window() {
  win=""
  for _ in $(seq 200); do
    win=$(xdotool search --name "Shadow Gates" 2>/dev/null | head -n 1)
    [ -n "$win" ] && return 0
    sleep 0.05
  done
  echo "no window appeared"
  kill "$1"
  exit 1
}
