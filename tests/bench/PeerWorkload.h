#pragma once
// The wall-run scene of the Godot peer as a physics workload, shared by BM_PhysicsGameWorkload
// (on the engine) and BM_PhysicsBareBullet (on Bullet alone), so that both do the same work in
// every step: a 15-bone jumping figure on one kinematic body, six walls of 63 boxes (a 30 x 30
// cell mask with a human-shaped hole, merged into row runs) sliding towards it at 4 m/s and
// recycled 36 m back, a 1/60 s step, and one overlap query per limb box before each step.
// The numbers are the peer's (bones, keyframes, mask); the keyframes are slerped in the engine's
// own maths on both sides.

#include <vector>

#include "platform/core/MathTypes.h"

namespace sgbench::peer {

constexpr int kBoneCount = 15;
constexpr int kWallCount = 6;
constexpr float kStep = 1.0f / 60.0f;
// Longer than one pass of every wall (36 m at 4 m/s is 540 steps), so every pairing is warm.
constexpr int kWarmupSteps = 600;
// The peer asks for at most 32 results a query.
constexpr int kMaxQueryResults = 32;

struct Bone {
    int parent;                // index of the parent bone; -1 for the pelvis (a child of the body)
    platform::Vector3 joint;   // rest offset from the parent bone
    platform::Vector3 size;    // edge lengths of the limb box
    platform::Vector3 centre;  // the box's centre in the bone's frame
};
const Bone& BoneAt(int index);

struct BonePose {
    platform::Vector3 localPosition;
    platform::Quaternion localRotation;
};

class JumpAnimation {
public:
    JumpAnimation();
    // Every bone's local pose at `step` (1-based): the keyframes scrubbed 0..1..0 every 2 s.
    void Pose(int step, BonePose out[kBoneCount]) const;

private:
    std::vector<std::vector<platform::Quaternion>> _keyRotations;  // [key][bone]
};

struct WallBox {
    platform::Vector3 center;
    platform::Vector3 size;
};
// The 63 boxes of one wall, in the wall's frame.
std::vector<WallBox> WallBoxes();
float WallStartZ(int wall);
// The wall's z after one more step.
float NextWallZ(float z);

}  // namespace sgbench::peer
