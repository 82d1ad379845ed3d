#pragma once
// A rectangle of `size` centred on the offset, in the object's units.

#include "platform/physics/Collider2D.h"

namespace platform {

class BoxCollider2D final : public Collider2D {
public:
    Vector2 size() const { return _size; }
    void size(Vector2 value) { _size = value; }

    static void RegisterFields(TypeBuilder<BoxCollider2D>& t);

protected:
    bool ContainsLocal(Vector2 local) const override;

private:
    Vector2 _size{1, 1};
};

}  // namespace platform
