#!/bin/sh
# Builds and runs the game: in a window when there is a display, otherwise a headless run that
# writes its log and a screenshot under out/. Extra arguments go to shadowgates.
set -e
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
mkdir -p out
# Until the game scene ships, the run shows the render sandbox.
SCENE=Scenes/Game
if [ ! -f resources/Scenes/Game.json ]; then SCENE=Scenes/RenderSandbox; fi
if [ -n "$DISPLAY" ] || [ -n "$WAYLAND_DISPLAY" ]; then
  exec ./build/release/app/shadowgates --scene "$SCENE" "$@"
fi
./build/release/app/shadowgates --headless --scene "$SCENE" --frames 600 --frame-time 0.016666667 --seed 1 \
  --screenshot out/last-frame.png "$@" 2> out/run.log && status=0 || status=$?
tail -n 20 out/run.log
echo "headless run finished with status $status; log in out/run.log, screenshot in out/last-frame.png"
exit $status
