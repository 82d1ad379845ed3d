#pragma once
// Surface properties of a collider, shared by every collider that names it. A data asset:
// resources/Physics/<Name>.json as { "type": "PhysicMaterial", "fields": { ... } }.

#include "platform/core/Object.h"
#include "platform/physics/PhysicsEnums.h"

namespace platform {

template <class T>
class TypeBuilder;

class PhysicMaterial : public Object {
public:
    PhysicMaterial() = default;

    // Friction of a new material, and of a collider or Bullet object that has no material.
    static constexpr float kDefaultFriction = 0.6f;

    // The solver has one friction coefficient per contact: it uses the combined dynamic friction.
    float dynamicFriction() const { return _dynamicFriction; }
    void dynamicFriction(float v) {
        _dynamicFriction = v;
        Changed();
    }
    float staticFriction() const { return _staticFriction; }
    void staticFriction(float v) {
        _staticFriction = v;
        Changed();
    }
    // 0 = no bounce, 1 = no energy lost.
    float bounciness() const { return _bounciness; }
    void bounciness(float v) {
        _bounciness = v;
        Changed();
    }
    PhysicMaterialCombine frictionCombine() const { return _frictionCombine; }
    void frictionCombine(PhysicMaterialCombine v) {
        _frictionCombine = v;
        Changed();
    }
    PhysicMaterialCombine bounceCombine() const { return _bounceCombine; }
    void bounceCombine(PhysicMaterialCombine v) {
        _bounceCombine = v;
        Changed();
    }

    // Bumped by every setter above and by a collider taking another material: physics reads
    // materials again after a change.
    static unsigned long long changeCount();
    static void Changed();

    static float Combine(float a, PhysicMaterialCombine modeA, float b, PhysicMaterialCombine modeB);

    static void RegisterFields(TypeBuilder<PhysicMaterial>& t);

private:
    float _dynamicFriction = kDefaultFriction;
    float _staticFriction = kDefaultFriction;
    float _bounciness = 0.0f;
    PhysicMaterialCombine _frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine _bounceCombine = PhysicMaterialCombine::Average;
};

}  // namespace platform
