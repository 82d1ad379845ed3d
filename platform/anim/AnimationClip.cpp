/*
 * Loads keyframe clips and samples them at any time. Key lists come in through two row readers
 * that are registered as codecs along with the fields, and once the fields are read CheckLoaded
 * tests the rules that span them. After that the two SampleKeys overloads do the playback work:
 * each finds the keys around a time and blends them. They trust the key order and non-empty lists,
 * so clips built in code must keep the same rules.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/assets/FieldReader.h"
#include "platform/assets/TypeRegistry.h"

// Key lists are read by codecs of their own rather than as lists of plain groups: a key is a
// bare number row ([t, x, y, z, w]), which keeps hand-written and exported clips short, and the
// row reader can name the exact key that is out of order.

namespace platform {

namespace {
// Each row has five numbers: the key's time, then the four quaternion parts that the callback
// receives as q.
bool ReadRotationKeys(void* value, const Json& v, LoadContext& ctx) {
    return FieldReader::ReadKeyRows(
        *static_cast<std::vector<RotationKey>*>(value), v, ctx, 5, "[t, x, y, z, w]",
        [](RotationKey& k, const float* q, LoadContext& c) {
            // Sampling slerps these values and so needs unit length: [0, 0, 0, 0, 2] has norm 2
            // and is stored as (0, 0, 0, 1). A norm near zero has no direction to keep, and
            // dividing by it would give huge or NaN parts.
            float norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
            if (norm < 1e-6f)
                return c.Fail("a rotation key needs a non-zero quaternion");
            k.value = Quaternion(q[0] / norm, q[1] / norm, q[2] / norm, q[3] / norm);
            return true;
        });
}

bool ReadPositionKeys(void* value, const Json& v, LoadContext& ctx) {
    return FieldReader::ReadKeyRows(*static_cast<std::vector<PositionKey>*>(value), v, ctx, 4, "[t, x, y, z]",
                                    [](PositionKey& k, const float* p, LoadContext&) {
                                        k.value = Vector3(p[0], p[1], p[2]);
                                        return true;
                                    });
}
}  // namespace

// The key lists' readers are registered with the fields that hold them.
void KeyTracks::RegisterFields(TypeBuilder<KeyTracks>& t) {
    FieldReader::AddCodec(typeid(std::vector<RotationKey>), &ReadRotationKeys);
    FieldReader::AddCodec(typeid(std::vector<PositionKey>), &ReadPositionKeys);
    t.Field("rotations", &KeyTracks::rotations).Field("positions", &KeyTracks::positions);
}

// Inherit adds the rotations and positions of KeyTracks, so a track's keys sit beside "bone" in
// the file and not in a nested group.
void BoneTrack::RegisterFields(TypeBuilder<BoneTrack>& t) {
    t.Field("bone", &BoneTrack::bone).Inherit<KeyTracks>();
}

void AnimationClip::RegisterFields(TypeBuilder<AnimationClip>& t) {
    t.Field("length", &AnimationClip::_length)
        .Field("frameRate", &AnimationClip::_frameRate)
        .Field("loop", &AnimationClip::_loop)
        .Field("tracks", &AnimationClip::_tracks)
        .Field("root", &AnimationClip::_root)
        .Validate(&AnimationClip::CheckLoaded);
}

namespace {
// Index of the first key later than t, or keys.size() if there is none. With keys at 0, 1 and 2, t
// = 1 gives 2, so a key exactly at t starts the segment. The key before the result is at or before
// t and the one at the result is after it, which keeps the divisor in SampleKeys above zero.
template <class Key>
std::size_t SegmentEnd(const std::vector<Key>& keys, float t) {
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    return static_cast<std::size_t>(it - keys.begin());
}

// Tests the range only, both ends included. On failure field names the exact key, such as
// "tracks[0].rotations[2]"; on success field and why stay untouched.
template <class Key>
bool CheckKeyTimes(const std::vector<Key>& keys, float length, const std::string& listField,
                   std::string& field, std::string& why) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i].time < 0 || keys[i].time > length) {
            field = listField + "[" + std::to_string(i) + "]";
            why = "key time " + std::to_string(keys[i].time) + " is outside the clip's length [0, " +
                  std::to_string(length) + "]";
            return false;
        }
    }
    return true;
}
}  // namespace

// An empty list would also give end == 0 and reach front(), hence the non-empty rule. Between keys
// the fraction is the share of the segment passed: keys at 0 and 2 with t = 0.5 give 0.25.
Quaternion SampleKeys(const std::vector<RotationKey>& keys, float t) {
    std::size_t end = SegmentEnd(keys, t);
    if (end == 0)
        return keys.front().value;
    if (end == keys.size())
        return keys.back().value;
    const RotationKey& a = keys[end - 1];
    const RotationKey& b = keys[end];
    return Quaternion::Slerp(a.value, b.value, (t - a.time) / (b.time - a.time));
}

Vector3 SampleKeys(const std::vector<PositionKey>& keys, float t) {
    std::size_t end = SegmentEnd(keys, t);
    if (end == 0)
        return keys.front().value;
    if (end == keys.size())
        return keys.back().value;
    const PositionKey& a = keys[end - 1];
    const PositionKey& b = keys[end];
    return Vector3::Lerp(a.value, b.value, (t - a.time) / (b.time - a.time));
}

// Stops at the first broken rule. The length comes first because the key checks further down
// compare against it.
bool AnimationClip::CheckLoaded(std::string& field, std::string& why) const {
    auto fail = [&](std::string at, std::string reason) {
        field = std::move(at);
        why = std::move(reason);
        return false;
    };
    // Written as !(x > 0) so that NaN fails too; isfinite then rejects infinity.
    if (!(_length > 0) || !std::isfinite(_length))
        return fail("length", "a clip needs a length above 0 seconds, got " + std::to_string(_length));
    if (!(_frameRate > 0) || !std::isfinite(_frameRate))
        return fail("frameRate", "a clip needs a frame rate above 0, got " + std::to_string(_frameRate));
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        const BoneTrack& track = _tracks[i];
        std::string trackField = "tracks[" + std::to_string(i) + "]";
        if (track.bone.empty())
            return fail(trackField + ".bone", "a track needs the path of its bone");
        // insert reports false for a path already seen. Paths are compared as exact strings.
        if (!seen.insert(track.bone).second)
            return fail(trackField + ".bone", "a second track for bone '" + track.bone + "'");
        if (track.empty())
            return fail(trackField, "the track of '" + track.bone + "' has no keys");
        if (!CheckKeyTimes(track.rotations, _length, trackField + ".rotations", field, why) ||
            !CheckKeyTimes(track.positions, _length, trackField + ".positions", field, why))
            return false;
    }
    // The root track is optional, so unlike a bone track it may be empty: a list without keys
    // passes.
    return CheckKeyTimes(_root.rotations, _length, "root.rotations", field, why) &&
           CheckKeyTimes(_root.positions, _length, "root.positions", field, why);
}

}  // namespace platform
