/*
 * Blends the surface values of two touching colliders and keeps one change counter for all
 * materials. A reader can compare the counter with the value it last saw instead of watching
 * individual materials.
 */
#include "platform/physics/PhysicMaterial.h"

#include <algorithm>

#include "platform/assets/TypeRegistry.h"

namespace platform {

namespace {
unsigned long long g_changes = 0;
}  // namespace

unsigned long long PhysicMaterial::changeCount() {
    return g_changes;
}

void PhysicMaterial::Changed() {
    ++g_changes;
}

float PhysicMaterial::Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB) {
    // Orders the modes by precedence, since two materials may ask for different ones: Average
    // yields to Minimum, then Multiply, then Maximum.
    auto rank = [](PhysicMaterialCombine m) {
        switch (m) {
            case PhysicMaterialCombine::Average:
                return 0;
            case PhysicMaterialCombine::Minimum:
                return 1;
            case PhysicMaterialCombine::Multiply:
                return 2;
            case PhysicMaterialCombine::Maximum:
                return 3;
        }
        return 0;
    };
    // The higher rank decides for both sides, so argument order does not matter. With 0.6 Average
    // against 1.0 Maximum the result is 1.0, not 0.8.
    PhysicMaterialCombine mode = rank(modeA) >= rank(modeB) ? modeA : modeB;
    switch (mode) {
        case PhysicMaterialCombine::Average:
            return (a + b) * 0.5f;
        case PhysicMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicMaterialCombine::Multiply:
            return a * b;
        case PhysicMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

void PhysicMaterial::RegisterFields(TypeBuilder<PhysicMaterial>& t) {
    t.Field("_dynamicFriction", &PhysicMaterial::_dynamicFriction)
        .Field("_staticFriction", &PhysicMaterial::_staticFriction)
        .Field("_bounciness", &PhysicMaterial::_bounciness)
        .Field("_frictionCombine", &PhysicMaterial::_frictionCombine)
        .Field("_bounceCombine", &PhysicMaterial::_bounceCombine);
}

}  // namespace platform
