#pragma once
// The state machine data of an animator: layers of named states, each playing one clip at a
// speed, looping or not. A data asset:
//   { "type": "AnimatorController", "fields": { "layers": [
//       { "name": "Base Layer", "states": [
//           { "name": "Idle", "clip": { "asset": "Anim/Idle" }, "speed": 1, "loop": true } ] } ] } }
// The first state of a layer is where the layer starts. "speed" defaults to 1; "loop", when
// left out, follows the clip. A state naming a clip that cannot be loaded, a layer or state
// without a name, or two states of one name on a layer is refused at load, field named.

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace platform {

template <class T>
class TypeBuilder;
class AnimationClip;

// Omitted, true or false: "loop" may defer to the clip.
enum class StateLoop { FromClip, Loop, Once };

struct AnimatorState {
    std::string name;
    Ref<AnimationClip> clip;
    float speed = 1.0f;
    StateLoop loopMode = StateLoop::FromClip;
    // Filled once the controller is complete (load or AddState).
    int fullPathHash = 0;
    int shortNameHash = 0;
    bool loop = false;
    // The file's "loop": true or false, overriding the clip's flag.
    bool loopOverride() const { return loopMode == StateLoop::Loop; }
    void loopOverride(bool value) { loopMode = value ? StateLoop::Loop : StateLoop::Once; }
    static void RegisterFields(TypeBuilder<AnimatorState>& t);
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    static void RegisterFields(TypeBuilder<AnimatorLayer>& t);
};

class AnimatorController final : public Object {
public:
    AnimatorController() = default;

    const std::vector<AnimatorLayer>& layers() const { return _layers; }
    int layerCount() const { return static_cast<int>(_layers.size()); }
    // Index of the state on `layer` whose full-path or short-name hash is `hash`; -1 if none.
    int FindState(int layer, int hash) const;

    // For controllers made in code. AddState fails (logged) on an unknown layer, a duplicate
    // name or a missing clip.
    int AddLayer(std::string name);
    bool AddState(int layer, std::string name, Ref<AnimationClip> clip, float speed = 1.0f,
                  StateLoop loop = StateLoop::FromClip);

    // The file's whole-controller rules; fills the hashes and loop flags. On false names the
    // failing field and why.
    bool CheckLoaded(std::string& field, std::string& why);

    static void RegisterFields(TypeBuilder<AnimatorController>& t);

private:
    bool CheckState(std::size_t layer, std::size_t state, std::string& field, std::string& why);

    std::vector<AnimatorLayer> _layers;
};

}  // namespace platform
