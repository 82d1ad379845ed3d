#pragma once
// Turns the collision contacts of its scene object into latched flags and filtered callbacks.
// The filter is additive: accepted tags, accepted component types (tags are tried first), or
// everything after SetupForAll. A new handler accepts nothing. Lists given to Setup are shared,
// not copied: later changes by the caller are seen by the filter.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/views/ComponentType.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collision.h"

namespace Corvix::Scripts::Views {

class CollisionHandler : public platform::Behaviour {
public:
    bool enter() const { return _enter; }
    bool exit() const { return _exit; }
    bool stay() const { return _stay; }
    // The record of the latest notification, accepted or not; none after a reset.
    const std::optional<platform::Collision>& collision() const { return _collision; }

    std::function<void(const platform::Collision&)> onEnter;
    std::function<void(const platform::Collision&)> onExit;
    std::function<void(const platform::Collision&)> onStay;
    // The component the filter found; empty for a tag match or in the accept-all mode.
    std::function<void(platform::Ref<platform::Component>)> onEnterComponent;
    std::function<void(platform::Ref<platform::Component>)> onExitComponent;
    std::function<void(platform::Ref<platform::Component>)> onStayComponent;

    template <class T>
    void Setup() {
        _types = std::make_shared<std::vector<ComponentType>>(1, ComponentType::Of<T>());
    }
    void Setup(std::shared_ptr<std::vector<ComponentType>> types) { _types = std::move(types); }
    void Setup(const std::string& tagName) { _tags = std::make_shared<std::vector<std::string>>(1, tagName); }
    void Setup(const char* tagName) { Setup(std::string(tagName)); }
    void Setup(std::shared_ptr<std::vector<std::string>> tagNames) { _tags = std::move(tagNames); }
    void SetupForAll() { _all = true; }
    void ResetTriggerState();

    void OnCollisionEnter(const platform::Collision& collision) override;
    void OnCollisionStay(const platform::Collision& collision) override;
    void OnCollisionExit(const platform::Collision& collision) override;

private:
    enum class Phase { Enter, Stay, Exit };
    void Notify(Phase phase, const platform::Collision& collision);
    bool Check(const platform::Collision& collision, platform::Ref<platform::Component>& found) const;

    bool _enter = false;
    bool _exit = false;
    bool _stay = false;
    std::optional<platform::Collision> _collision;
    std::shared_ptr<std::vector<std::string>> _tags = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<std::vector<ComponentType>> _types = std::make_shared<std::vector<ComponentType>>();
    bool _all = false;
};

}  // namespace Corvix::Scripts::Views
