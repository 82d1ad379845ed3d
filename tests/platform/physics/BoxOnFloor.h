#pragma once
// A 1 m box standing on a 40 x 40 m floor whose top is at y = 0, each with its own surface (none
// where the reference is empty): the scene of the friction and resting-contact tests.

#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"

namespace sgtest {

struct BoxOnFloor {
    platform::SceneObject& floor;
    platform::SceneObject& box;
    platform::Rigidbody& body;
};

inline BoxOnFloor MakeBoxOnFloor(platform::Scene& scene,
                                 const platform::Ref<platform::PhysicMaterial>& floorSurface,
                                 const platform::Ref<platform::PhysicMaterial>& boxSurface) {
    using namespace platform;
    SceneObject& floor = scene.CreateObject("Floor");
    auto& floorCollider = floor.AddComponent<BoxCollider>();
    floorCollider.size(Vector3(40, 1, 40));
    floorCollider.sharedMaterial(floorSurface);
    floor.transform().position(Vector3(0, -0.5f, 0));
    SceneObject& box = scene.CreateObject("Box");
    box.transform().position(Vector3(0, 0.5f, 0));
    box.AddComponent<BoxCollider>().sharedMaterial(boxSurface);
    Rigidbody& body = box.AddComponent<Rigidbody>();
    return BoxOnFloor{floor, box, body};
}

}  // namespace sgtest
