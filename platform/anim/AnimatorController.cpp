/*
 * Checks a controller's layers and states and fills in the values derived from them. A loaded
 * controller goes through CheckLoaded, which tests each layer and hands its states to CheckState.
 * One built in code starts with AddLayer, and AddState runs the same CheckState on the state it
 * has just appended. A state that passes gets its two name hashes and its final loop flag.
 * FindState searches by those hashes, so a state must have passed the check before it can be found
 * by name.
 */
#include "platform/anim/AnimatorController.h"

#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorInfo.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"

namespace platform {

// loop is a property, so its setter runs only when the file has that key; without it loopMode
// stays FromClip and the clip decides.
void AnimatorState::RegisterFields(TypeBuilder<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("speed", &AnimatorState::speed)
        .Property("loop", &AnimatorState::loopOverride, &AnimatorState::loopOverride);
}

void AnimatorLayer::RegisterFields(TypeBuilder<AnimatorLayer>& t) {
    t.Field("name", &AnimatorLayer::name).Field("states", &AnimatorLayer::states);
}

void AnimatorController::RegisterFields(TypeBuilder<AnimatorController>& t) {
    t.Field("layers", &AnimatorController::_layers).Validate(&AnimatorController::CheckLoaded);
}

// Takes either hash and returns the first match in state order, as an index within the layer and
// not across layers.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= layerCount())
        return -1;
    const auto& states = _layers[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].fullPathHash == hash || states[i].shortNameHash == hash)
            return static_cast<int>(i);
    return -1;
}

bool AnimatorController::CheckState(std::size_t l, std::size_t s, std::string& field, std::string& why) {
    AnimatorLayer& layer = _layers[l];
    AnimatorState& state = layer.states[s];
    auto fail = [&](const char* member, std::string reason) {
        field = "layers[" + std::to_string(l) + "].states[" + std::to_string(s) + "]." + member;
        why = std::move(reason);
        return false;
    };
    if (state.name.empty())
        return fail("name", "a state needs a name");
    // Comparing with earlier states is enough: CheckLoaded calls this for s = 0, 1, 2 and so on,
    // so each pair meets once, and AddState checks the last state against all before it.
    for (std::size_t other = 0; other < s; ++other)
        if (layer.states[other].name == state.name)
            return fail("name", "a second state named '" + state.name + "' on layer '" + layer.name + "'");
    if (!state.clip)
        return fail("clip", "state '" + state.name + "' names no clip");
    // Written as a negation so that a NaN length is refused along with zero and negative ones.
    if (!(state.clip->length() > 0))
        return fail("clip", "the clip of state '" + state.name + "' has no length");
    if (!std::isfinite(state.speed))
        return fail("speed", "the speed of state '" + state.name + "' must be a finite number");
    // Reached only after the checks above, so a refused state keeps its old derived values. State
    // Idle on layer Base Layer gets the hashes of "Base Layer.Idle" and "Idle".
    state.fullPathHash = HashAnimatorName(layer.name + "." + state.name);
    state.shortNameHash = HashAnimatorName(state.name);
    state.loop =
        state.loopMode == StateLoop::FromClip ? state.clip->isLooping() : state.loopMode == StateLoop::Loop;
    return true;
}

bool AnimatorController::CheckLoaded(std::string& field, std::string& why) {
    auto fail = [&](std::string at, std::string reason) {
        field = std::move(at);
        why = std::move(reason);
        return false;
    };
    if (_layers.empty())
        return fail("layers", "a controller needs at least one layer");
    for (std::size_t l = 0; l < _layers.size(); ++l) {
        AnimatorLayer& layer = _layers[l];
        std::string layerField = "layers[" + std::to_string(l) + "]";
        if (layer.name.empty())
            return fail(layerField + ".name", "a layer needs a name");
        for (std::size_t other = 0; other < l; ++other)
            if (_layers[other].name == layer.name)
                return fail(layerField + ".name", "a second layer named '" + layer.name + "'");
        if (layer.states.empty())
            return fail(layerField + ".states", "layer '" + layer.name + "' has no states");
        for (std::size_t s = 0; s < layer.states.size(); ++s)
            if (!CheckState(l, s, field, why))
                return false;
    }
    return true;
}

int AnimatorController::AddLayer(std::string name) {
    AnimatorLayer layer;
    layer.name = std::move(name);
    _layers.push_back(std::move(layer));
    return layerCount() - 1;
}

bool AnimatorController::AddState(int layer, std::string name, Ref<AnimationClip> clip, float speed,
                                  StateLoop loop) {
    if (layer < 0 || layer >= layerCount()) {
        Log::Error(Str("[Animator] AddState '", name, "' failed: no layer ", layer));
        return false;
    }
    AnimatorState state;
    state.name = std::move(name);
    state.clip = std::move(clip);
    state.speed = speed;
    state.loopMode = loop;
    auto& states = _layers[static_cast<std::size_t>(layer)].states;
    // CheckState works on a state in place, by index, so the new one is appended first and taken
    // off again if it fails; the layer is then as it was.
    states.push_back(std::move(state));
    std::string field;
    std::string why;
    if (!CheckState(static_cast<std::size_t>(layer), states.size() - 1, field, why)) {
        Log::Error(
            Str("[Animator] AddState on controller '", this->name(), "' failed: field '", field, "': ", why));
        states.pop_back();
        return false;
    }
    return true;
}

}  // namespace platform
