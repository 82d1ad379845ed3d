#pragma once
// The tracks of a controller's clips resolved to the transforms under one object, and the pose
// arithmetic over them. Binding looks bones up by path once; a frame is then sampling, blending
// and writing over arrays sized at bind time (no lookup by name, no allocation).

#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"

namespace platform {

class Transform;
class AnimatorController;

class SkeletonBinding {
public:
    // Resolves every track of every state's clip below `root`. On the first bone that is not
    // there, clears itself and returns false with `error` naming the clip and the path.
    bool Bind(Transform& root, const AnimatorController& controller, std::string& error);
    void Clear();
    bool isBound() const { return _bound; }
    int boneCount() const { return static_cast<int>(_bones.size()); }

    // One frame: ResetPose, then EvaluateLayer for each layer in order (a higher layer overrides
    // the bones its states animate), then WritePose. Times are seconds into the clip, already
    // wrapped or clamped; `nextState` -1 for no transition.
    void ResetPose();
    void EvaluateLayer(int layer, int state, float clipTime, int nextState, float nextClipTime,
                       float nextWeight);
    void WritePose();

private:
    struct Pose {
        std::vector<Quaternion> rotations;
        std::vector<Vector3> positions;
    };
    struct StateTracks {
        const class AnimationClip* clip = nullptr;
        std::vector<int> boneOfTrack;
    };
    void Sample(const StateTracks& state, float clipTime, Pose& out) const;
    static void CopyPose(const Pose& from, Pose& to);

    bool _bound = false;
    std::vector<Ref<Transform>> _bones;
    std::vector<unsigned char> _writesRotation;
    std::vector<unsigned char> _writesPosition;
    std::vector<int> _firstStateOfLayer;
    std::vector<StateTracks> _states;
    Pose _rest;
    Pose _pose;
    Pose _current;
    Pose _next;
};

}  // namespace platform
