/*
 * Plays a controller's clips onto the transforms under one object. Bind gives each distinct bone
 * path a slot shared by the parallel bone, flag and pose arrays, and records for every track which
 * slot it drives. A frame then starts with ResetPose, lets EvaluateLayer sample into _pose layer
 * by layer, and ends with WritePose, the one step that changes the transforms. _current and _next
 * are scratch poses for a transition.
 */
#include "platform/anim/SkeletonBinding.h"

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"

// Bones no state of a layer animates keep what the lower layers gave them, because every layer
// starts from the pose so far; a bone that no clip names at all is never written, so game code
// and physics may move it freely. Rejected: per-layer weights and bone masks — nothing in the
// game blends partial layers, and the override rule keeps a frame to two samples per layer.

namespace platform {

namespace {
std::string ClipLabel(const AnimationClip& clip) {
    std::string path = Resources::PathOf(clip);
    return path.empty() ? clip.name() : path;
}
}  // namespace

void SkeletonBinding::Clear() {
    _bound = false;
    _bones.clear();
    _writesRotation.clear();
    _writesPosition.clear();
    _firstStateOfLayer.clear();
    _states.clear();
    for (Pose* p : {&_rest, &_pose, &_current, &_next}) {
        p->rotations.clear();
        p->positions.clear();
    }
}

bool SkeletonBinding::Bind(Transform& root, const AnimatorController& controller, std::string& error) {
    Clear();
    std::vector<std::string> paths;
    for (const AnimatorLayer& layer : controller.layers()) {
        // The states of all layers lie in one flat list. With layers of 3 and 2 states the starts
        // are 0 and 3, so state 1 of layer 1 is _states[4].
        _firstStateOfLayer.push_back(static_cast<int>(_states.size()));
        for (const AnimatorState& state : layer.states) {
            StateTracks bound;
            bound.clip = state.clip.get();
            if (bound.clip) {
                for (const BoneTrack& track : bound.clip->tracks()) {
                    int bone = -1;
                    // Tracks that name the same path share one slot, so clips of different states
                    // blend on the same bone; paths is indexed like _bones.
                    for (std::size_t i = 0; i < paths.size(); ++i)
                        if (paths[i] == track.bone)
                            bone = static_cast<int>(i);
                    if (bone < 0) {
                        Transform* t = root.Find(track.bone);
                        if (!t) {
                            error = "clip '" + ClipLabel(*bound.clip) + "' (state '" + layer.name + "." +
                                    state.name + "') animates bone '" + track.bone +
                                    "', which is not under '" + root.sceneObject().name() + "'";
                            Clear();
                            return false;
                        }
                        bone = static_cast<int>(paths.size());
                        paths.push_back(track.bone);
                        _bones.emplace_back(t);
                        _writesRotation.push_back(0);
                        _writesPosition.push_back(0);
                        // The rest pose is whatever the transform holds at bind time, and
                        // ResetPose goes back to it.
                        _rest.rotations.push_back(t->localRotation());
                        _rest.positions.push_back(t->localPosition());
                    }
                    if (!track.rotations.empty())
                        _writesRotation[static_cast<std::size_t>(bone)] = 1;
                    if (!track.positions.empty())
                        _writesPosition[static_cast<std::size_t>(bone)] = 1;
                    // One entry per track, with or without keys, because Sample uses the same
                    // index for tracks() and boneOfTrack.
                    bound.boneOfTrack.push_back(bone);
                }
            }
            // Pushed even without a clip, so that _states stays in step with the controller's
            // state indexes.
            _states.push_back(std::move(bound));
        }
    }
    CopyPose(_rest, _pose);
    CopyPose(_rest, _current);
    CopyPose(_rest, _next);
    _bound = true;
    return true;
}

void SkeletonBinding::CopyPose(const Pose& from, Pose& to) {
    // Same sizes after Bind: assignment copies in place without allocating.
    to.rotations = from.rotations;
    to.positions = from.positions;
}

void SkeletonBinding::ResetPose() {
    CopyPose(_rest, _pose);
}

void SkeletonBinding::Sample(const StateTracks& state, float clipTime, Pose& out) const {
    if (!state.clip)
        return;
    const std::vector<BoneTrack>& tracks = state.clip->tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        auto bone = static_cast<std::size_t>(state.boneOfTrack[i]);
        // A track without keys of one sort leaves that part of out as it was, which is how lower
        // layers show through.
        if (!tracks[i].rotations.empty())
            out.rotations[bone] = SampleKeys(tracks[i].rotations, clipTime);
        if (!tracks[i].positions.empty())
            out.positions[bone] = SampleKeys(tracks[i].positions, clipTime);
    }
}

void SkeletonBinding::EvaluateLayer(int layer, int state, float clipTime, int nextState, float nextClipTime,
                                    float nextWeight) {
    if (!_bound || layer < 0 || layer >= static_cast<int>(_firstStateOfLayer.size()))
        return;
    // state and nextState count from 0 within the layer and must be valid there, since they are
    // added to first as they are.
    int first = _firstStateOfLayer[static_cast<std::size_t>(layer)];
    if (nextState < 0) {
        Sample(_states[static_cast<std::size_t>(first + state)], clipTime, _pose);
        return;
    }
    // Both sides start from the pose so far, so a bone that just one state animates blends against
    // the lower layers. If they put it at x = 2 and the next state at x = 6, a nextWeight of 0.25
    // gives 3.
    CopyPose(_pose, _current);
    CopyPose(_pose, _next);
    Sample(_states[static_cast<std::size_t>(first + state)], clipTime, _current);
    Sample(_states[static_cast<std::size_t>(first + nextState)], nextClipTime, _next);
    for (std::size_t b = 0; b < _bones.size(); ++b) {
        _pose.rotations[b] = Quaternion::Slerp(_current.rotations[b], _next.rotations[b], nextWeight);
        _pose.positions[b] = Vector3::Lerp(_current.positions[b], _next.positions[b], nextWeight);
    }
}

void SkeletonBinding::WritePose() {
    for (std::size_t b = 0; b < _bones.size(); ++b) {
        Transform* bone = _bones[b].get();
        if (!bone)
            continue;
        // The flags cover all clips of the controller: a bone with rotation keys alone keeps the
        // position it has now, even if something else moved it.
        if (_writesRotation[b])
            bone->localRotation(_pose.rotations[b]);
        if (_writesPosition[b])
            bone->localPosition(_pose.positions[b]);
    }
}

}  // namespace platform
