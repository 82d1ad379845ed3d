#pragma once
// Plays an AnimatorController on the rigid skeleton under its scene object: per layer one
// current state and, during a cross-fade, one next state blended in linearly over a fixed time.
// While enabled in a live scene it is updated once per frame in the animation phase (after the
// routines, before LateUpdate) with the frame's scaled deltaTime.
//
// Requests (Play, CrossFadeInFixedTime) take effect at the next update: the frame's or an
// explicit Update(0), which applies them at once without advancing time. State and clip info
// describe the layer as of the last update. Tracks are bound to bones at the first update after
// a controller is set; a missing bone logs one error naming the clip and the path, and the
// animator stays inert (poses nothing, reports nothing) until it gets a controller again.

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorInfo.h"
#include "platform/anim/SkeletonBinding.h"
#include "platform/core/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class AnimatorController;
class AnimationModule;

class Animator final : public Component {
public:
    // Play's default time: start the state from its beginning unless it is already the
    // layer's current state, which then goes on from where it is.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    Animator() = default;
    ~Animator() override;

    Ref<AnimatorController> runtimeAnimatorController() const { return _controller; }
    // Each layer restarts in its first state; bones are bound again at the next update.
    void runtimeAnimatorController(Ref<AnimatorController> controller);
    // When on, the clip's root track moves this object's transform (local space) by the
    // motion between two updates; when off, the root track is ignored.
    bool applyRootMotion() const { return _applyRootMotion; }
    void applyRootMotion(bool value) { _applyRootMotion = value; }

    int layerCount() const;
    // -1 when the controller has no such layer.
    int GetLayerIndex(const std::string& layerName) const;
    bool HasState(int layer, int stateHash) const;

    // `state` is "State" or "Layer.State"; `layer` -1 takes the first layer that has it.
    // `normalizedTime` is in passes of the clip (0 start, 1 end); NaN acts as KeepTime.
    // Cancels a cross-fade in progress on the layer. An unknown state or layer logs an error.
    void Play(const std::string& state, int layer = -1, float normalizedTime = KeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = KeepTime);
    // Blends from the current pose into `state` over `fixedTransitionDuration` seconds (0 or
    // less switches at once); the target starts `fixedTimeOffset` seconds into its clip. A
    // cross-fade into the state already being faded in is ignored; one that interrupts another
    // makes the state being faded in the current one first.
    void CrossFadeInFixedTime(const std::string& state, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);
    void CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f);

    // Applies pending requests, advances every layer by `deltaTime` scaled seconds (times each
    // state's speed) and poses the skeleton. Works on a disabled animator too (an explicit call).
    void Update(float deltaTime);

    // Empty (all zero) for an unknown layer, or for the next state outside a transition.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The clips under the layer's current / next state with their weights. The overloads that
    // take a list fill it (cleared first) and allocate nothing once it has room.
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;
    void GetCurrentAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& out) const;
    void GetNextAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& out) const;
    int GetCurrentAnimatorClipInfoCount(int layer) const;
    int GetNextAnimatorClipInfoCount(int layer) const;

    // True once the bones are bound; false before the first update and after a failed bind.
    bool isBound() const { return _binding.isBound(); }

    // See AnimatorInfo.h (32-bit FNV-1a).
    static int StringToHash(std::string_view name) { return HashAnimatorName(name); }

    void OnEnable() override;
    void OnDisable() override;
    static void RegisterFields(TypeBuilder<Animator>& t);

private:
    enum class RequestKind { None, Play, CrossFade };
    struct Request {
        RequestKind kind = RequestKind::None;
        int state = 0;
        float time = 0;      // normalised (Play) or seconds offset (cross-fade)
        float duration = 0;  // cross-fade seconds
    };
    struct LayerRun {
        int state = 0;
        float time = 0;  // seconds of clip played, unwrapped
        int next = -1;
        float nextTime = 0;
        float fadeSeconds = 0;
        float fadeElapsed = 0;
        Request pending;
    };

    void ResetLayers();
    bool EnsureBound();
    // Layer and state index for a request, logging what is missing; false when unusable.
    bool Resolve(int stateHash, int layer, const char* what, const std::string* name, int& outLayer,
                 int& outState) const;
    void Queue(int stateHash, const std::string* name, int layer, Request request, const char* what);
    void Apply(int layer, LayerRun& run, const Request& request);
    // Moves this transform by layer 0's root motion from the run's times to the new ones.
    void MoveRoot(const LayerRun& run, float time, float nextTime, float weight);
    bool HasLayer(int layer) const;
    float NextWeight(const LayerRun& run) const;
    const struct AnimatorState* StateAt(int layer, int state) const;
    AnimatorStateInfo InfoOf(int layer, int state, float time) const;
    float ClipTime(int layer, int state, float time) const;
    void Unregister();

    Ref<AnimatorController> _controller;
    bool _applyRootMotion = false;
    std::vector<LayerRun> _layers;
    SkeletonBinding _binding;
    bool _bindFailed = false;
    AnimationModule* _module = nullptr;
};

}  // namespace platform
