#pragma once
// The camera rig's root: its own transform is what the camera tracker moves; below it sit the
// shake root, which shakes move, and the main camera below that. Both are set in the scene.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace platform {
template <class T>
class TypeBuilder;
}

class CameraView final : public platform::Component {
public:
    platform::Ref<platform::Camera> main() const { return _main; }
    platform::Ref<platform::Transform> shakeRoot() const { return _shakeRoot; }

    static void RegisterFields(platform::TypeBuilder<CameraView>& t);

private:
    platform::Ref<platform::Camera> _main;
    platform::Ref<platform::Transform> _shakeRoot;
};
