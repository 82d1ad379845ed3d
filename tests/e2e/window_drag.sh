#!/bin/sh
# A real mouse drag in the window under a virtual display (run inside xvfb-run): xdotool presses
# on a full-screen element, drags it up by 150 window pixels and releases; the event file must
# show the element pressed, dragged upward and released.
# Usage: window_drag.sh SHADOWGATES FOLDER SHIPPED_RESOURCES (the UI's shaders come from there)
set -u
exe=$1
dir=$2
rm -rf "$dir"
mkdir -p "$dir/res/Scenes"
cp -r "$3/Shaders" "$dir/res/Shaders"
cat > "$dir/res/Scenes/Tap.json" <<'SCENE'
{"objects": [{"name": "Canvas",
  "rectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0.5], "sizeDelta": [200, 400], "anchoredPosition": [0, 0]},
  "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}],
  "children": [{"name": "Pad",
    "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5], "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
    "components": [{"type": "Image"}, {"type": "ScreenInputPoller"}]}]}]}
SCENE
"$exe" --resources "$dir/res" --scene Scenes/Tap --size 200x400 --frames 240 --events "$dir/events.jsonl" &
pid=$!
. "$(dirname "$0")/window_find.sh"
find_window "$pid"
sleep 0.5
xdotool mousemove --window "$win" 100 300 mousedown 1
sleep 0.2
xdotool mousemove --window "$win" 100 250
sleep 0.1
xdotool mousemove --window "$win" 100 150
sleep 0.2
xdotool mouseup 1
wait "$pid"
status=$?
grep '"kind":"pointer"' "$dir/events.jsonl" | sed 's/.*"role":"\([a-zA-Z]*\)".*"target":"\([^"]*\)".*"y":\([-0-9.]*\).*/\1 \2 y=\3/'
exit $status
