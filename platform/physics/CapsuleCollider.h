#pragma once

#include "platform/physics/Collider.h"

namespace platform {

// A cylinder with hemispherical caps along one local axis. `height` is end to end, caps
// included; below 2·radius the capsule is a sphere.
class CapsuleCollider : public Collider {
public:
    Vector3 center() const { return _center; }
    void center(Vector3 value);
    float radius() const { return _radius; }
    void radius(float value);
    float height() const { return _height; }
    void height(float value);
    // 0 = x, 1 = y, 2 = z.
    int direction() const { return _direction; }
    void direction(int value);

    void GetPrimitives(std::vector<ShapePrimitive>& out) const override;
    static void RegisterFields(TypeBuilder<CapsuleCollider>& t);

private:
    Vector3 _center;
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace platform
