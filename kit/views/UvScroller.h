#pragma once
// Scrolls a material's main texture offset at a constant speed every frame; disabling it puts
// the offset back at (0, 0) while remembering where the scroll had got to.

#include "platform/core/Behaviour.h"
#include "platform/core/MathTypes.h"
#include "platform/render/Material.h"

namespace platform {
template <class T>
class TypeBuilder;
}

namespace Corvix::Scripts::Views {

class UvScroller final : public platform::Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnDisable() override;

    static void RegisterFields(platform::TypeBuilder<UvScroller>& t);

private:
    platform::Ref<platform::Material> _material;
    float _speedX = 0;
    float _speedY = 0;
    platform::Vector2 _offset;
};

}  // namespace Corvix::Scripts::Views
