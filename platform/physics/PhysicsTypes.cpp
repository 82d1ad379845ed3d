/*
 * Gives TypeRegistry the physics layer's enums, its material asset, one plain type and its
 * components, each under a string name. The enums come first, ahead of the types that use them,
 * such as Rigidbody with its constraints field. It computes nothing and keeps no state of its own.
 */
#include "platform/assets/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Ragdoll.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

void RegisterPhysicsTypes() {
    // Each name is paired with its enumerator because the values are not consecutive: Acceleration
    // is the fourth row but has the value 5.
    TypeRegistry::RegisterEnum<ForceMode>({{"Force", ForceMode::Force},
                                           {"Impulse", ForceMode::Impulse},
                                           {"VelocityChange", ForceMode::VelocityChange},
                                           {"Acceleration", ForceMode::Acceleration}});
    // The combined names equal the OR of their axes: FreezePosition is 2 + 4 + 8 = 14,
    // FreezeRotation is 16 + 32 + 64 = 112, and FreezeAll is 14 + 112 = 126. Other mixes have no
    // row: FreezePositionX with FreezeRotationX gives 18.
    TypeRegistry::RegisterEnum<RigidbodyConstraints>(
        {{"None", RigidbodyConstraints::None},
         {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
         {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
         {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
         {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
         {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
         {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
         {"FreezePosition", RigidbodyConstraints::FreezePosition},
         {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
         {"FreezeAll", RigidbodyConstraints::FreezeAll}});
    // Rows follow the order of precedence, not the numbers: Minimum is 2 and Multiply is 1, yet
    // Multiply wins over Minimum.
    TypeRegistry::RegisterEnum<PhysicMaterialCombine>({{"Average", PhysicMaterialCombine::Average},
                                                       {"Minimum", PhysicMaterialCombine::Minimum},
                                                       {"Multiply", PhysicMaterialCombine::Multiply},
                                                       {"Maximum", PhysicMaterialCombine::Maximum}});
    TypeRegistry::RegisterEnum<QueryTriggerInteraction>({{"UseGlobal", QueryTriggerInteraction::UseGlobal},
                                                         {"Ignore", QueryTriggerInteraction::Ignore},
                                                         {"Collide", QueryTriggerInteraction::Collide}});
    TypeRegistry::RegisterAsset<PhysicMaterial>("PhysicMaterial");
    TypeRegistry::RegisterPlain<BoxSetBox>("BoxSetBox");
    // The string is separate from the class name, so renaming the class leaves the registered name
    // as it was.
    TypeRegistry::RegisterComponent<Rigidbody>("Rigidbody");
    TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider");
    TypeRegistry::RegisterComponent<SphereCollider>("SphereCollider");
    TypeRegistry::RegisterComponent<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::RegisterComponent<BoxSetCollider>("BoxSetCollider");
    TypeRegistry::RegisterComponent<HingeJoint>("HingeJoint");
    TypeRegistry::RegisterComponent<ConeTwistJoint>("ConeTwistJoint");
    TypeRegistry::RegisterComponent<Ragdoll>("Ragdoll");
    // Flat hit shapes for UI raycast targets.
    TypeRegistry::RegisterComponent<BoxCollider2D>("BoxCollider2D");
    TypeRegistry::RegisterComponent<CircleCollider2D>("CircleCollider2D");
}

}  // namespace platform
