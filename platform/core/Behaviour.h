#pragma once
// A component with per-frame hooks, routines and delayed invocation.

#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"

namespace platform {

struct Collision;
class Collider;
class Routine;
class RoutineHandle;

class Behaviour : public Component {
public:
    Behaviour() { _isBehaviour = true; }
    ~Behaviour() override;

    virtual void Start() {}
    // Like the contact hooks below, the base versions of these three note that the behaviour
    // leaves them as they are, and the frame loop stops calling them for it.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    // Contact messages. These base versions do nothing but note that this behaviour does not
    // take the message, and the physics step then stops building and sending it: an override
    // never calls them (there is nothing in them to keep).
    virtual void OnCollisionEnter(const Collision& collision);
    virtual void OnCollisionStay(const Collision& collision);
    virtual void OnCollisionExit(const Collision& collision);
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerStay(Collider& other);
    virtual void OnTriggerExit(Collider& other);
    virtual void OnDrawGizmos() {}

    // Runs the routine's first step at once. Refused (empty handle, error logged) when the
    // scene object is inactive or the behaviour is not in a live scene. These three live with
    // the scheduler (platform/routines), so core does not depend on routines.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls `fn` after `seconds` of scaled time, in the routine phase of the frame loop.
    void Invoke(std::function<void()> fn, float seconds);
    // Calls the method registered under `methodName` (see RegisterInvokable).
    void Invoke(const std::string& methodName, float seconds);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;

    bool hasStarted() const { return _started; }

    enum class ContactMessage : unsigned char {
        CollisionEnter,
        CollisionStay,
        CollisionExit,
        TriggerEnter,
        TriggerStay,
        TriggerExit
    };
    // False once the base version of the message's hook has run for this behaviour (it is not
    // overridden). A behaviour's type never changes, so neither does the answer once learned.
    bool TakesMessage(ContactMessage message) const {
        return (_ignored & (1u << static_cast<unsigned>(message))) == 0;
    }

protected:
    void RegisterInvokable(const std::string& methodName, std::function<void()> fn);

private:
    friend class Lifecycle;
    friend class Scene;
    friend class Engine;
    enum FrameHook : unsigned char { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
    bool RunsHook(FrameHook hook) const { return (_idleHooks & hook) == 0; }

    void Ignore(ContactMessage message) {
        _ignored |= static_cast<unsigned char>(1u << static_cast<unsigned>(message));
    }

    bool _started = false;
    unsigned char _ignored = 0;    // bit per ContactMessage: the base hook ran
    unsigned char _idleHooks = 0;  // FrameHook bits: the base hook ran
    int _sceneSlot = -1;
    std::unordered_map<std::string, std::function<void()>> _invokables;
};

// The component as a behaviour, or null.
inline Behaviour* AsBehaviour(Component* component) {
    return component && component->isBehaviour() ? static_cast<Behaviour*>(component) : nullptr;
}

}  // namespace platform
