#pragma once
// Light-shaft test rig: a camera at a spot light renders depth into a 512 x 512 depth texture,
// a debug image shows it, and every frame the light's direction, cone and position and the depth
// texture go to the light-shaft material. Init and Dispose are also callable by name
// (Invoke("Init", 0)), the engine's stand-in for the editor's context-menu commands.
//
// The debug image is any renderer whose own material shows the texture as its main texture; the
// canvas raw image replaces it once the UI layer provides one.

#include "platform/core/Behaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class TestScene final : public platform::Behaviour {
public:
    static const int LightDir;
    static const int LightPos;
    static const int LightDepthTex;

    TestScene();

    void Init();
    void Dispose();

    void Update() override;
    void OnDestroy() override;

    platform::Ref<platform::RenderTexture> depthTexture() const { return _depthTexture; }

    static void RegisterFields(platform::TypeBuilder<TestScene>& t);

private:
    platform::Ref<platform::Light> _spotLight;
    platform::Ref<platform::Camera> _lightCamera;
    platform::Ref<platform::Renderer> _debugImage;
    bool _enableUpdateMaterial = false;
    platform::Ref<platform::Material> _godRayMaterial;
    platform::Ref<platform::RenderTexture> _depthTexture;
    static constexpr int _textureSize = 512;
};
