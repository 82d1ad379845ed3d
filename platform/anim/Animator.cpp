/*
 * Runs the layers of an animator controller and poses a skeleton from them. Play and cross-fade
 * calls are resolved to a layer and state and left in that layer's single pending slot; Update
 * picks them up, advances the clip times, moves the object by root motion and hands each layer to
 * the skeleton binding. State times are kept unwrapped in seconds and folded into the clip only
 * when a pose is evaluated, so root motion can tell how many passes went by. The info getters read
 * the same layer records without changing them.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationModule.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

// The animator is a plain component, not a Behaviour: its explicit Update(deltaTime) would hide
// the per-frame hook, and the animation phase (through AnimationModule) is what drives it.
// Rejected: evaluating at request time (Play posing at once) — requests made several times a
// frame (the dancers re-ask every pass) would each sample the skeleton, and the toolkit's waits
// rely on Update(0) being the moment a request becomes the current state.

namespace platform {

namespace {
// A total of zero or less counts as finished, which also avoids dividing by zero. Overshoot is cut
// to 1.
float ClampedFraction(float elapsed, float total) {
    return total > 0 ? std::clamp(elapsed / total, 0.0f, 1.0f) : 1.0f;
}

struct RootMotion {
    Vector3 position;
    Quaternion rotation;
};

// Adds the root's motion from a to b, both within one pass of the clip. Multiplying by the inverse
// of qa expresses the move and the turn relative to the root's heading at a, so pieces can be
// chained whatever heading the clip has there. A missing key list gives no turn or no move.
void AddRootPiece(const KeyTracks& root, float a, float b, RootMotion& m) {
    Quaternion qa = root.rotations.empty() ? Quaternion() : SampleKeys(root.rotations, a);
    Quaternion qb = root.rotations.empty() ? Quaternion() : SampleKeys(root.rotations, b);
    Vector3 move =
        root.positions.empty() ? Vector3() : SampleKeys(root.positions, b) - SampleKeys(root.positions, a);
    // The position goes first: the move is relative to the heading at the start of the piece,
    // before its own turn is added.
    m.position += m.rotation * (Quaternion::Inverse(qa) * move);
    m.rotation = (m.rotation * (Quaternion::Inverse(qa) * qb)).normalized();
}

// Root motion between two unwrapped state times a → b (b < a when playing backwards), in the
// root's frame at a. A looping clip is cut at each pass boundary so that the jump from its end
// back to its start adds no motion; a clip without a root track gives none.
RootMotion RootMotionOver(const AnimationClip* clip, bool loop, float a, float b) {
    RootMotion m;
    if (!clip || !clip->hasRootMotion())
        return m;
    float length = clip->length();
    if (!loop) {
        // Time outside the clip adds nothing. With length 2, a step from 1.5 to 2.5 counts as 1.5
        // to 2, and later steps give no motion.
        AddRootPiece(clip->root(), std::clamp(a, 0.0f, length), std::clamp(b, 0.0f, length), m);
        return m;
    }
    float x = a;
    // With length 2, a step from 1.5 to 4.5 becomes 1.5 to 2, 2 to 4 and 4 to 4.5. The guard
    // limits one call to 64 pieces, so a huge step over a short clip cannot stall the frame.
    for (int guard = 0; guard < 64 && x != b; ++guard) {
        float y = b > x ? std::min((std::floor(x / length) + 1) * length, b)
                        : std::max((std::ceil(x / length) - 1) * length, b);
        // The base is the start of the pass that holds the lower end, so a boundary at the upper
        // end reads as the clip's end: the piece 1.5 to 2 has base 0 and samples up to 2, not back
        // at 0.
        float base = std::floor(std::min(x, y) / length) * length;
        AddRootPiece(clip->root(), x - base, y - base, m);
        x = y;
    }
    return m;
}
}  // namespace

// The module holds a plain pointer to this animator, which must be gone before the object is.
Animator::~Animator() {
    Unregister();
}

void Animator::RegisterFields(TypeBuilder<Animator>& t) {
    // Registered through its getter and setter, since a new controller must also reset the binding
    // and the layers.
    t.Property("_controller", &Animator::runtimeAnimatorController, &Animator::runtimeAnimatorController)
        .Field("_applyRootMotion", &Animator::_applyRootMotion);
}

void Animator::OnEnable() {
    if (_module)
        return;
    // Without a module _module stays null and no frame drives this animator; explicit Update calls
    // still work.
    if (Scene* scene = sceneObject().scene())
        _module = AnimationModule::Of(*scene);
    if (_module)
        _module->Add(*this);
}

void Animator::OnDisable() {
    Unregister();
}

// Clearing _module makes a second call harmless, as when the destructor follows OnDisable, and
// lets OnEnable join again.
void Animator::Unregister() {
    if (_module)
        _module->Remove(*this);
    _module = nullptr;
}

// Setting the same controller again restarts everything too, and drops requests that are still
// pending. Clearing _bindFailed is what gives a failed animator another try.
void Animator::runtimeAnimatorController(Ref<AnimatorController> controller) {
    _controller = std::move(controller);
    _binding.Clear();
    _bindFailed = false;
    ResetLayers();
}

void Animator::ResetLayers() {
    // Cleared first so that resize builds every record anew: state 0 at time 0, no fade, nothing
    // pending.
    _layers.clear();
    if (_controller)
        _layers.resize(static_cast<std::size_t>(_controller->layerCount()));
}

bool Animator::EnsureBound() {
    if (!_controller) {
        // The controller asset went away (store unloaded): its clips did too.
        if (_binding.isBound() || !_layers.empty()) {
            _binding.Clear();
            _layers.clear();
        }
        return false;
    }
    if (_binding.isBound())
        return true;
    // A failed bind is remembered, otherwise each frame would search the bones and log the same
    // error again.
    if (_bindFailed)
        return false;
    std::string error;
    if (!_binding.Bind(transform(), *_controller, error)) {
        Log::Error("[Animator] '" + sceneObject().name() + "' binding failed: " + error);
        _bindFailed = true;
        return false;
    }
    return true;
}

int Animator::layerCount() const {
    return _controller ? _controller->layerCount() : 0;
}

int Animator::GetLayerIndex(const std::string& layerName) const {
    if (!_controller)
        return -1;
    const auto& layers = _controller->layers();
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == layerName)
            return static_cast<int>(i);
    return -1;
}

bool Animator::HasState(int layer, int stateHash) const {
    return _controller && _controller->FindState(layer, stateHash) >= 0;
}

// Checks no bounds. Indices must come from Resolve or from a layer's record, and as a record
// starts at state 0, each layer needs at least one state.
const AnimatorState* Animator::StateAt(int layer, int state) const {
    return &_controller->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
}

// The name serves only the log text; the search goes by hash. Layer -1 scans upwards from layer 0
// and takes the first match, while lower numbers are refused. The outputs are written only on
// success.
bool Animator::Resolve(int stateHash, int layer, const char* what, const std::string* name, int& outLayer,
                       int& outState) const {
    auto label = [&] { return name ? "'" + *name + "'" : Str("hash ", stateHash); };
    if (!_controller) {
        Log::Error(
            Str("[Animator] '", sceneObject().name(), "' ", what, " ", label(), " failed: no controller"));
        return false;
    }
    if (layer >= layerCount() || layer < -1) {
        Log::Error(Str("[Animator] '", sceneObject().name(), "' ", what, " ", label(), " failed: no layer ",
                       layer, " (the controller has ", layerCount(), ")"));
        return false;
    }
    int first = layer < 0 ? 0 : layer;
    int last = layer < 0 ? layerCount() - 1 : layer;
    for (int l = first; l <= last; ++l) {
        int s = _controller->FindState(l, stateHash);
        if (s >= 0) {
            outLayer = l;
            outState = s;
            return true;
        }
    }
    Log::Error(Str("[Animator] '", sceneObject().name(), "' ", what, " ", label(), " failed: no such state ",
                   layer < 0 ? std::string("on any layer") : Str("on layer ", layer), " of controller '",
                   _controller->name(), "'"));
    return false;
}

// A layer has one pending slot, so the last valid request before an update wins. One that fails to
// resolve returns early and leaves an earlier request in place.
void Animator::Queue(int stateHash, const std::string* name, int layer, Request request, const char* what) {
    int l = 0, s = 0;
    if (!Resolve(stateHash, layer, what, name, l, s))
        return;
    // EnsureBound empties the layers when the controller goes away, so the count may not match
    // here; indexing without this reset could run past the end.
    if (_layers.size() != static_cast<std::size_t>(layerCount()))
        ResetLayers();
    // Callers pass 0 as the state; the real index is known only after Resolve.
    request.state = s;
    _layers[static_cast<std::size_t>(l)].pending = request;
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    Queue(StringToHash(state), &state, layer, Request{RequestKind::Play, 0, normalizedTime, 0}, "Play");
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    Queue(stateHash, nullptr, layer, Request{RequestKind::Play, 0, normalizedTime, 0}, "Play");
}

void Animator::CrossFadeInFixedTime(const std::string& state, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    Queue(StringToHash(state), &state, layer,
          Request{RequestKind::CrossFade, 0, fixedTimeOffset, fixedTransitionDuration},
          "CrossFadeInFixedTime");
}

void Animator::CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer,
                                    float fixedTimeOffset) {
    Queue(stateHash, nullptr, layer,
          Request{RequestKind::CrossFade, 0, fixedTimeOffset, fixedTransitionDuration},
          "CrossFadeInFixedTime");
}

float Animator::ClipTime(int layer, int state, float time) const {
    const AnimatorState* st = StateAt(layer, state);
    float length = st->clip ? st->clip->length() : 0.0f;
    if (!(length > 0))
        return 0.0f;
    if (!st->loop)
        return std::clamp(time, 0.0f, length);
    float wrapped = std::fmod(time, length);
    return wrapped < 0 ? wrapped + length : wrapped;
}

void Animator::Apply(int layer, LayerRun& run, const Request& request) {
    const AnimatorState* target = StateAt(layer, request.state);
    float length = target->clip ? target->clip->length() : 0.0f;
    if (request.kind == RequestKind::Play) {
        // A finite time is in passes: 0.5 of a 2 second clip is 1 second. KeepTime and NaN land in
        // the branches below, where a state being faded in keeps the time it has reached, the
        // current state goes on untouched and any other starts at 0.
        if (std::isfinite(request.time)) {
            run.time = request.time * length;
        } else if (request.state == run.next) {
            run.time = run.nextTime;
        } else if (request.state != run.state) {
            run.time = 0;
        }
        run.state = request.state;
        run.next = -1;
        return;
    }
    // Also catches a NaN duration. Unlike Play's time, request.time is already in seconds here.
    if (!(request.duration > 0)) {
        run.state = request.state;
        run.time = request.time;
        run.next = -1;
        return;
    }
    // Code that asks for the same fade every frame would otherwise set fadeElapsed back to 0 each
    // time, and the fade would never end.
    if (request.state == run.next)
        return;
    // Only two states can blend, so the older one is dropped. If C interrupts a fade from A to B
    // at 40%, B becomes current at full weight and C starts from 0.
    if (run.next >= 0) {
        run.state = run.next;
        run.time = run.nextTime;
    }
    run.next = request.state;
    run.nextTime = request.time;
    run.fadeSeconds = request.duration;
    run.fadeElapsed = 0;
}

void Animator::Update(float deltaTime) {
    if (!EnsureBound())
        return;
    // Negative and NaN steps become 0; playing backwards is done with a negative state speed.
    float dt = deltaTime > 0 ? deltaTime : 0.0f;
    _binding.ResetPose();
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        int l = static_cast<int>(i);
        LayerRun& run = _layers[i];
        // The slot is emptied before the request is applied, so each request acts once. The times
        // below then advance in the same update, which is why Update(0) shows the new state
        // exactly at its start.
        if (run.pending.kind != RequestKind::None) {
            Request request = run.pending;
            run.pending.kind = RequestKind::None;
            Apply(l, run, request);
        }
        const AnimatorState* current = StateAt(l, run.state);
        // New times stay in locals for now, because MoveRoot needs the old ones still in run to
        // measure the step.
        float time = run.time + dt * current->speed;
        float nextTime = run.nextTime;
        float weight = 0;
        if (run.next >= 0) {
            nextTime += dt * StateAt(l, run.next)->speed;
            // The fade runs on dt alone; state speeds do not stretch or shorten it.
            run.fadeElapsed += dt;
            weight = ClampedFraction(run.fadeElapsed, run.fadeSeconds);
        }
        // Only layer 0 moves the object, and this must come before run.time and run.nextTime are
        // overwritten.
        if (l == 0 && _applyRootMotion)
            MoveRoot(run, time, nextTime, weight);
        run.time = time;
        run.nextTime = nextTime;
        // A finished fade is folded up before the pose is evaluated, so this update already shows
        // the new state alone. A 0.25 second fade with steps of 0.1 has weights 0.4 and 0.8, then
        // 1 on the third update, where next becomes current.
        if (run.next >= 0 && weight >= 1.0f) {
            run.state = run.next;
            run.time = run.nextTime;
            run.next = -1;
        }
        if (run.next >= 0) {
            _binding.EvaluateLayer(l, run.state, ClipTime(l, run.state, run.time), run.next,
                                   ClipTime(l, run.next, run.nextTime), weight);
        } else {
            _binding.EvaluateLayer(l, run.state, ClipTime(l, run.state, run.time), -1, 0, 0);
        }
    }
    _binding.WritePose();
}

// During a fade the motion of both states is measured separately, each over its own times, and
// then blended with the same weight as the pose.
void Animator::MoveRoot(const LayerRun& run, float time, float nextTime, float weight) {
    const AnimatorState* current = StateAt(0, run.state);
    RootMotion m = RootMotionOver(current->clip.get(), current->loop, run.time, time);
    if (run.next >= 0) {
        const AnimatorState* next = StateAt(0, run.next);
        RootMotion n = RootMotionOver(next->clip.get(), next->loop, run.nextTime, nextTime);
        m.position = Vector3::Lerp(m.position, n.position, weight);
        m.rotation = Quaternion::Slerp(m.rotation, n.rotation, weight);
    }
    // With no motion the transform is left unwritten.
    if (m.position == Vector3() && m.rotation == Quaternion())
        return;
    Transform& self = transform();
    Quaternion facing = self.localRotation();
    // Uses the facing from before this step's turn, as the motion is relative to the heading at
    // its start. An object turned a quarter to the side therefore walks along its own heading, not
    // along the parent's axes.
    self.localPosition(self.localPosition() + facing * m.position);
    // Normalised so that rounding errors do not build up over many frames.
    self.localRotation((facing * m.rotation).normalized());
}

// The normalised time is not wrapped: 5 seconds into a 2 second clip gives 2.5, meaning two full
// passes and a half. It passes 1 for states that do not loop as well.
AnimatorStateInfo Animator::InfoOf(int layer, int state, float time) const {
    const AnimatorState* st = StateAt(layer, state);
    float length = st->clip ? st->clip->length() : 0.0f;
    return AnimatorStateInfo(st->fullPathHash, st->shortNameHash, length > 0 ? time / length : 0.0f, length,
                             st->speed, st->loop);
}

// Tests against the layer records, not the controller's count, because the getters index those
// records. They exist as soon as a controller is set, so before the first update the getters
// report the first state at time 0.
bool Animator::HasLayer(int layer) const {
    return !_bindFailed && _controller && layer >= 0 && layer < static_cast<int>(_layers.size());
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!HasLayer(layer))
        return {};
    const LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    return InfoOf(layer, run.state, run.time);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!HasLayer(layer))
        return {};
    const LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    return run.next >= 0 ? InfoOf(layer, run.next, run.nextTime) : AnimatorStateInfo();
}

bool Animator::IsInTransition(int layer) const {
    return HasLayer(layer) && _layers[static_cast<std::size_t>(layer)].next >= 0;
}

// Same formula as in Update, so the weights reported for the two states add up to 1: 0.1 seconds
// into a 0.25 second fade gives 0.4 here and 0.6 for the current state.
float Animator::NextWeight(const LayerRun& run) const {
    return run.next >= 0 ? ClampedFraction(run.fadeElapsed, run.fadeSeconds) : 0.0f;
}

void Animator::GetCurrentAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& out) const {
    // Cleared before the layer check, so an unknown layer leaves an empty list and not the entries
    // of an earlier call.
    out.clear();
    if (!HasLayer(layer))
        return;
    const LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    out.emplace_back(StateAt(layer, run.state)->clip, 1.0f - NextWeight(run));
}

void Animator::GetNextAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& out) const {
    out.clear();
    if (!HasLayer(layer))
        return;
    const LayerRun& run = _layers[static_cast<std::size_t>(layer)];
    if (run.next >= 0)
        out.emplace_back(StateAt(layer, run.next)->clip, NextWeight(run));
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    GetCurrentAnimatorClipInfo(layer, out);
    return out;
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) const {
    std::vector<AnimatorClipInfo> out;
    GetNextAnimatorClipInfo(layer, out);
    return out;
}

int Animator::GetCurrentAnimatorClipInfoCount(int layer) const {
    return HasLayer(layer) ? 1 : 0;
}

// Agrees with the list overloads, which add one entry for the next state only while a fade is
// running.
int Animator::GetNextAnimatorClipInfoCount(int layer) const {
    return IsInTransition(layer) ? 1 : 0;
}

}  // namespace platform
