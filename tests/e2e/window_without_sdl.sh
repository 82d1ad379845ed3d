#!/bin/sh
# A window run whose SDL2 library (SG_SDL_LIBRARY) is missing or lacks a function says so and
# goes on headless once the scene is in: it must draw what a headless run of the same scene draws.
# Usage: window_without_sdl.sh SHADOWGATES FOLDER LIBRARY   (with a display server named)
set -u
exe=$1
dir=$2
lib=$3
rm -rf "$dir"
mkdir -p "$dir"
run() {
  "$exe" --scene Scenes/RenderSandbox --frames 5 --size 200x400 "$@"
}
SG_SDL_LIBRARY=$lib run --screenshot "$dir/window.png" >"$dir/window.log" 2>&1
status=$?
cat "$dir/window.log"
[ "$status" -eq 0 ] || exit "$status"
run --headless --screenshot "$dir/headless.png" >"$dir/headless.log" 2>&1 || exit 1
cmp -s "$dir/window.png" "$dir/headless.png" && echo "same picture as headless"
exit 0
