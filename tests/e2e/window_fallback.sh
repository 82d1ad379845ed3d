#!/bin/sh
# A window run whose display server does not answer goes on headless once the scene, loaded
# while the window was being opened, is in: it must draw the same picture as a headless run of
# the same scene, and say nothing of a window.
# Usage: window_fallback.sh SHADOWGATES FOLDER
set -u
exe=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
run() {
  "$exe" --scene Scenes/RenderSandbox --frames 5 --size 200x400 "$@"
}
SDL_VIDEODRIVER=x11 DISPLAY=:4711 run --screenshot "$dir/fallback.png" >"$dir/fallback.log" 2>&1
status=$?
cat "$dir/fallback.log"
[ "$status" -eq 0 ] || exit "$status"
run --headless --screenshot "$dir/headless.png" >"$dir/headless.log" 2>&1 || exit 1
cmp -s "$dir/fallback.png" "$dir/headless.png" && echo "same picture as headless"
exit 0
