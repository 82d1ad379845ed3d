#pragma once
// What an animator reports about a layer: the state it plays (or blends into) and the clips
// under it with their blend weights. Plain values, copied out of the animator.

#include <cstdint>
#include <string_view>

#include "platform/core/Ref.h"

namespace platform {

class AnimationClip;

// The animator's name hash: 32-bit FNV-1a over the UTF-8 bytes (offset basis 2166136261, prime
// 16777619), read as a signed int. Stable across runs and builds, so hashes may be stored.
constexpr int HashAnimatorName(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

class AnimatorStateInfo {
public:
    AnimatorStateInfo() = default;
    AnimatorStateInfo(int fullPathHash, int shortNameHash, float normalizedTime, float length, float speed,
                      bool loop)
        : _fullPathHash(fullPathHash),
          _shortNameHash(shortNameHash),
          _normalizedTime(normalizedTime),
          _length(length),
          _speed(speed),
          _loop(loop) {}

    // Hash of "LayerName.StateName".
    int fullPathHash() const { return _fullPathHash; }
    // Hash of "StateName".
    int shortNameHash() const { return _shortNameHash; }
    // Seconds of clip played / clip length. Keeps growing past 1 (whole passes before the
    // point), for looping and non-looping states alike.
    float normalizedTime() const { return _normalizedTime; }
    // Seconds of the state's clip (not divided by the speed).
    float length() const { return _length; }
    float speed() const { return _speed; }
    bool loop() const { return _loop; }
    // True when `name` is the state's short name or its "Layer.State" full path.
    bool IsName(std::string_view name) const {
        int h = HashAnimatorName(name);
        return _fullPathHash != 0 && (h == _fullPathHash || h == _shortNameHash);
    }

private:
    int _fullPathHash = 0;
    int _shortNameHash = 0;
    float _normalizedTime = 0;
    float _length = 0;
    float _speed = 0;
    bool _loop = false;
};

class AnimatorClipInfo {
public:
    AnimatorClipInfo() = default;
    AnimatorClipInfo(Ref<AnimationClip> clip, float weight) : _clip(std::move(clip)), _weight(weight) {}

    const Ref<AnimationClip>& clip() const { return _clip; }
    // Share of the layer's pose, 0 to 1; the current and next entries add up to 1.
    float weight() const { return _weight; }

private:
    Ref<AnimationClip> _clip;
    float _weight = 0;
};

}  // namespace platform
