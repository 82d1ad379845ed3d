#pragma once
// A bare copy of the character's skeleton, posed through the animator code at any point of the
// jump without touching the character on screen. It holds transforms and an animator of its own
// and nothing physical; each solid limb collider of the character is paired with the bone copy
// it sits on, so a pose can be tried against a wall with physics queries alone.

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

class PoseProbe {
public:
    struct Limb {
        platform::Transform* bone = nullptr;  // the copy of the collider's transform
        std::vector<platform::ShapePrimitive> pieces;
    };

    PoseProbe() = default;
    ~PoseProbe();
    PoseProbe(const PoseProbe&) = delete;
    PoseProbe& operator=(const PoseProbe&) = delete;

    // Copies the skeleton under `source`'s object into an inactive root of `scene` and collects
    // the solid colliders below it. False with `error` set when `source` has no controller or
    // the copy has no limb; a probe built before is destroyed first.
    bool Build(const platform::Animator& source, platform::Scene& scene, std::string& error);
    void Destroy();
    bool isBuilt() const { return static_cast<bool>(_root); }

    // Holds the pose at `normalizedTime` of `state` (layer 0), with the probe's root where the
    // character's root is now. The animator's own check names an unknown state in the log.
    void Pose(const std::string& state, float normalizedTime);
    // Whether a limb of the current pose, moved by `offset`, touches a solid collider of `target`.
    bool Touches(const platform::SceneObject& target, platform::Vector3 offset) const;

    const std::vector<Limb>& limbs() const { return _limbs; }

private:
    void Copy(const platform::Transform& from, platform::SceneObject& parentCopy);

    platform::Ref<platform::SceneObject> _root;
    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::Transform> _sourceRoot;
    std::vector<Limb> _limbs;
};
