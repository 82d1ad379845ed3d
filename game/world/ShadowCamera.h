#pragma once
// The camera that renders the character's shadow into one 512 x 512 render texture for the whole
// game, and takes still copies of it (the hit imprints) when a wall is touched.

#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class ShadowCamera final : public platform::Behaviour {
public:
    // Creates the shadow texture and makes it the camera's target. Once, at start-up.
    void Initialize();
    // A new 512 x 512 texture holding the shadow as last rendered; the caller owns it.
    platform::Ref<platform::Texture2D> Copy();
    // Destroys the shadow texture if it still exists.
    void Dispose();

    platform::Ref<platform::RenderTexture> shadowTexture() const { return _shadowTexture; }

    static void RegisterFields(platform::TypeBuilder<ShadowCamera>& t);

private:
    void shadowTexture(platform::Ref<platform::RenderTexture> value) { _shadowTexture = std::move(value); }

    platform::Ref<platform::Camera> _camera;
    static constexpr int _size = 512;
    platform::Ref<platform::RenderTexture> _shadowTexture;
};
