#pragma once
// Turns the trigger contacts of its scene object into latched flags and filtered callbacks. A new
// handler is in mode None and ignores every contact until a SetTarget call. Lists given to
// SetTarget are shared, not copied: later changes by the caller are seen by the filter.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/views/ComponentType.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace Corvix::Scripts::Views {

class TriggerHandler : public platform::Behaviour {
public:
    enum class CheckType : int { None = 0, Type = 1, Tag = 2, Any = 3, Types = 4 };

    bool enter() const { return _enter; }
    bool exit() const { return _exit; }
    bool stay() const { return _stay; }
    // The other collider of the latest notification, accepted or not.
    platform::Ref<platform::Collider> triggeredCollider() const { return _triggeredCollider; }

    std::function<void(platform::Collider&)> onEnter;
    std::function<void(platform::Collider&)> onExit;
    std::function<void(platform::Collider&)> onStay;
    // The component the filter found; empty in modes Tag and Any.
    std::function<void(platform::Ref<platform::Component>)> onEnterType;
    std::function<void(platform::Ref<platform::Component>)> onExitType;
    std::function<void(platform::Ref<platform::Component>)> onStayType;

    template <class T>
    void SetTarget() {
        _checkType = CheckType::Type;
        _type = ComponentType::Of<T>();
    }
    void SetTarget(std::shared_ptr<std::vector<ComponentType>> types);
    void SetTarget(const std::string& tagName);
    void SetTarget(const char* tagName) { SetTarget(std::string(tagName)); }
    void SetTarget(std::shared_ptr<std::vector<std::string>> tagNames);
    void SetTarget();
    void ResetTriggerState();

    CheckType checkType() const { return _checkType; }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

private:
    enum class Phase { Enter, Stay, Exit };
    void Notify(Phase phase, platform::Collider& other);
    bool Check(platform::Collider& other, platform::Ref<platform::Component>& found) const;

    bool _enter = false;
    bool _exit = false;
    bool _stay = false;
    platform::Ref<platform::Collider> _triggeredCollider;
    CheckType _checkType = CheckType::None;
    std::optional<ComponentType> _type;
    std::shared_ptr<std::vector<std::string>> _tags;
    std::shared_ptr<std::vector<ComponentType>> _types;
};

}  // namespace Corvix::Scripts::Views
