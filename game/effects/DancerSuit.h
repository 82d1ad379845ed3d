#pragma once
// Re-dresses a character instance when it wakes: every mesh renderer under this object that
// wears `_from` wears `_to` instead. The dancers are the player's own character in other colours.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class DancerSuit final : public platform::Behaviour {
public:
    void Awake() override;

    static void RegisterFields(platform::TypeBuilder<DancerSuit>& t);

private:
    platform::Ref<platform::Material> _from;
    platform::Ref<platform::Material> _to;
};
