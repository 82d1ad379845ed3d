#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// Scaled by the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void center(Vector3 value);
    float radius() const { return _radius; }
    void radius(float value);

    void GetPrimitives(std::vector<ShapePrimitive>& out) const override;
    static void RegisterFields(TypeBuilder<SphereCollider>& t);

private:
    Vector3 _center;
    float _radius = 0.5f;
};

}  // namespace platform
