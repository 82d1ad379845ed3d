#!/bin/sh
# A window run (inside xvfb-run) loads the GL driver beside the window's first steps and makes
# the engine and loads the scene only once that loading has ended: the engine's start, logged
# with the scene's line, must not come before the end of the driver's loading.
# Usage: window_driver_first.sh SHADOWGATES FOLDER
set -u
exe=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir"
"$exe" --scene Scenes/RenderSandbox --frames 2 --size 200x400 --stats >"$dir/run.log" 2>&1
status=$?
cat "$dir/run.log"
[ "$status" -eq 0 ] || exit "$status"
driver=$(sed -n "s/.*GL driver loaded beside the window's opening in [0-9.]* ms, \([0-9.]*\) ms after start.*/\1/p" "$dir/run.log")
engine=$(sed -n "s/.*scene 'Scenes\/RenderSandbox' loaded in a window (.*, from \([0-9.]*\) ms after start).*/\1/p" "$dir/run.log")
if [ -z "$driver" ] || [ -z "$engine" ]; then
    echo "no driver or scene line"
    exit 1
fi
awk -v d="$driver" -v e="$engine" 'BEGIN { if (e + 0 >= d + 0) print "engine started after the driver loaded"; else print "engine started before the driver loaded" }'
