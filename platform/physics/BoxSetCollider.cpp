/*
 * Holds a list of boxes and hands them out as separate primitives of one shape, marked dirty on
 * each change made through the setters.
 */
#include "platform/physics/BoxSetCollider.h"

#include "platform/assets/TypeRegistry.h"

namespace platform {

void BoxSetBox::RegisterFields(TypeBuilder<BoxSetBox>& t) {
    t.Field("center", &BoxSetBox::center).Field("size", &BoxSetBox::size);
}

void BoxSetCollider::boxes(std::vector<BoxSetBox> value) {
    _boxes = std::move(value);
    MarkShapeDirty();
}

void BoxSetCollider::AddBox(Vector3 center, Vector3 size) {
    _boxes.push_back(BoxSetBox{center, size});
    MarkShapeDirty();
}

// Appends to `out` without clearing it, one primitive per box in list order; an empty list adds
// nothing.
void BoxSetCollider::GetPrimitives(std::vector<ShapePrimitive>& out) const {
    for (const BoxSetBox& b : _boxes) {
        ShapePrimitive p;
        p.kind = ShapePrimitive::Kind::Box;
        p.center = b.center;
        p.halfExtents = b.size * 0.5f;
        out.push_back(p);
    }
}

void BoxSetCollider::RegisterFields(TypeBuilder<BoxSetCollider>& t) {
    t.Inherit<Collider>().Field("_boxes", &BoxSetCollider::_boxes);
}

}  // namespace platform
