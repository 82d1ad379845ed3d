#pragma once
// A disc of `radius` around the offset, in the object's units (non-uniform scale makes it an
// ellipse).

#include "platform/physics/Collider2D.h"

namespace platform {

class CircleCollider2D final : public Collider2D {
public:
    float radius() const { return _radius; }
    void radius(float value) { _radius = value; }

    static void RegisterFields(TypeBuilder<CircleCollider2D>& t);

protected:
    bool ContainsLocal(Vector2 local) const override;

private:
    float _radius = 0.5f;
};

}  // namespace platform
