#pragma once
// A clip of keyframes for a rigid skeleton: per-bone rotation (and optional position) keys,
// plus an optional root track that root motion reads. A data asset:
//   { "type": "AnimationClip", "fields": { "length": 2, "frameRate": 30, "loop": false,
//       "tracks": [ { "bone": "Hips/Spine", "rotations": [[t, x, y, z, w], ...],
//                     "positions": [[t, x, y, z], ...] } ],
//       "root": { "positions": [[t, x, y, z], ...], "rotations": [[t, x, y, z, w], ...] } } }
// Bones are paths under the animator's object. Key times are seconds, strictly increasing,
// within [0, length]; rotation keys are normalised on load. A file that breaks any of this is
// refused with the file and the field named.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Object.h"

namespace platform {

template <class T>
class TypeBuilder;
template <class M>
struct UsesValueCodec;

struct RotationKey {
    float time = 0;
    Quaternion value;
};
struct PositionKey {
    float time = 0;
    Vector3 value;
};
// Files write key lists as rows of numbers, [t, x, y, z, w] and [t, x, y, z].
template <>
struct UsesValueCodec<std::vector<RotationKey>> : std::true_type {};
template <>
struct UsesValueCodec<std::vector<PositionKey>> : std::true_type {};

// Keys of one transform. Empty lists leave that channel alone.
struct KeyTracks {
    std::vector<RotationKey> rotations;
    std::vector<PositionKey> positions;
    bool empty() const { return rotations.empty() && positions.empty(); }
    static void RegisterFields(TypeBuilder<KeyTracks>& t);
};

struct BoneTrack : KeyTracks {
    std::string bone;
    static void RegisterFields(TypeBuilder<BoneTrack>& t);
};

// Linear between neighbouring keys (rotations by slerp on the short arc, so keys q and -q
// mean the same pose); before the first key the first value, after the last the last value.
// `keys` must be non-empty.
Quaternion SampleKeys(const std::vector<RotationKey>& keys, float timeSeconds);
Vector3 SampleKeys(const std::vector<PositionKey>& keys, float timeSeconds);

class AnimationClip final : public Object {
public:
    AnimationClip() = default;

    // Seconds, above 0.
    float length() const { return _length; }
    void length(float seconds) { _length = seconds; }
    // Frames per second the clip was authored at; informative, sampling is continuous.
    float frameRate() const { return _frameRate; }
    void frameRate(float fps) { _frameRate = fps; }
    bool isLooping() const { return _loop; }
    void isLooping(bool loop) { _loop = loop; }

    const std::vector<BoneTrack>& tracks() const { return _tracks; }
    const KeyTracks& root() const { return _root; }
    bool hasRootMotion() const { return !_root.empty(); }
    // For clips made in code; the caller keeps the rules of the file format.
    void AddTrack(BoneTrack track) { _tracks.push_back(std::move(track)); }
    void root(KeyTracks track) { _root = std::move(track); }

    // The file's whole-clip rules (length, frame rate, key times within the length, one track
    // per bone); on false names the failing field and why.
    bool CheckLoaded(std::string& field, std::string& why) const;

    static void RegisterFields(TypeBuilder<AnimationClip>& t);

private:
    float _length = 0;
    float _frameRate = 30;
    bool _loop = false;
    std::vector<BoneTrack> _tracks;
    KeyTracks _root;
};

}  // namespace platform
