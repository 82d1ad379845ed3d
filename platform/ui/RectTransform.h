#pragma once
// The transform of a UI element. An object gets one instead of a plain Transform when it is
// created (Scene::CreateObjectWith<RectTransform>); the canvas layout (anchors, pivot, size)
// builds on it.

#include <memory>

#include "platform/core/Transform.h"

namespace platform {

class RectTransform : public Transform {
public:
    RectTransform() = default;
    std::unique_ptr<Transform> NewOfSameKind() const override { return std::make_unique<RectTransform>(); }
};

}  // namespace platform
