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
    Behaviour() = default;
    ~Behaviour() override;

    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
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

protected:
    void RegisterInvokable(const std::string& methodName, std::function<void()> fn);

private:
    friend class Lifecycle;
    friend class Scene;
    friend class Engine;
    bool _started = false;
    int _sceneSlot = -1;
    std::unordered_map<std::string, std::function<void()>> _invokables;
};

}  // namespace platform
