#pragma once
// A flat shape in its object's x-y plane that answers point queries, for UI hit shapes that are
// not rectangles. It takes no part in the 3D simulation: nothing collides with it.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"

namespace platform {

template <class T>
class TypeBuilder;

class Collider2D : public Component {
public:
    // Whether `worldPoint` (x, y of the world; z ignored) lies inside the shape; false while the
    // collider is disabled or its object inactive. The shape follows the object's transform.
    bool OverlapPoint(Vector2 worldPoint) const;

    Vector2 offset() const { return _offset; }
    void offset(Vector2 value) { _offset = value; }

    static void RegisterFields(TypeBuilder<Collider2D>& t);

protected:
    // `local` is in the object's own space, the offset already taken off.
    virtual bool ContainsLocal(Vector2 local) const = 0;

private:
    Vector2 _offset;
};

}  // namespace platform
