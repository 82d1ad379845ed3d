#pragma once

#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void center(Vector3 value);
    // Full edge lengths in local space (before the object's scale).
    Vector3 size() const { return _size; }
    void size(Vector3 value);

    void GetPrimitives(std::vector<ShapePrimitive>& out) const override;
    static void RegisterFields(TypeBuilder<BoxCollider>& t);

private:
    Vector3 _center;
    Vector3 _size = Vector3::one();
};

}  // namespace platform
