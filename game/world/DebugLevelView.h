#pragma once
// A hook for the editor's gizmo pass: the presenter hands it a drawing callback.

#include <functional>

#include "platform/core/Behaviour.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class DebugLevelView final : public platform::Behaviour {
public:
    const std::function<void()>& onDrawGizmos() const { return _onDrawGizmos; }
    void onDrawGizmos(std::function<void()> callback) { _onDrawGizmos = std::move(callback); }

    void OnDrawGizmos() override;

    static void RegisterFields(platform::TypeBuilder<DebugLevelView>& t);

private:
    bool _enabledDebug = true;
    std::function<void()> _onDrawGizmos;
};
