#!/bin/sh
# A window run that cannot open its window goes on headless once the scene, loaded while the
# window was being opened, is in: it must draw the same picture as a headless run of the same
# scene. The window run gets the NAME=VALUE settings given: a display server that does not
# answer, an SDL2 library that is missing or lacks a function, ...
# Usage: window_fallback.sh SHADOWGATES FOLDER NAME=VALUE...
set -u
exe=$1
dir=$2
shift 2
rm -rf "$dir"
mkdir -p "$dir"
scene="--scene Scenes/RenderSandbox --frames 5 --size 200x400"
# shellcheck disable=SC2086
env "$@" "$exe" $scene --screenshot "$dir/window.png" >"$dir/window.log" 2>&1
status=$?
cat "$dir/window.log"
[ "$status" -eq 0 ] || exit "$status"
# shellcheck disable=SC2086
"$exe" $scene --headless --screenshot "$dir/headless.png" >"$dir/headless.log" 2>&1 || exit 1
cmp -s "$dir/window.png" "$dir/headless.png" && echo "same picture as headless"
exit 0
