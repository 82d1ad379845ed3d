/*
 * Keeps the process-wide physics settings and answers overlap, ray and pose-trial queries against
 * the current world. A query first fetches the world through one helper that brings it up to date,
 * then runs a Bullet test with a callback object. The callback filters whole objects early by
 * their proxy, then resolves hits to colliders, because one Bullet object may carry several.
 * Without a current world the queries report nothing found. Settings live in one shared block,
 * whose version number tells of layer matrix changes.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// Queries go straight to Bullet's broadphase and narrowphase (contactTest, rayTest) after the
// world has caught up with the transforms; a copy of the scene's colliders kept for queries
// would double the bookkeeping for no gain at this scale.

namespace platform {
namespace {

struct Settings {
    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    unsigned ignored[32] = {};  // bit j of ignored[i]: layers i and j never touch
    unsigned version = 0;
};

// Built on first use, so the settings can be read or set from other static initialisers whatever
// their order.
Settings& S() {
    static Settings settings;
    return settings;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < 32;
}

// The queries here get their world only through this function, so none can run before
// PrepareQueries. Null means there is no current world, which callers turn into an empty result.
detail::BulletWorld* QueryWorld() {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world)
        return nullptr;
    world->bullet().PrepareQueries();
    return &world->bullet();
}

// The early filter shared by box and ray queries. An object without a proxy is skipped. With a
// mask of ~(1 << 2), a proxy on layer 2 gives zero in the mask test and is dropped.
bool Accepts(const detail::Proxy* proxy, int layerMask, bool hitTriggers) {
    if (!proxy)
        return false;
    if (!(layerMask & (1 << proxy->layer)))
        return false;
    // Only a proxy with a single collider can be judged as a trigger at this stage; one with
    // several passes on.
    if (!hitTriggers && proxy->single && proxy->single->collider->isTrigger())
        return false;
    return true;
}

// Gathers distinct colliders in one of two ways: into the growing list when `all` is set,
// otherwise into the caller's fixed array. `count` tracks only the array, so it stays 0 in list
// mode.
struct OverlapCollector : public btCollisionWorld::ContactResultCallback {
    detail::BulletWorld* world = nullptr;
    const btCollisionObject* probe = nullptr;
    int layerMask = -1;
    bool hitTriggers = true;
    Collider** out = nullptr;
    int capacity = 0;
    int count = 0;
    std::vector<Collider*>* all = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Accepts(detail::BulletWorld::ProxyOf(object), layerMask, hitTriggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // A positive distance is a gap between the shapes; exactly 0 still counts as touching.
        if (cp.getDistance() > 0)
            return 0;
        // Bullet may hand over the pair in either order, so the probe is recognised by address.
        // The index must come from the same side as the other object, or the wrong child would be
        // looked up.
        bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = world->ColliderAt(other, firstIsProbe ? index1 : index0);
        if (!c)
            return 0;
        if (!hitTriggers && c->isTrigger())
            return 0;
        // One collider can produce several contact points, so it is added only if not yet listed.
        if (all) {
            if (std::find(all->begin(), all->end(), c) == all->end())
                all->push_back(c);
            return 0;
        }
        for (int i = 0; i < count; ++i)
            if (out[i] == c)
                return 0;
        if (count < capacity)
            out[count++] = c;
        return 0;
    }
};

// Completes the collector before the test starts, since the callbacks read its world, probe and
// filters. Negative half extents act as positive ones.
int RunOverlap(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask,
               QueryTriggerInteraction triggers, OverlapCollector& collector) {
    detail::BulletWorld* world = QueryWorld();
    if (!world)
        return 0;
    btCollisionObject& probe = world->BoxProbe(
        detail::ToBt(Vector3(std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z))),
        detail::ToBt(center, orientation));
    collector.world = world;
    collector.probe = &probe;
    collector.layerMask = layerMask;
    collector.hitTriggers = Physics::QueryHitsTriggers(triggers);
    world->dynamics().contactTest(&probe, collector);
    return collector.count;
}

struct ClosestHit : public btCollisionWorld::ClosestRayResultCallback {
    ClosestHit(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    int layerMask = -1;
    bool hitTriggers = true;
    int childIndex = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return Accepts(detail::BulletWorld::ProxyOf(object), layerMask, hitTriggers);
    }
    // A farther hit is dropped before `childIndex` changes, so the index always belongs to the hit
    // the base class keeps. After child 2 at fraction 0.3, a hit on child 0 at 0.5 leaves 2 in
    // place.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction)
            return m_closestHitFraction;
        // A compound reports the child it hit as the "triangle" index.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Stops at the first touching point on a solid collider of one object. The broadphase filter
// already drops every other proxy, so the narrowphase only runs against that object.
struct TargetContact : public btCollisionWorld::ContactResultCallback {
    detail::BulletWorld* world = nullptr;
    const btCollisionObject* probe = nullptr;
    const SceneObject* target = nullptr;
    bool touching = false;

    // For a proxy with several colliders, one owner on the target is enough to let it through, and
    // null slots are skipped. Contacts with its other children are sorted out later, in
    // addSingleResult.
    bool OwnsTarget(const detail::Proxy& proxy) const {
        if (proxy.single)
            return proxy.single->object == target && !proxy.single->collider->isTrigger();
        for (const detail::ColliderEntry* owner : proxy.childOwner)
            if (owner && owner->object == target)
                return true;
        return false;
    }
    // Once a touch is found, the objects still to come are turned away here, which spares their
    // narrowphase work.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (touching)
            return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const detail::Proxy* p = detail::BulletWorld::ProxyOf(object);
        return p && OwnsTarget(*p);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (touching || cp.getDistance() > 0)
            return 0;
        const bool firstIsProbe = w0->getCollisionObject() == probe;
        const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
        const Collider* c = world->ColliderAt(other, firstIsProbe ? index1 : index0);
        if (c && !c->isTrigger() && &c->sceneObject() == target)
            touching = true;
        return 0;
    }
};

// The probe is a temporary object that is never added to the world. It only points at `shape`, so
// the shape must outlive this call.
bool ShapeTouches(detail::BulletWorld& world, btCollisionShape& shape, const btTransform& pose,
                  const SceneObject& target) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    TargetContact contact;
    contact.world = &world;
    contact.probe = &probe;
    contact.target = &target;
    world.dynamics().contactTest(&probe, contact);
    return contact.touching;
}

}  // namespace

bool Physics::CheckShapeAgainst(const ShapePrimitive& shape, Vector3 position, Quaternion rotation,
                                Vector3 scale, const SceneObject& target) {
    detail::BulletWorld* world = QueryWorld();
    if (!world)
        return false;
    // The sizes a collider's own pieces get, grown by the distance at which contacts count as
    // touching (Bullet's queries report overlaps only), built on the stack: no allocation.
    const float grow = detail::kContactOffset;
    const Vector3 s(std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z));
    // The scaled centre is an offset in the rotated frame: centre (0, 1, 0) under scale (1, 2, 1)
    // lies 2 units along the rotated y axis.
    const btTransform pose =
        detail::ToBt(position, rotation) *
        btTransform(btQuaternion::getIdentity(), detail::ToBt(Vector3::Scale(shape.center, s)));
    switch (shape.kind) {
        case ShapePrimitive::Kind::Box: {
            const Vector3 h =
                Vector3::Scale(Vector3(std::fabs(shape.halfExtents.x), std::fabs(shape.halfExtents.y),
                                       std::fabs(shape.halfExtents.z)),
                               s) +
                Vector3(grow, grow, grow);
            btBoxShape box(detail::ToBt(h));
            box.setMargin(0);
            return ShapeTouches(*world, box, pose, target);
        }
        case ShapePrimitive::Kind::Sphere: {
            // A sphere cannot stretch, so the largest scale wins: radius 0.5 under (1, 2, 3) gives
            // 1.5 before growing.
            btSphereShape sphere(
                std::max(std::fabs(shape.radius) * std::max(s.x, std::max(s.y, s.z)), 1e-4f) + grow);
            return ShapeTouches(*world, sphere, pose, target);
        }
        case ShapePrimitive::Kind::Capsule: {
            const int d = std::clamp(shape.direction, 0, 2);
            // The radius follows the larger scale of the two axes across the capsule. With
            // direction 1, radius 0.5 and scale (1, 2, 3), it is 0.5 * 3 = 1.5.
            const float r =
                std::max(std::fabs(shape.radius) * std::max(s[(d + 1) % 3], s[(d + 2) % 3]), 1e-4f);
            // Bullet wants the length between the cap centres, not the full height. Height 2 in
            // that example gives 2 * 2 - 3 = 1; a capsule shorter than its caps becomes a sphere.
            // The ungrown radius is used on purpose: growing only the caps pushes the ends out as
            // well as the sides.
            const float cylinder = std::max(std::fabs(shape.height) * s[d] - 2.0f * r, 0.0f);
            const float grownRadius = r + grow;
            if (d == 0) {
                btCapsuleShapeX capsule(grownRadius, cylinder);
                return ShapeTouches(*world, capsule, pose, target);
            }
            if (d == 2) {
                btCapsuleShapeZ capsule(grownRadius, cylinder);
                return ShapeTouches(*world, capsule, pose, target);
            }
            btCapsuleShape capsule(grownRadius, cylinder);
            return ShapeTouches(*world, capsule, pose, target);
        }
    }
    return false;
}

Vector3 Physics::gravity() {
    return S().gravity;
}
void Physics::gravity(Vector3 value) {
    S().gravity = value;
}
bool Physics::queriesHitTriggers() {
    return S().queriesHitTriggers;
}
void Physics::queriesHitTriggers(bool value) {
    S().queriesHitTriggers = value;
}

// The version is carried across the reset and raised. Falling back to 0 could match a number a
// world has already seen and hide the cleared matrix.
void Physics::ResetSettings() {
    unsigned version = S().version + 1;
    S() = Settings{};
    S().version = version;
}

unsigned Physics::layerMatrixVersion() {
    return S().version;
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2)) {
        Log::Error(Str("[Physics] IgnoreLayerCollision(", layer1, ", ", layer2, "): layers are 0..31"));
        return;
    }
    // Both halves of the matrix are written so that a lookup works in either order: for layers 3
    // and 5, bit 5 of row 3 and bit 3 of row 5.
    auto set = [ignore](unsigned& bits, int layer) {
        if (ignore) {
            bits |= 1u << layer;
        } else {
            bits &= ~(1u << layer);
        }
    };
    set(S().ignored[layer1], layer2);
    set(S().ignored[layer2], layer1);
    ++S().version;
}

// An invalid layer counts as not ignored, without a log entry, so LayersCollide answers true for
// it.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (!ValidLayer(layer1) || !ValidLayer(layer2))
        return false;
    return (S().ignored[layer1] >> layer2) & 1u;
}

bool Physics::LayersCollide(int layer1, int layer2) {
    return !GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::QueryHitsTriggers(QueryTriggerInteraction triggers) {
    if (triggers == QueryTriggerInteraction::UseGlobal)
        return S().queriesHitTriggers;
    return triggers == QueryTriggerInteraction::Collide;
}

int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, Collider** results, int capacity,
                                Quaternion orientation, int layerMask, QueryTriggerInteraction triggers) {
    if (!results || capacity <= 0)
        return 0;
    OverlapCollector collector;
    collector.out = results;
    collector.capacity = capacity;
    return RunOverlap(center, halfExtents, orientation, layerMask, triggers, collector);
}

// The list's size is the limit, not its reserved capacity: an empty list receives nothing. With
// size 16 and 3 hits, entries 3 to 15 keep their old contents.
int Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                                Quaternion orientation, int layerMask, QueryTriggerInteraction triggers) {
    return OverlapBoxNonAlloc(center, halfExtents, results.data(), static_cast<int>(results.size()),
                              orientation, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           int layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> all;
    OverlapCollector collector;
    collector.all = &all;
    RunOverlap(center, halfExtents, orientation, layerMask, triggers, collector);
    return all;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    // Cleared before the first exit, so a miss never leaves an earlier result behind.
    hit = RaycastHit{};
    detail::BulletWorld* world = QueryWorld();
    Vector3 dir = direction.normalized();
    // Written as a negation so that a NaN distance is refused along with zero and negative ones.
    if (!world || dir.sqrMagnitude() == 0 || !(maxDistance > 0))
        return false;
    // Bullet works in single precision: an "infinite" ray is cut at a distance it can still resolve.
    float length = std::min(maxDistance, 1e6f);
    btVector3 from = detail::ToBt(origin);
    btVector3 to = detail::ToBt(origin + dir * length);
    ClosestHit cb(from, to);
    cb.layerMask = layerMask;
    cb.hitTriggers = QueryHitsTriggers(triggers);
    world->dynamics().rayTest(from, to, cb);
    if (!cb.hasHit())
        return false;
    Collider* c = world->ColliderAt(cb.m_collisionObject, cb.childIndex);
    if (!c)
        return false;
    hit.point = detail::FromBt(cb.m_hitPointWorld);
    hit.normal = detail::FromBt(cb.m_hitNormalWorld).normalized();
    // The fraction refers to the cut length, not to `maxDistance`: 0.25 on a ray of 40 is a
    // distance of 10.
    hit.distance = cb.m_closestHitFraction * length;
    hit.collider = Ref<Collider>(c);
    hit.rigidbody = c->attachedRigidbody();
    return true;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

}  // namespace platform
