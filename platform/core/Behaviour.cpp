/*
 * Passes delayed calls on to the current Engine and records which hooks a behaviour leaves at
 * their base version. A base frame hook sets a bit that Engine tests through RunsHook before
 * calling it again; the contact hooks do the same for TakesMessage. With no current engine,
 * cancelling does nothing and IsInvoking returns false.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace platform {

Behaviour::~Behaviour() {
    if (Engine* e = Engine::current()) {
        e->StopBehaviourWork(*this);
        e->CancelInvokes(*this);
    }
}

// An override that called this base version would set the bit too and get no further FixedUpdate
// calls.
void Behaviour::FixedUpdate() {
    _idleHooks |= kFixedUpdate;
}
void Behaviour::Update() {
    _idleHooks |= kUpdate;
}
void Behaviour::LateUpdate() {
    _idleHooks |= kLateUpdate;
}

void Behaviour::OnCollisionEnter(const Collision&) {
    Ignore(ContactMessage::CollisionEnter);
}
void Behaviour::OnCollisionStay(const Collision&) {
    Ignore(ContactMessage::CollisionStay);
}
void Behaviour::OnCollisionExit(const Collision&) {
    Ignore(ContactMessage::CollisionExit);
}
void Behaviour::OnTriggerEnter(Collider&) {
    // TriggerEnter has the value 3, so this sets bit 8 in _ignored.
    Ignore(ContactMessage::TriggerEnter);
}
void Behaviour::OnTriggerStay(Collider&) {
    Ignore(ContactMessage::TriggerStay);
}
void Behaviour::OnTriggerExit(Collider&) {
    Ignore(ContactMessage::TriggerExit);
}

void Behaviour::Invoke(std::function<void()> fn, float seconds) {
    Engine* e = Engine::current();
    if (!e) {
        Log::Error("[Core] Invoke: no running engine");
        return;
    }
    // Queued without a method name; CancelInvoke() clears it along with the behaviour's other
    // invokes.
    e->AddInvoke(*this, std::string(), std::move(fn), seconds);
}

void Behaviour::Invoke(const std::string& methodName, float seconds) {
    auto it = _invokables.find(methodName);
    if (it == _invokables.end()) {
        Log::Error(
            Str("[Core] Invoke: '", sceneObject().name(), "' has no method '", methodName, "' to invoke"));
        return;
    }
    // The function is copied into the queue, so registering the name again later does not change a
    // call already pending.
    if (Engine* e = Engine::current())
        e->AddInvoke(*this, methodName, it->second, seconds);
}

void Behaviour::CancelInvoke() {
    if (Engine* e = Engine::current())
        e->CancelInvokes(*this);
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    if (Engine* e = Engine::current())
        e->CancelInvokes(*this, &methodName);
}

bool Behaviour::IsInvoking() const {
    // An invoke whose callback is running no longer counts, as its entry has already left the
    // queue.
    Engine* e = Engine::current();
    return e && e->IsInvoking(*this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& methodName) const {
    Engine* e = Engine::current();
    return e && e->IsInvoking(*this, &methodName);
}

void Behaviour::RegisterInvokable(const std::string& methodName, std::function<void()> fn) {
    _invokables[methodName] = std::move(fn);
}

}  // namespace platform
