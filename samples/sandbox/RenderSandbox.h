#pragma once
// Drives the render sandbox scene: starts the shadow camera, puts its texture on the board, draws
// the debug lines and dots, and swings the figure's arms so the silhouette is visibly live.

#include "game/world/ShadowCamera.h"
#include "game/world/SilhouetteView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

class RenderSandbox final : public platform::Behaviour {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void RegisterFields(platform::TypeBuilder<RenderSandbox>& t);

private:
    platform::Ref<ShadowCamera> _shadowCamera;
    platform::Ref<SilhouetteView> _board;
    platform::Ref<platform::Transform> _leftArm;
    platform::Ref<platform::Transform> _rightArm;
    platform::Ref<platform::Transform> _debugRoot;
    float _swingDegrees = 50;
};
