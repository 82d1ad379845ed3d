#!/usr/bin/env python3
"""Writes resources/Scenes/Game.json, the game's scene: the lane and its surroundings, the camera
rig, the player, the shadow camera, effects, dancers, prop shooters, the canvas and the level list.

The scene is generated so that its many cross-references (the view registry names nearly every
object) stay consistent; edit this script and re-run it rather than editing the JSON:

    python3 tools/scenes/make_game_scene.py            # writes resources/Scenes/Game.json
    python3 tools/scenes/make_game_scene.py --check    # exits 1 if the file is not up to date

The level list is every data asset under resources/Levels/ whose name starts with "Level", in
name order.
"""

import argparse
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RESOURCES = os.path.join(ROOT, "resources")
OUT = os.path.join(RESOURCES, "Scenes", "Game.json")

# The shadow camera frames the same square as the walls and their silhouette board (4.5 m, from
# the floor up), so the shadow on the board lines up with the holes, and a hit imprint lands on
# the wall where the body touched it.
SHADOW_HALF_SIZE = 2.25
SHADOW_CENTRE_Y = 2.25
# Layer of the character: the shadow camera sees that layer only.
CHARACTER_LAYER_MASK = 1 << 8


def obj(id_, name, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1), components=(), children=(),
        active=True, layer=None):
    o = {"id": id_, "name": name}
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    o["transform"] = {"position": list(position), "rotation": list(rotation), "scale": list(scale)}
    o["components"] = list(components)
    o["children"] = list(children)
    return o


def instance(id_, template, name, position=(0, 0, 0), rotation=(0, 0, 0), components=(), active=True):
    o = {"id": id_, "template": template, "name": name,
         "transform": {"position": list(position), "rotation": list(rotation)}}
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    return o


def ui(id_, name, anchor_min, anchor_max, pivot=(0.5, 0.5), size=(0, 0), pos=(0, 0), components=(),
       children=(), active=True):
    o = {"name": name}
    if id_:
        o["id"] = id_
    if not active:
        o["active"] = False
    o["rectTransform"] = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
                          "sizeDelta": list(size), "anchoredPosition": list(pos)}
    o["components"] = list(components)
    o["children"] = list(children)
    return o


def comp(type_, **fields):
    return {"type": type_, "fields": fields} if fields else {"type": type_}


def ref(id_, component=None, path=None):
    r = {"ref": id_}
    if path:
        r["path"] = path
    if component:
        r["component"] = component
    return r


def asset(path):
    return {"asset": path}


def mesh(id_, name, primitive, material, position, scale=(1, 1, 1), rotation=(0, 0, 0)):
    return obj(id_, name, position, rotation, scale,
               [comp("MeshFilter", primitive=primitive), comp("MeshRenderer", _material=asset(material))])


def text(value, size, color=(1, 1, 1, 1), alignment="MiddleCenter"):
    return comp("Text", _text=value, _fontSize=size, _alignment=alignment, _color=list(color),
                _horizontalOverflow="Wrap", _raycastTarget=False)


def image(color, raycast=False):
    return comp("Image", _color=list(color), _raycastTarget=raycast)


def world():
    objects = [
        obj("sun", "Sun", (0, 6, 0), (48, -28, 0),
            components=[comp("Light", _type="Directional", _color=[1, 0.96, 0.9], _intensity=0.9)]),
        # The physical ground: the ragdoll and the thrown props land on it.
        obj("floor", "Floor", (0, -0.5, 20), components=[
            comp("BoxCollider", _size=[40, 1, 90], _sharedMaterial=asset("Physics/Floor"))]),
    ]
    # The lane the walls slide down, its curbs and the lawn beside it; everything that stays
    # still is merged into one mesh per material.
    scenery = [
        mesh("grass", "Grass", "Plane", "Materials/World/Grass", (0, -0.01, 25), (8, 1, 10)),
        mesh("lane", "Lane", "Cube", "Materials/World/Lane", (0, -0.05, 25), (5, 0.1, 80)),
        mesh("curbL", "CurbLeft", "Cube", "Materials/World/Curb", (-2.75, 0.05, 25), (0.5, 0.2, 80)),
        mesh("curbR", "CurbRight", "Cube", "Materials/World/Curb", (2.75, 0.05, 25), (0.5, 0.2, 80)),
    ]
    for i in range(14):
        scenery.append(mesh(None, "Stripe%d" % i, "Cube", "Materials/World/LaneStripe",
                            (0, 0.005, -4 + i * 5), (0.12, 0.02, 2)))
    # Pillars and trees along both sides give the lane its depth.
    for i in range(9):
        z = 2 + i * 7
        for side in (-1, 1):
            x = side * (4.2 + (i % 2) * 0.6)
            h = 2.2 + ((i * 3 + (side + 1)) % 4) * 0.6
            scenery.append(mesh(None, "Pillar%d%s" % (i, "L" if side < 0 else "R"), "Cube",
                                "Materials/World/Pillar", (x, h / 2, z), (0.7, h, 0.7)))
            scenery.append(mesh(None, "Cap%d%s" % (i, "L" if side < 0 else "R"), "Cube",
                                "Materials/World/PillarTop", (x, h + 0.1, z), (0.9, 0.2, 0.9)))
            tz = z + 3.5
            tx = side * (6.5 + (i % 3) * 0.8)
            scenery.append(mesh(None, "Trunk%d%s" % (i, "L" if side < 0 else "R"), "Cylinder",
                                "Materials/World/Trunk", (tx, 0.6, tz), (0.25, 0.6, 0.25)))
            scenery.append(mesh(None, "Crown%d%s" % (i, "L" if side < 0 else "R"), "Sphere",
                                "Materials/World/Tree", (tx, 1.7, tz), (1.5, 1.5, 1.5)))
    for i, (x, z, s) in enumerate([(-14, 70, 16), (0, 80, 22), (15, 72, 18), (-24, 50, 14), (25, 48, 14)]):
        scenery.append(mesh(None, "Hill%d" % i, "Sphere", "Materials/World/Hill", (x, -s * 0.3, z), (s, s * 0.7, s)))
    for o in scenery:
        if o["id"] is None:
            del o["id"]
    objects.append(obj("scenery", "Scenery", components=[comp("StaticBatch")], children=scenery))
    return objects


def camera_rig():
    main = obj("mainCamera", "Main Camera", components=[
        comp("Camera", _fieldOfView=55, _farClipPlane=140, _backgroundColor=[0.72, 0.86, 0.98, 1])])
    main["tag"] = "MainCamera"
    shake = obj("shakeRoot", "ShakeRoot", children=[main])
    return obj("cameraRig", "CameraRig", (0, 5.6, -8.2), (23, 0, 0),
               components=[comp("CameraView", _main=ref("mainCamera", "Camera"), _shakeRoot=ref("shakeRoot"))],
               children=[shake])


def player():
    return instance("player", "Characters/Player", "Player", components=[
        comp("PlayerView", _animator=ref("player", "Animator"), _rigidbody=ref("player", "Rigidbody"),
             _trigger=ref("player", "TriggerHandler"), _collisionHandler=ref("player", "CollisionHandler"),
             _spine=ref("player", path="Hips/Spine"))])


def shadow_camera():
    # Along +z from behind the player, seeing the character's layer only, as a flat black shape.
    # The far plane stops short of the dancers standing further down the lane.
    return obj("shadowCamera", "Shadow Camera", (0, SHADOW_CENTRE_Y, -6), components=[
        comp("Camera", _orthographic=True, _orthographicSize=SHADOW_HALF_SIZE, _nearClipPlane=0.3,
             _farClipPlane=8, _backgroundColor=[0, 0, 0, 0], _cullingMask=CHARACTER_LAYER_MASK, _depth=-1,
             _useReplacement=True, _replacementColor=[0, 0, 0, 1]),
        comp("ShadowCamera", _camera=ref("shadowCamera", "Camera"))])


def effects():
    fx_root = obj("fxRoot", "Effects", children=[
        instance("passColor", "Effects/PassBurst", "PassBurst", (0, 1, 1.5)),
        instance("passColorful", "Effects/ColorfulBurst", "ColorfulBurst", (0, 1, 1.5)),
        # Between the camera and the wall that has just passed, so the burst is not behind it.
        obj("passFx", "PassFx", (0, 0, -1.0), components=[
            comp("PassFxView", _colorfulFx=ref("passColorful", "FxView"), _colorFx=ref("passColor", "FxView"))]),
        instance("hitFx", "Effects/HitEffect", "HitEffect", (0, 1, 0)),
        instance("completeFx", "Effects/CompleteFireworks", "CompleteFireworks", (0, 2.5, 6)),
    ])
    # The passFx object moves to the character's height before each burst; the bursts are its
    # children so they follow it.
    burst_ids = ("passColor", "passColorful")
    pass_obj = [c for c in fx_root["children"] if c["id"] == "passFx"][0]
    for c in list(fx_root["children"]):
        if c["id"] in burst_ids:
            fx_root["children"].remove(c)
            c["transform"]["position"] = [0, 0, 0]
            pass_obj["children"].append(c)
    return fx_root


DANCER_SUITS = ["Materials/Character/Dancer%d" % i for i in range(1, 6)]


def dancers():
    def dancer(id_, name, position, yaw, suit):
        return instance(id_, "Characters/Player", name, position, (0, yaw, 0), components=[
            comp("DancerSuit", _from=asset("Materials/Character/Suit"), _to=asset(suit))])

    # Beside the lane, facing the camera, out of the shadow camera's square.
    part1 = obj("part1", "Part1", children=[dancer("dancer1_1", "Dancer1", (-2.3, 0, 3.2), 160, DANCER_SUITS[0])])
    part2 = obj("part2", "Part2", children=[
        dancer("dancer2_1", "Dancer2", (-2.4, 0, 4.2), 165, DANCER_SUITS[1]),
        dancer("dancer2_2", "Dancer3", (2.4, 0, 4.2), 195, DANCER_SUITS[2])])
    part3 = obj("part3", "Part3", children=[
        dancer("dancer3_1", "Dancer4", (-3.2, 0, 6.0), 170, DANCER_SUITS[3]),
        dancer("dancer3_2", "Dancer5", (3.2, 0, 6.0), 190, DANCER_SUITS[4])])
    poppers = [instance("popper1", "Effects/PopperLeft", "PopperLeft", (-2.2, 0.3, 1.5), (0, 30, 0)),
               instance("popper2", "Effects/PopperRight", "PopperRight", (2.2, 0.3, 1.5), (0, -30, 0))]
    return obj("dancers", "Dancers", components=[
        comp("DancersView", _part1Root=ref("part1"), _dancer1_1=ref("dancer1_1", "Animator"),
             _part2Root=ref("part2"), _dancer2_1=ref("dancer2_1", "Animator"),
             _dancer2_2=ref("dancer2_2", "Animator"), _part3Root=ref("part3"),
             _dancer3_1=ref("dancer3_1", "Animator"), _dancer3_2=ref("dancer3_2", "Animator"),
             _popperFx1=ref("popper1", "FxView"), _popperFx2=ref("popper2", "FxView"))],
        children=[part1, part2, part3] + poppers)


def shooters():
    def shooter(id_, name, position, rotation, props, barrel_material):
        return obj(id_, name, position, rotation, components=[
            comp("PropShooter", _minInterval=0.08, _maxInterval=0.2, _minPower=60, _maxPower=100,
                 _props=[asset(p) for p in props])],
            children=[mesh(None, "Barrel", "Cylinder", barrel_material, (0, 0, -0.35), (0.3, 0.35, 0.3), (90, 0, 0))])

    left = shooter("shooterLeft", "ShooterLeft", (-3.4, 0.4, 1.5), (-40, 55, 0),
                   ["Props/Box", "Props/Ball", "Props/Cone"], "Materials/Sandbox/Blue")
    right = shooter("shooterRight", "ShooterRight", (3.4, 0.4, 1.5), (-40, -55, 0),
                    ["Props/BoxYellow", "Props/BallLime", "Props/Cone"], "Materials/Sandbox/Red")
    for s in (left, right):
        for c in s["children"]:
            c.pop("id", None)
    return [left, right]


def canvas():
    panel = ui("levelComplete", "LevelComplete", (0.5, 0.5), (0.5, 0.5), size=(640, 300), pos=(0, 260),
               components=[comp("CanvasGroup", _alpha=1, _interactable=False, _blocksRaycasts=False),
                           image((1, 1, 1, 0.9))],
               children=[
                   ui(None, "Ribbon", (0, 1), (1, 1), (0.5, 1), (0, 110), components=[image((1, 0.55, 0.45, 1))],
                      children=[ui(None, "Title", (0, 0), (1, 1), components=[text("LEVEL COMPLETE!", 56)])]),
                   ui(None, "Message", (0, 0), (1, 1), (0.5, 0.5), (-40, -130), (0, -50),
                      components=[text("Perfect shadows. Next wall, please!", 34, (0.25, 0.25, 0.35, 1))]),
               ], active=False)
    preview = ui("shadowFrame", "ShadowPreview", (1, 1), (1, 1), (1, 1), (190, 190), (-24, -130),
                 components=[image((1, 1, 1, 0.75))],
                 children=[ui("debugImage", "LiveShadow", (0, 0), (1, 1), size=(-14, -14),
                              components=[comp("RawImage", _color=[0.2, 0.2, 0.3, 1], _raycastTarget=False)])])
    title = ui(None, "TitleBar", (0, 1), (1, 1), (0.5, 1), (0, 110), components=[image((0.16, 0.2, 0.36, 0.55))],
               children=[ui(None, "Title", (0, 0), (1, 1), components=[text("SHADOW GATES", 48)])])
    hint = ui(None, "Hint", (0, 0), (1, 0), (0.5, 0), (-80, 90), (0, 70), components=[image((0.16, 0.2, 0.36, 0.45))],
              children=[ui(None, "Text", (0, 0), (1, 1), components=[text("Drag up and down to fit the hole", 34)])])
    surface = ui("playerInput", "DragSurface", (0, 0), (1, 1),
                 components=[image((1, 1, 1, 0), raycast=True), comp("ScreenInputPoller")])
    root = ui("canvas", "Canvas", (0, 0), (0, 0), size=(810, 1755),
              components=[comp("Canvas", _referenceResolution=[810, 1755], _matchWidthOrHeight=0),
                          comp("GraphicRaycaster")],
              children=[surface, title, hint, preview, panel])
    return root


def level_list():
    folder = os.path.join(RESOURCES, "Levels")
    names = sorted(f[:-5] for f in os.listdir(folder) if f.startswith("Level") and f.endswith(".json"))
    if not names:
        sys.exit("make_game_scene: no level assets under resources/Levels/")
    return [asset("Levels/" + n) for n in names]


def game_root(levels):
    views = comp(
        "ViewController",
        _gameViews={
            "_camera": ref("cameraRig", "CameraView"), "_levelRoot": ref("levelRoot"),
            "_fxRoot": ref("fxRoot"), "_completeFx": ref("completeFx", "FxView"),
            "_debugLevelView": ref("game", "DebugLevelView"), "_playerView": ref("player", "PlayerView"),
            "_shadowCamera": ref("shadowCamera", "ShadowCamera"), "_passFx": ref("passFx", "PassFxView"),
            "_dancers": ref("dancers", "DancersView"),
            "_propShooters": [ref("shooterLeft", "PropShooter"), ref("shooterRight", "PropShooter")],
            "_hitFx": ref("hitFx", "FxView")},
        _uiViews={
            "_canvasRoot": ref("canvas"), "_playerInput": ref("playerInput", "ScreenInputPoller"),
            "_levelCompleteView": ref("levelComplete", "CanvasGroup"), "_debugImage": ref("debugImage", "RawImage")},
        _environments={}, _templates={})
    return obj("game", "Game", components=[
        views, comp("DebugLevelView"), comp("AdManager"),
        comp("GameScene", _viewController=ref("game", "ViewController"), _levelModels=levels,
             _adManager=ref("game", "AdManager"), _debugParameters={})])


def build(preview_level=None):
    objects = world()
    objects.append(camera_rig())
    level_root = obj("levelRoot", "LevelRoot", components=[comp("GateSinker")])
    if preview_level:
        level_root["children"].append(instance("previewLevel", "LevelViews/" + preview_level, preview_level))
    objects.append(level_root)
    objects.append(player())
    objects.append(shadow_camera())
    objects.append(effects())
    objects.append(dancers())
    objects.extend(shooters())
    objects.append(canvas())
    if not preview_level:
        # Last, so that every view above is awake before the game starts.
        objects.append(game_root(level_list()))
    return {"objects": objects}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="fail if the scene file is not up to date")
    parser.add_argument("--preview", metavar="LEVEL",
                        help="write a still scene without the game, the level placed under the root, to stdout")
    args = parser.parse_args()
    if args.preview:
        sys.stdout.write(json.dumps(build(args.preview), indent=1, ensure_ascii=False) + "\n")
        return
    text = json.dumps(build(), indent=1, ensure_ascii=False) + "\n"
    if args.check:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                sys.exit("make_game_scene: %s is not up to date; run tools/scenes/make_game_scene.py" % OUT)
        return
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
