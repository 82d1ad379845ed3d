#pragma once
// Several boxes as one collider, for walls with holes cut in them. Contacts with any of the
// boxes are contacts with this collider.

#include "platform/physics/Collider.h"

namespace platform {

struct BoxSetBox {
    Vector3 center;
    Vector3 size = Vector3::one();
    static void RegisterFields(TypeBuilder<BoxSetBox>& t);
};

class BoxSetCollider : public Collider {
public:
    const std::vector<BoxSetBox>& boxes() const { return _boxes; }
    void boxes(std::vector<BoxSetBox> value);
    void AddBox(Vector3 center, Vector3 size);

    void GetPrimitives(std::vector<ShapePrimitive>& out) const override;
    static void RegisterFields(TypeBuilder<BoxSetCollider>& t);

private:
    std::vector<BoxSetBox> _boxes;
};

}  // namespace platform
