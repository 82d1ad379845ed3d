#pragma once
// World-wide physics settings and queries against the running scene's physics world.
// Queries see the transforms as they are now (colliders moved since the last step included).

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsEnums.h"

namespace platform {

class Collider;
class SceneObject;
struct ShapePrimitive;

class Physics {
public:
    static constexpr int kAllLayers = -1;
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but "Ignore Raycast"

    // Metres per second squared; (0, -9.81, 0) when the engine starts.
    static Vector3 gravity();
    static void gravity(Vector3 value);
    // Whether queries report triggers when they are not told (true when the engine starts).
    static bool queriesHitTriggers();
    static void queriesHitTriggers(bool value);

    // Layers 0..31. Ignored pairs never touch and never report contacts.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // Writes up to `capacity` colliders that overlap the oriented box into `results` and returns
    // how many it wrote. Which ones are kept when there are more is unspecified.
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Collider** results, int capacity,
                                  Quaternion orientation = Quaternion::identity(), int layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                                  Quaternion orientation = Quaternion::identity(), int layerMask = kAllLayers,
                                  QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every overlapping collider, in a new list.
    static std::vector<Collider*> OverlapBox(
        Vector3 center, Vector3 halfExtents, Quaternion orientation = Quaternion::identity(),
        int layerMask = kAllLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The nearest hit along the ray within `maxDistance`; false (and `hit` all zero) if none.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = 1e30f,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = 1e30f,
                        int layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether one convex piece, posed at `position` / `rotation` and scaled by `scale` the way a
    // collider's transform scales its pieces, touches a solid collider on `target` itself (not on
    // its children): overlaps it or comes as close as contacts count as touching (0.01 m). For trying a pose
    // before showing it: nothing moves and no contact is sent. Layers and the collision matrix are not
    // consulted.
    static bool CheckShapeAgainst(const ShapePrimitive& shape, Vector3 position, Quaternion rotation,
                                  Vector3 scale, const SceneObject& target);

    // Engine start-up: settings back to their defaults.
    static void ResetSettings();
    // Bumped whenever the layer matrix changes, so worlds can refilter their pairs.
    static unsigned layerMatrixVersion();
    static bool LayersCollide(int layer1, int layer2);
    static bool QueryHitsTriggers(QueryTriggerInteraction triggers);
};

}  // namespace platform
