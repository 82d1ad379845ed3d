#!/bin/sh
# The game in a window under a virtual display (run inside xvfb-run): once the walls move, xdotool
# drags the mouse up the play surface; the event file must show the drag reaching the surface
# and the pose moving forward along the jump.
# Usage: window_game_drag.sh SHADOWGATES FOLDER
set -u
exe=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
"$exe" --scene Scenes/Game --size 405x878 --frames 600 --events "$dir/events.jsonl" &
pid=$!
. "$(dirname "$0")/window_find.sh"
find_window "$pid"
# Past the one-second start pause (drags during it are dropped by the game): the drag starts as
# soon as the event file says the walls move, whatever speed the build runs at.
for _ in $(seq 400); do
  grep -q '"kind":"level","event":"started"' "$dir/events.jsonl" 2>/dev/null && break
  sleep 0.05
done
xdotool mousemove --window "$win" 200 700 mousedown 1
for y in 680 640 600 560 520 480; do
  sleep 0.05
  xdotool mousemove --window "$win" 200 $y
done
sleep 0.2
xdotool mouseup 1
wait "$pid"
status=$?
grep -c '"kind":"pointer","role":"drag","target":"DragSurface"' "$dir/events.jsonl" | sed 's/^/surface drags: /'
grep '"kind":"motion"' "$dir/events.jsonl" | tail -n 1 | sed 's/.*"motionTime":\([0-9.]*\).*/last motion time: \1/'
exit $status
