#!/usr/bin/env python3
"""Writes the character template and its clips from one skeleton description.

    python3 tools/character/make_character.py [resources-dir]

Everything is computed from the tables below with fixed rounding, so a second run writes the same
bytes. Poses are joint angles; the hips height of a grounded pose comes from forward kinematics so
that the lower foot touches y = 0, which keeps knees and feet consistent when a pose is edited.
"""

import json
import math
import os
import re
import sys

# ---------------------------------------------------------------------------------------------
# Skeleton: bone name, parent, local position (metres). The character faces +z, its right is +x.
BONES = [
    ("Hips", None, (0.0, 0.99, 0.0)),
    ("Spine", "Hips", (0.0, 0.08, 0.0)),
    ("Head", "Spine", (0.0, 0.52, 0.0)),
    ("UpperArm_R", "Spine", (0.25, 0.44, 0.0)),
    ("LowerArm_R", "UpperArm_R", (0.0, -0.29, 0.0)),
    ("Hand_R", "LowerArm_R", (0.0, -0.27, 0.0)),
    ("UpperArm_L", "Spine", (-0.25, 0.44, 0.0)),
    ("LowerArm_L", "UpperArm_L", (0.0, -0.29, 0.0)),
    ("Hand_L", "LowerArm_L", (0.0, -0.27, 0.0)),
    ("UpperLeg_R", "Hips", (0.105, -0.06, 0.0)),
    ("LowerLeg_R", "UpperLeg_R", (0.0, -0.43, 0.0)),
    ("Foot_R", "LowerLeg_R", (0.0, -0.42, 0.0)),
    ("UpperLeg_L", "Hips", (-0.105, -0.06, 0.0)),
    ("LowerLeg_L", "UpperLeg_L", (0.0, -0.43, 0.0)),
    ("Foot_L", "LowerLeg_L", (0.0, -0.42, 0.0)),
]
PARENT = {name: parent for name, parent, _ in BONES}
REST = {name: pos for name, _, pos in BONES}

# Visible parts: bone, shape, centre, scale, material. Built-in capsules are 2 high and 1 wide,
# spheres 1 across, so a scale is the part's width, half-height and depth.
PARTS = [
    ("Hips", "Pelvis", "Sphere", (0, -0.02, 0), (0.37, 0.24, 0.24), "Trim"),
    ("Spine", "Torso", "Capsule", (0, 0.27, 0), (0.41, 0.26, 0.25), "Suit"),
    ("Spine", "Belt", "Capsule", (0, 0.05, 0), (0.36, 0.1, 0.23), "Trim"),
    ("Head", "Neck", "Capsule", (0, 0.04, 0), (0.12, 0.07, 0.12), "Skin"),
    ("Head", "Skull", "Sphere", (0, 0.19, 0.0), (0.26, 0.29, 0.27), "Skin"),
    ("Head", "Nose", "Sphere", (0, 0.17, 0.125), (0.05, 0.07, 0.06), "Skin"),
    ("UpperArm_R", "UpperArmMesh", "Capsule", (0, -0.14, 0), (0.14, 0.17, 0.14), "Suit"),
    ("LowerArm_R", "LowerArmMesh", "Capsule", (0, -0.13, 0), (0.12, 0.16, 0.12), "Skin"),
    ("Hand_R", "HandMesh", "Sphere", (0, -0.06, 0), (0.11, 0.15, 0.08), "Skin"),
    ("UpperArm_L", "UpperArmMesh", "Capsule", (0, -0.14, 0), (0.14, 0.17, 0.14), "Suit"),
    ("LowerArm_L", "LowerArmMesh", "Capsule", (0, -0.13, 0), (0.12, 0.16, 0.12), "Skin"),
    ("Hand_L", "HandMesh", "Sphere", (0, -0.06, 0), (0.11, 0.15, 0.08), "Skin"),
    ("UpperLeg_R", "UpperLegMesh", "Capsule", (0, -0.21, 0), (0.19, 0.255, 0.19), "Trim"),
    ("LowerLeg_R", "LowerLegMesh", "Capsule", (0, -0.2, 0), (0.15, 0.24, 0.15), "Trim"),
    ("Foot_R", "FootMesh", "Sphere", (0, -0.045, 0.05), (0.13, 0.1, 0.27), "Shoes"),
    ("UpperLeg_L", "UpperLegMesh", "Capsule", (0, -0.21, 0), (0.19, 0.255, 0.19), "Trim"),
    ("LowerLeg_L", "LowerLegMesh", "Capsule", (0, -0.2, 0), (0.15, 0.24, 0.15), "Trim"),
    ("Foot_L", "FootMesh", "Sphere", (0, -0.045, 0.05), (0.13, 0.1, 0.27), "Shoes"),
]

# Colliders per bone: ("capsule", centre, radius, height, axis), ("sphere", centre, radius) or
# ("box", centre, size).
COLLIDERS = {
    # A box: the ragdoll's pelvis sits on it without rolling.
    "Hips": ("box", (0, -0.02, 0), (0.34, 0.22, 0.22)),
    "Spine": ("capsule", (0, 0.25, 0), 0.16, 0.52, 1),
    "Head": ("sphere", (0, 0.18, 0.02), 0.145),
    "UpperArm_R": ("capsule", (0, -0.14, 0), 0.07, 0.34, 1),
    "LowerArm_R": ("capsule", (0, -0.13, 0), 0.06, 0.32, 1),
    "Hand_R": ("sphere", (0, -0.06, 0), 0.065),
    "UpperArm_L": ("capsule", (0, -0.14, 0), 0.07, 0.34, 1),
    "LowerArm_L": ("capsule", (0, -0.13, 0), 0.06, 0.32, 1),
    "Hand_L": ("sphere", (0, -0.06, 0), 0.065),
    "UpperLeg_R": ("capsule", (0, -0.21, 0), 0.095, 0.51, 1),
    "LowerLeg_R": ("capsule", (0, -0.2, 0), 0.075, 0.48, 1),
    "Foot_R": ("capsule", (0, -0.045, 0.05), 0.055, 0.27, 2),
    "UpperLeg_L": ("capsule", (0, -0.21, 0), 0.095, 0.51, 1),
    "LowerLeg_L": ("capsule", (0, -0.2, 0), 0.075, 0.48, 1),
    "Foot_L": ("capsule", (0, -0.045, 0.05), 0.055, 0.27, 2),
}

# Points under a foot bone that can touch the ground: heel, sole, toe.
FOOT_CONTACTS = [(0, -0.095, -0.06), (0, -0.095, 0.06), (0, -0.08, 0.18)]

MATERIALS = {
    "Suit": (0.2, 0.55, 0.95),
    "Trim": (0.16, 0.2, 0.36),
    "Skin": (0.98, 0.8, 0.66),
    "Shoes": (0.95, 0.95, 0.97),
}
# The dancers' suits: the same figure, re-coloured by swapping the suit material.
DANCER_SUITS = {
    "Dancer1": (0.98, 0.35, 0.45),
    "Dancer2": (0.99, 0.72, 0.18),
    "Dancer3": (0.3, 0.85, 0.45),
    "Dancer4": (0.68, 0.42, 0.95),
    "Dancer5": (0.15, 0.85, 0.9),
}

PLAYER_LAYER = 8

# ---------------------------------------------------------------------------------------------
# Ragdoll. The root's body is the pelvis (it keeps the Hips collider); every limb below is a body
# of its own held by a joint at its bone's origin. Hands and feet ride on their forearm and shin.
# Masses in kilograms, about a 60 kg figure; no limb is more than four times lighter than the
# body it hangs from, which an iterative solver holds together without stretching.
PELVIS_MASS = 12
LIMB_DRAG = 0.05
# Per second; a figure lying on the floor stops rocking on its joint limits within a second.
LIMB_ANGULAR_DRAG = 3.0

# Joint limits are counted from the pose the template is authored in, so each joint is authored
# in the middle of the range the jump uses: the arms out level (the take-off lifts them 96 degrees
# above that, the ready pose drops them 81 below) and turned 15 degrees about themselves (the
# landing turns them 75, the crouch -45), the thighs lifted forward and a little apart (the tuck
# lifts them to 115 degrees, the take-off stretches them straight). Euler degrees, bone local.
AUTHORED_TURNS = {
    "UpperArm_R": (-15, 0, 95),
    "UpperArm_L": (-15, 0, -95),
    "UpperLeg_R": (-50, 0, 15),
    "UpperLeg_L": (-50, 0, -15),
}

# bone: (mass, connected bone (None: the root's body), joint). Joints:
#   ("cone", axis, secondaryAxis, swing, twist): the limb may swing `swing` degrees from its
#        authored direction every way (both of the joint's swing limits) and twist about axis.
#   ("hinge", axis, secondaryAxis, min, max): the angle turns about axis.
# A bone's own axis points from its origin to its child: -y for arms and legs, +y for the spine.
# Cones are round: the solver pushes a limb off its cone's rim straight back towards the axis,
# which on an oval rim is partly along the rim, and a limb lying against one (the head of a
# figure that lands sitting) is driven round and round it and never comes to rest.
LIMBS = {
    "Spine": (10, None, ("cone", (0, 1, 0), (1, 0, 0), 40, 30)),
    # Twisting about the line through the skull's middle, a hanging head is not turned by its weight.
    "Head": (3, "Spine", ("cone", (0, 0.18, 0.02), (1, 0, 0), 40, 20)),
    # Out level: raised and lowered about the secondary axis, swung forwards and back about the third.
    "UpperArm_R": (3, "Spine", ("cone", (0, -1, 0), (0, 0, 1), 95, 65)),
    "UpperArm_L": (3, "Spine", ("cone", (0, -1, 0), (0, 0, 1), 95, 65)),
    # The elbow folds the forearm forwards (-x turns, elbowBend) and never backwards.
    "LowerArm_R": (2.2, "UpperArm_R", ("hinge", (-1, 0, 0), (0, -1, 0), 0, 145)),
    "LowerArm_L": (2.2, "UpperArm_L", ("hinge", (-1, 0, 0), (0, -1, 0), 0, 145)),
    # Lifted forwards: lifted and dropped about the secondary axis, spread and closed about the third.
    "UpperLeg_R": (7.5, None, ("cone", (0, -1, 0), (1, 0, 0), 75, 25)),
    "UpperLeg_L": (7.5, None, ("cone", (0, -1, 0), (1, 0, 0), 75, 25)),
    # The knee folds the shin back (+x turns) from straight.
    "LowerLeg_R": (4.2, "UpperLeg_R", ("hinge", (1, 0, 0), (0, -1, 0), 0, 155)),
    "LowerLeg_L": (4.2, "UpperLeg_L", ("hinge", (1, 0, 0), (0, -1, 0), 0, 155)),
}


# ---------------------------------------------------------------------------------------------
# Quaternion arithmetic, in the engine's conventions: (x, y, z, w), Euler degrees applied z, x, y.
def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (aw * bx + ax * bw + ay * bz - az * by, aw * by + ay * bw + az * bx - ax * bz,
            aw * bz + az * bw + ax * by - ay * bx, aw * bw - ax * bx - ay * by - az * bz)


def axis_angle(deg, axis):
    h = math.radians(deg) * 0.5
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def euler(x, y, z):
    return qmul(axis_angle(y, (0, 1, 0)), qmul(axis_angle(x, (1, 0, 0)), axis_angle(z, (0, 0, 1))))


def rotate(q, v):
    p = qmul(qmul(q, (v[0], v[1], v[2], 0.0)), (-q[0], -q[1], -q[2], q[3]))
    return p[:3]


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


# ---------------------------------------------------------------------------------------------
# Poses. Angles are degrees, given for the right side; the left side mirrors them (z and y
# negated) unless a pose names its own left values.
#   arm: (abduct, flex, elbowBend, elbowOut[, twist]): abduct raises the arm sideways (90
#        horizontal, 180 straight up), flex swings it forward (negative = back), elbowBend folds the
#        forearm forwards, elbowOut folds it in the body's plane (towards the head when the arm is
#        out), twist turns the upper arm about itself (positive turns the forward fold upwards
#        when the arm is out). A ragdoll's elbow is a hinge that only bends: poses it may fall from
#        fold the forearm with twist and elbowBend, never with elbowOut.
#   leg: (abduct, flex, knee, foot): flex lifts the thigh forwards, knee folds the shin back,
#        foot points the toes down.
#   spine / head: (forward bend, twist, side bend).
#   lift: metres the lower foot stays above the ground; shift: sideways hips offset.
def pose(armR, armL=None, legR=(3, 0, 0, 0), legL=None, spine=(0, 0, 0), head=(0, 0, 0), lift=0.0,
         shift=0.0, hipsTurn=(0, 0, 0)):
    return {"armR": armR, "armL": armL or armR, "legR": legR, "legL": legL or legR, "spine": spine,
            "head": head, "lift": lift, "shift": shift, "hipsTurn": hipsTurn}


def rotations(p):
    out = {}

    def arm(side, sign, a):
        abduct, flex, bend, out_ = a[:4]
        twist = a[4] if len(a) > 4 else 0
        out["UpperArm_" + side] = qmul(euler(-flex, 0, sign * abduct), axis_angle(sign * twist, (0, 1, 0)))
        out["LowerArm_" + side] = euler(-bend, 0, sign * out_)
        out["Hand_" + side] = euler(0, 0, 0)

    def leg(side, sign, l):
        abduct, flex, knee, foot = l
        out["UpperLeg_" + side] = euler(-flex, 0, sign * abduct)
        out["LowerLeg_" + side] = euler(knee, 0, 0)
        # The foot stays level with the thigh and shin folded unless told to point.
        out["Foot_" + side] = euler(flex - knee + foot, 0, -sign * abduct * 0.7)

    arm("R", 1, p["armR"])
    arm("L", -1, p["armL"])
    leg("R", 1, p["legR"])
    leg("L", -1, p["legL"])
    out["Spine"] = euler(p["spine"][0], p["spine"][1], p["spine"][2])
    out["Head"] = euler(p["head"][0], p["head"][1], p["head"][2])
    out["Hips"] = euler(p["hipsTurn"][0], p["hipsTurn"][1], p["hipsTurn"][2])
    return out


def world_points(rots, hips_pos, bone, local_points):
    chain = []
    b = bone
    while b is not None:
        chain.append(b)
        b = PARENT[b]
    chain.reverse()
    q = (0.0, 0.0, 0.0, 1.0)
    pos = (0.0, 0.0, 0.0)
    for name in chain:
        local = hips_pos if name == "Hips" else REST[name]
        pos = add(pos, rotate(q, local))
        q = qmul(q, rots[name])
    return [add(pos, rotate(q, p)) for p in local_points]


def hips_position(p, rots):
    probe = (p["shift"], 0.0, 0.0)
    lowest = min(pt[1] for side in ("Foot_R", "Foot_L") for pt in world_points(rots, probe, side, FOOT_CONTACTS))
    return (p["shift"], p["lift"] - lowest, 0.0)


# The jump, one key pose per eighth of its time; each reads as its own silhouette.
JUMP = [
    # 0: ready, arms loose at the sides.
    pose((14, 0, 10, 0), legR=(4, 0, 4, 0)),
    # 1/8: crouch: knees bent and apart, arms swung back and out.
    pose((38, -45, 10, 0), legR=(14, 75, 105, 0), spine=(28, 0, 0), head=(-20, 0, 0)),
    # 2/8: take-off: stretched on the toes, arms straight up, hands together above the head.
    pose((186, 8, 0, 0), legR=(2, 0, 0, 35), spine=(-6, 0, 0), head=(-10, 0, 0), lift=0.02),
    # 3/8: rising: arms open to a wide V, right knee driven up.
    pose((140, 0, 0, 0), legR=(8, 85, 95, 20), legL=(2, 0, 5, 30), lift=0.3),
    # 4/8: star: arms and legs spread wide.
    pose((105, 0, 0, 0), legR=(34, 0, 0, 25), spine=(-4, 0, 0), lift=0.5),
    # 5/8: tuck: knees up and apart, hands on the shins, head down.
    pose((30, 55, 55, 0), legR=(22, 115, 135, 10), spine=(25, 0, 0), head=(25, 0, 0), lift=1.0),
    # 6/8: opening: legs reach down together, arms out level.
    pose((88, 0, 0, 0), legR=(3, 25, 35, 20), lift=0.35),
    # 7/8: touch-down: legs apart, one arm up and one out for balance.
    pose((150, 0, 0, 0), armL=(50, 0, 10, 0), legR=(12, 20, 30, 0), spine=(8, 0, -10), lift=0.0,
         shift=0.06),
    # 1: landed: wide squat, arms raised in a flex with the forearms up.
    pose((92, 0, 95, 0, 75), legR=(38, 55, 90, 0), spine=(10, 0, 0), head=(-10, 0, 0)),
]


def dance_hiphop(phase):
    # Two bounces a loop; the fists pump overhead in turn, one up while the other drops to the
    # side, and the shoulders twist with them.
    bounce = 0.5 - 0.5 * math.cos(4 * math.pi * phase)
    twist = 18 * math.sin(2 * math.pi * phase)
    upR = 0.5 + 0.5 * math.sin(2 * math.pi * phase)
    upL = 1 - upR

    def arm(up):
        return (20 + 148 * up, 15, 20, 25 + 70 * math.sin(math.pi * up))

    knee = 15 + 40 * bounce
    return pose(arm(upR), armL=arm(upL), legR=(16, knee * 0.6, knee, 0), spine=(8 + 6 * bounce, twist, 0),
                head=(-12 * math.sin(4 * math.pi * phase), -twist * 0.5, 0))


def dance_disco(phase):
    # The disco point: the right arm points up and out, then down across the body; the left hand on
    # the hip; hips sway under a side-bending spine, one knee dipping on each beat.
    s = math.sin(2 * math.pi * phase)
    c = math.cos(2 * math.pi * phase)
    up = 0.5 + 0.5 * s
    armR = (-25 + 185 * up, 15, 0, 0)
    armL = (45, 10, 70, -60)
    dipR = max(-c, 0.0)
    dipL = max(c, 0.0)
    return pose(armR, armL=armL, legR=(10, 30 * dipR, 55 * dipR, 0), legL=(10, 30 * dipL, 55 * dipL, 0),
                spine=(0, 10 * s, -12 * s), head=(0, 20 * s, 8 * s), shift=0.06 * c)


def dance_jacks(phase):
    # Party jacks: hop twice a loop, arms clapping overhead then flung low, legs open and close,
    # with a swing of the hips between the hops.
    open_ = 0.5 - 0.5 * math.cos(4 * math.pi * phase)
    hop = max(math.sin(4 * math.pi * phase - math.pi / 2), 0.0)
    swing = math.sin(2 * math.pi * phase)
    arm = (20 + 150 * open_, 0, 15 * (1 - open_), 0)
    leg = (4 + 24 * open_, 10, 20 * (1 - open_), 20 * hop)
    return pose(arm, legR=leg, spine=(5, 12 * swing, 6 * swing), head=(-8 * hop, 0, -8 * swing),
                lift=0.12 * hop, hipsTurn=(0, 10 * swing, 0))


# ---------------------------------------------------------------------------------------------
def r(v):
    x = round(v, 5)
    return 0.0 if x == 0 else x


def bone_path(name):
    parts = []
    b = name
    while b is not None:
        parts.append(b)
        b = PARENT[b]
    return "/".join(reversed(parts))


def clip(times, poses, length, loop):
    rot_keys = {name: [] for name, _, _ in BONES}
    hips_keys = []
    for t, p in zip(times, poses):
        rots = rotations(p)
        for name, _, _ in BONES:
            q = rots[name]
            rot_keys[name].append([r(t)] + [r(c) for c in q])
        hips_keys.append([r(t)] + [r(c) for c in hips_position(p, rots)])
    tracks = []
    for name, _, _ in BONES:
        track = {"bone": bone_path(name), "rotations": rot_keys[name]}
        if name == "Hips":
            track["positions"] = hips_keys
        tracks.append(track)
    return {"type": "AnimationClip",
            "fields": {"length": length, "frameRate": 30, "loop": loop, "tracks": tracks}}


def dance_clip(fn, length, steps):
    times = [length * i / steps for i in range(steps + 1)]
    # The last key repeats the first so the loop closes without a jump.
    poses = [fn(i / steps if i < steps else 0.0) for i in range(steps + 1)]
    return clip(times, poses, length, True)


def vec(v):
    return [r(c) for c in v]


def collider(shape):
    if shape[0] == "box":
        return {"type": "BoxCollider", "fields": {"_center": vec(shape[1]), "_size": vec(shape[2])}}
    if shape[0] == "sphere":
        return {"type": "SphereCollider", "fields": {"_center": vec(shape[1]), "_radius": shape[2]}}
    return {"type": "CapsuleCollider",
            "fields": {"_center": vec(shape[1]), "_radius": shape[2], "_height": shape[3], "_direction": shape[4]}}


def body_ref(bone):
    return {"ref": bone_id(bone) if bone else "player", "component": "Rigidbody"}


def bone_id(name):
    return name[0].lower() + name[1:].replace("_", "")


def joint(limits, connected):
    if limits[0] == "cone":
        _, axis, secondary, swing, twist = limits
        return {"type": "ConeTwistJoint",
                "fields": {"_connectedBody": body_ref(connected), "_axis": vec(axis), "_secondaryAxis": vec(secondary),
                           "_swing1Limit": swing, "_swing2Limit": swing, "_twistLimit": twist}}
    _, axis, secondary, low, high = limits
    return {"type": "HingeJoint",
            "fields": {"_connectedBody": body_ref(connected), "_axis": vec(axis), "_secondaryAxis": vec(secondary),
                       "_minAngle": low, "_maxAngle": high}}


def limb_components(name):
    if name not in LIMBS:
        return []
    mass, connected, limits = LIMBS[name]
    return [{"type": "Rigidbody", "fields": {"_mass": mass, "_drag": LIMB_DRAG, "_angularDrag": LIMB_ANGULAR_DRAG}},
            joint(limits, connected)]


def template():
    children = {name: [] for name, _, _ in BONES}
    objects = {}
    # The rest pose stands on the ground like the jump's first key.
    rest = dict(REST)
    rest["Hips"] = hips_position(JUMP[0], rotations(JUMP[0]))
    for name, parent, _ in BONES:
        pos = rest[name]
        t = {"position": vec(pos)}
        if name in AUTHORED_TURNS:
            t["rotation"] = vec(AUTHORED_TURNS[name])
        obj = {"name": name, "layer": PLAYER_LAYER, "transform": t,
               "components": [collider(COLLIDERS[name])] + limb_components(name), "children": children[name]}
        if name in LIMBS:
            obj = {"id": bone_id(name), **obj}
        objects[name] = obj
    for bone, part, shape, centre, scale, material in PARTS:
        children[bone].append({
            "name": part, "layer": PLAYER_LAYER,
            "transform": {"position": vec(centre), "scale": vec(scale)},
            "components": [{"type": "MeshFilter", "fields": {"primitive": shape}},
                           {"type": "MeshRenderer", "fields": {"_material": {"asset": "Materials/Character/" + material}}}],
            "children": []})
    for name, parent, _ in BONES:
        if parent is not None:
            children[parent].append(objects[name])
    root = {"id": "player", "name": "Player", "layer": PLAYER_LAYER,
            "components": [
                {"type": "Animator", "fields": {"_controller": {"asset": "Animations/Player"}}},
                # Animated, one kinematic compound of every limb collider; dynamic, the pelvis.
                {"type": "Rigidbody", "fields": {"_mass": PELVIS_MASS, "_isKinematic": True, "_drag": LIMB_DRAG,
                                                 "_angularDrag": LIMB_ANGULAR_DRAG,
                                                 "_automaticCenterOfMass": True}},
                {"type": "Ragdoll"},
                # Contact filters for the player's view; new ones accept nothing until it sets them up.
                {"type": "TriggerHandler", "fields": {}},
                {"type": "CollisionHandler", "fields": {}}],
            "children": [objects["Hips"]]}
    return {"objects": [root]}


def controller():
    states = [{"name": n, "clip": {"asset": "Animations/" + n}}
              for n in ("Sample_Jump", "Dancing", "Dancing3", "Dancing4")]
    return {"type": "AnimatorController", "fields": {"layers": [{"name": "Base Layer", "states": states}]}}


def material(rgb):
    return {"type": "Material", "shader": "Engine/Lit", "properties": {"_Color": [rgb[0], rgb[1], rgb[2], 1]}}


def write(root, path, data, compact_rows=True):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    text = json.dumps(data, indent=1)
    if compact_rows:
        # Key rows and vectors on one line each: [t, x, y, z, w].
        text = re.sub(r"\[\s+([-0-9.e,\s]+?)\s+\]", lambda m: "[" + " ".join(m.group(1).split()) + "]", text)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text + "\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "resources")
    jump_times = [i / 8 for i in range(9)]
    write(root, "Animations/Sample_Jump.json", clip(jump_times, JUMP, 1.0, False))
    write(root, "Animations/Dancing.json", dance_clip(dance_hiphop, 1.0, 16))
    write(root, "Animations/Dancing3.json", dance_clip(dance_disco, 1.2, 16))
    write(root, "Animations/Dancing4.json", dance_clip(dance_jacks, 1.0, 16))
    write(root, "Animations/Player.json", controller())
    write(root, "Characters/Player.json", template())
    for name, rgb in MATERIALS.items():
        write(root, "Materials/Character/" + name + ".json", material(rgb))
    for name, rgb in DANCER_SUITS.items():
        write(root, "Materials/Character/" + name + ".json", material(rgb))


if __name__ == "__main__":
    main()
