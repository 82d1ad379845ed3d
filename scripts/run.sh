#!/bin/sh
# Builds and runs the game. With a display it opens the game in a window (drag up and down with
# the mouse, or a finger where the screen has touch). Without one the autoplay bot plays the level
# list headless: its report and a summary of the run are printed, and out/ gets the log, the event
# file and pictures of a pass, a hit and a completion. Extra arguments go to shadowgates.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
BIN=./build/release/app/shadowgates
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec "$BIN" --scene Scenes/Game "$@"
fi
mkdir -p out
rm -f out/pass.png out/hit.png out/complete.png
RUN="--headless --scene Scenes/Game --frame-time 0.033333333 --seed 1"
echo "No display: the bot plays one lap of the level list headless (a few minutes)."
status=0
# One lap of the level list, at 30 frames a second to keep the run short. The second completion is the first with dancers.
"$BIN" $RUN --autoplay --frames 9000 --events out/events.jsonl \
  --screenshot-on pass+6 out/pass.png --screenshot-on level:completed#2+75 out/complete.png \
  "$@" > out/autoplay.txt 2> out/run.log || status=$?
# Nobody steers here: the character keeps its first pose and hits the first wall that asks for another.
"$BIN" $RUN --frames 210 --screenshot-on hit+20 out/hit.png 2> out/hit.log || status=$?
grep "walls passed" out/autoplay.txt || true
python3 tools/events/events_summary.py out/events.jsonl || status=$?
echo "Bot report: out/autoplay.txt; events: out/events.jsonl; logs: out/run.log, out/hit.log"
echo "Pictures: out/pass.png, out/hit.png, out/complete.png"
for p in out/pass.png out/hit.png out/complete.png; do
  [ -f "$p" ] || { echo "missing picture: $p"; status=1; }
done
exit $status
