/*
 * Registers a light's fields with the type registry and keeps the light added to the render module
 * from enable to disable, with _registered guarding against a repeated Add or Remove.
 */
#include "platform/render/Light.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/render/RenderModule.h"

namespace platform {

void Light::RegisterFields(TypeBuilder<Light>& t) {
    t.Field("_type", &Light::_type)
        .Field("_color", &Light::_color)
        .Field("_intensity", &Light::_intensity)
        .Field("_spotAngle", &Light::_spotAngle)
        .Field("_range", &Light::_range);
}

void Light::OnEnable() {
    if (_registered)
        return;
    if (RenderModule* m = RenderModule::Of(*this)) {
        m->Add(*this);
        _registered = true;
    }
}

void Light::OnDisable() {
    if (!_registered)
        return;
    if (RenderModule* m = RenderModule::Of(*this))
        m->Remove(*this);
    // Cleared even when no module is found, so the next OnEnable can register again.
    _registered = false;
}

}  // namespace platform
