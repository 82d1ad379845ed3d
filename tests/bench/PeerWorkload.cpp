/*
 * Supplies the fixed numbers and small calculations behind a run of walls moving towards a jumping
 * figure. A table of bones and a list of sparse keyframes feed JumpAnimation, whose constructor
 * turns the key angles into quaternions once, so that posing a step only picks two keys and blends
 * them. Walls come from a cell mask merged into boxes, and their travel is a pure function of the
 * last z. The only mutable state is in the caller's hands: the step number and each wall's z.
 */
#include "tests/bench/PeerWorkload.h"

#include <algorithm>
#include <cmath>

using platform::Quaternion;
using platform::Vector3;

namespace sgbench::peer {
namespace {

// Each parent stands before its children, so one forward pass can build the hierarchy or chain the
// global transforms. Keep that order when adding a bone.
const Bone kBones[kBoneCount] = {
    {-1, {0, 1.02f, 0}, {0.32f, 0.20f, 0.18f}, {0, 0, 0}},             // pelvis
    {0, {0, 0.08f, 0}, {0.36f, 0.50f, 0.20f}, {0, 0.25f, 0}},          // torso
    {1, {0, 0.55f, 0}, {0.22f, 0.25f, 0.22f}, {0, 0.14f, 0}},          // head
    {1, {0.24f, 0.47f, 0}, {0.10f, 0.30f, 0.10f}, {0, -0.15f, 0}},     // upper arm l
    {3, {0, -0.30f, 0}, {0.09f, 0.28f, 0.09f}, {0, -0.14f, 0}},        // lower arm l
    {4, {0, -0.28f, 0}, {0.08f, 0.10f, 0.05f}, {0, -0.05f, 0}},        // hand l
    {1, {-0.24f, 0.47f, 0}, {0.10f, 0.30f, 0.10f}, {0, -0.15f, 0}},    // upper arm r
    {6, {0, -0.30f, 0}, {0.09f, 0.28f, 0.09f}, {0, -0.14f, 0}},        // lower arm r
    {7, {0, -0.28f, 0}, {0.08f, 0.10f, 0.05f}, {0, -0.05f, 0}},        // hand r
    {0, {0.10f, -0.06f, 0}, {0.14f, 0.45f, 0.14f}, {0, -0.225f, 0}},   // upper leg l
    {9, {0, -0.45f, 0}, {0.12f, 0.45f, 0.12f}, {0, -0.225f, 0}},       // lower leg l
    {10, {0, -0.45f, 0}, {0.10f, 0.06f, 0.22f}, {0, -0.03f, 0.05f}},   // foot l
    {0, {-0.10f, -0.06f, 0}, {0.14f, 0.45f, 0.14f}, {0, -0.225f, 0}},  // upper leg r
    {12, {0, -0.45f, 0}, {0.12f, 0.45f, 0.12f}, {0, -0.225f, 0}},      // lower leg r
    {13, {0, -0.45f, 0}, {0.10f, 0.06f, 0.22f}, {0, -0.03f, 0.05f}},   // foot r
};

// Indices into kBones, so the two orders must match. The pelvis, index 0, has no entry because no
// key rotates it.
enum BoneId {
    Torso = 1,
    Head,
    UpperArmL,
    LowerArmL,
    HandL,
    UpperArmR,
    LowerArmR,
    HandR,
    UpperLegL,
    LowerLegL,
    FootL,
    UpperLegR,
    LowerLegR,
    FootR
};

struct KeyRotation {
    int bone;
    float x, y, z;  // degrees, applied z, then x, then y
};
// A bone missing from `rotations` is at identity in that key, not held from the key before: the
// lower arms bend -20 degrees at 0.30 and are straight again at 0.55.
struct Key {
    float time;
    float rootRise;  // pelvis height over its rest place
    std::vector<KeyRotation> rotations;
};

// Times must rise strictly from 0 to 1, since Pose divides by the gap between neighbours.
const std::vector<Key>& Keys() {
    static const std::vector<Key> keys = {
        {0.00f, 0.00f, {{UpperArmL, 0, 0, 10}, {UpperArmR, 0, 0, -10}}},
        {0.30f,
         -0.30f,
         {{Torso, 30, 0, 0},
          {Head, -15, 0, 0},
          {UpperArmL, 50, 0, 8},
          {UpperArmR, 50, 0, -8},
          {LowerArmL, -20, 0, 0},
          {LowerArmR, -20, 0, 0},
          {UpperLegL, -70, 0, 0},
          {UpperLegR, -70, 0, 0},
          {LowerLegL, 110, 0, 0},
          {LowerLegR, 110, 0, 0},
          {FootL, -40, 0, 0},
          {FootR, -40, 0, 0}}},
        {0.55f,
         0.25f,
         {{Torso, -5, 0, 0},
          {Head, -10, 0, 0},
          {UpperArmL, -170, 0, 10},
          {UpperArmR, -170, 0, -10},
          {UpperLegL, -5, 0, 0},
          {UpperLegR, -5, 0, 0},
          {LowerLegL, 5, 0, 0},
          {LowerLegR, 5, 0, 0},
          {FootL, 30, 0, 0},
          {FootR, 30, 0, 0}}},
        {0.80f,
         0.60f,
         {{Torso, 10, 0, 0},
          {UpperArmL, 0, 0, 100},
          {UpperArmR, 0, 0, -100},
          {LowerArmL, 0, 0, 10},
          {LowerArmR, 0, 0, -10},
          {UpperLegL, -80, 0, 5},
          {UpperLegR, -80, 0, -5},
          {LowerLegL, 100, 0, 0},
          {LowerLegR, 100, 0, 0}}},
        {1.00f,
         0.30f,
         {{Torso, 5, 0, 0},
          {UpperArmL, -60, 0, 20},
          {UpperArmR, -60, 0, -20},
          {UpperLegL, -30, 0, 0},
          {UpperLegR, -30, 0, 0},
          {LowerLegL, 40, 0, 0},
          {LowerLegR, 40, 0, 0},
          {FootL, -10, 0, 0},
          {FootR, -10, 0, 0}}},
    };
    return keys;
}

// The cells of the 30 x 30 mask (0.1 m each, row 0 at the bottom) cut out of the wall.
bool IsHole(int c, int r) {
    // Tests the cell's centre: cell (15, 26) lies 2.55 from the head's middle and is cut out, cell
    // (16, 26) lies 2.92 away and stays solid.
    const float x = static_cast<float>(c) + 0.5f, y = static_cast<float>(r) + 0.5f;
    if (std::hypot(x - 15.0f, y - 24.0f) < 2.6f)
        return true;  // head
    if (c >= 14 && c <= 15 && r >= 21 && r <= 22)
        return true;  // neck
    if (c >= 11 && c <= 18 && r >= 12 && r <= 21)
        return true;  // body
    if (c >= 5 && c <= 24 && r >= 17 && r <= 20)
        return true;                                                             // arms
    // Columns 14 and 15 stay solid between the legs, which gives these rows three runs instead of
    // two.
    return r >= 3 && r <= 11 && ((c >= 11 && c <= 13) || (c >= 16 && c <= 18));  // legs
}

}  // namespace

// The index is not checked; it must be 0 to kBoneCount - 1.
const Bone& BoneAt(int index) {
    return kBones[index];
}

JumpAnimation::JumpAnimation() {
    for (const Key& key : Keys()) {
        std::vector<Quaternion> rotations(kBoneCount, Quaternion::identity());
        for (const KeyRotation& r : key.rotations)
            rotations[static_cast<std::size_t>(r.bone)] = Quaternion::Euler(r.x, r.y, r.z);
        _keyRotations.push_back(rotations);
    }
}

void JumpAnimation::Pose(int step, BonePose out[kBoneCount]) const {
    // The pose of the previous frame, as the peer's main loop poses before it steps.
    const float at = static_cast<float>(step - 1) * kStep;
    const float phase = std::fmod(at, 2.0f);
    // Plays the second half of each 2 s cycle backwards, so the pose has no jump at the wrap.
    const float t = phase <= 1.0f ? phase : 2.0f - phase;
    const auto& keys = Keys();
    std::size_t k = 0;
    // Stops at the last pair of keys, so k + 1 stays a valid index. Step 43 gives t = 0.7, hence k
    // = 2 and u = (0.7 - 0.55) / 0.25 = 0.6, and the pelvis rises 0.25 + 0.35 * 0.6 = 0.46.
    while (k + 2 < keys.size() && t > keys[k + 1].time)
        ++k;
    const float u = std::clamp((t - keys[k].time) / (keys[k + 1].time - keys[k].time), 0.0f, 1.0f);
    const float rise = keys[k].rootRise + (keys[k + 1].rootRise - keys[k].rootRise) * u;
    for (int i = 0; i < kBoneCount; ++i) {
        const auto b = static_cast<std::size_t>(i);
        out[i].localRotation = Quaternion::Slerp(_keyRotations[k][b], _keyRotations[k + 1][b], u);
        out[i].localPosition = kBones[i].joint + (i == 0 ? Vector3(0, rise, 0) : Vector3());
    }
}

std::vector<WallBox> WallBoxes() {
    std::vector<WallBox> out;
    const float cell = 0.1f;
    // The inner loop has no increment of its own: each pass moves c past one hole cell or one
    // whole solid run. Row 3 yields runs of 11, 2 and 11 cells, the first centred at x = -0.95 and
    // 1.1 wide.
    for (int r = 0; r < 30; ++r)
        for (int c = 0; c < 30;) {
            if (IsHole(c, r)) {
                ++c;
                continue;
            }
            const int start = c;
            while (c < 30 && !IsHole(c, r))
                ++c;
            const float run = static_cast<float>(c - start);
            out.push_back({Vector3(-1.5f + (static_cast<float>(start) + run * 0.5f) * cell,
                                   (static_cast<float>(r) + 0.5f) * cell, 0),
                           Vector3(run * cell, cell, 0.3f)});
        }
    return out;
}

float WallStartZ(int wall) {
    return 8.0f + 6.0f * static_cast<float>(wall);
}

// Adding 36, six walls at 6 m spacing, instead of resetting to a fixed z keeps the overshoot past
// -5, so the gaps between walls stay even.
float NextWallZ(float z) {
    z -= 4.0f * kStep;
    return z < -5.0f ? z + 36.0f : z;
}

}  // namespace sgbench::peer
