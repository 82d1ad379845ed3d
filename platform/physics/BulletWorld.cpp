#include "platform/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BulletCompoundPairs.h"
#include "platform/physics/BulletMemory.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

// Membership changes (a collider or body enabled, disabled, resized, re-homed) only mark the
// world dirty; the Bullet objects are rebuilt once, at the next step or query. Rebuilding on
// every change was simpler but made a scene load cost one compound rebuild per collider.
// Pairs are filtered by our own overlap callback rather than Bullet's group masks, because the
// masks cannot express "kinematic with static" without also letting static pairs through.

namespace platform::detail {
namespace {

constexpr float kBoxMargin = 0.04f;
// Contact manifolds and pair algorithms kept ready in the dispatcher's pools.
constexpr int kManifoldPoolSize = 1024;
constexpr int kAlgorithmPoolSize = 1024;
// Ragdoll limbs (metres per step of motion before the swept test, metres of the swept sphere,
// metres and radians per second below which a jointed figure may fall asleep).
constexpr float kLimbCcdThreshold = 0.05f;
constexpr float kLimbCcdRadius = 0.03f;
constexpr float kLimbSleepLinear = 0.2f;
constexpr float kLimbSleepAngular = 0.4f;
constexpr int kRagdollSubsteps = 4;
constexpr float kLimbCalmSeconds = 0.5f;
constexpr float kLimbInertiaShare = 0.3f;
// Metres: the lever of the torque that resists a limb rolling (spinning) on what it lies on.
constexpr float kLimbRollingFriction = 0.3f;
constexpr float kLimbSpinningFriction = 0.1f;

// Pairs that may touch: not two colliders without a body, not a body with itself, and layers
// that collide.
struct PairFilter : public btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = BulletWorld::ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = BulletWorld::ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b)
            return false;
        if (!a->body && !b->body)
            return false;
        if (a->body && a->body == b->body)
            return false;
        // The limbs of one ragdoll: their joints and limits keep them apart.
        if (a->body && b->body && a->body->group() && a->body->group() == b->body->group())
            return false;
        return Physics::LayersCollide(a->layer, b->layer);
    }
};

// Bullet goes over every body and every object at every step, though most of them stand still:
// static colliders, and bodies asleep. This world leaves alone what has settled.
// - Broadphase bounds: a collider of its own gets them worked out again only after it moved or
//   changed shape, a sleeping body once, at the first step after it fell asleep (when Bullet's
//   prediction of its motion has come to rest with it). The others hand the broadphase the
//   bounds it holds, which keeps its bookkeeping (and the order in which it finds pairs) as is.
// - Predicted motion: a body asleep without speed is predicted once; again it would give the
//   same pose, as its pose and speeds stay as they are until it wakes.
// Waking a body, moving or reshaping anything goes through the engine, which drops the kept
// bounds (Proxy::boundsKept) or wakes the body.
class SettledWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* object = m_collisionObjects[i];
            Proxy* proxy = BulletWorld::ProxyOf(object);
            const bool still = proxy && (proxy->single || !object->isActive());
            if (still && proxy->boundsKept) {
                btBroadphaseProxy* handle = object->getBroadphaseHandle();
                const btVector3 lo = handle->m_aabbMin;
                const btVector3 hi = handle->m_aabbMax;
                m_broadphasePairCache->setAabb(handle, lo, hi, m_dispatcher1);
                continue;
            }
            updateSingleAabb(object);
            if (proxy)
                proxy->boundsKept = still;
        }
    }

protected:
    void predictUnconstraintMotion(btScalar dt) override {
        const btVector3 none(0, 0, 0);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isStaticOrKinematicObject())
                continue;
            Proxy* proxy = BulletWorld::ProxyOf(body);
            BodyEntry* entry = proxy ? proxy->body : nullptr;
            const bool resting =
                !body->isActive() && body->getLinearVelocity() == none && body->getAngularVelocity() == none;
            if (resting && entry && entry->restPredicted)
                continue;
            body->applyDamping(dt);
            body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
            if (entry)
                entry->restPredicted = resting;
        }
    }
};

const PhysicMaterial* MaterialOf(const Collider* c) {
    return c ? c->sharedMaterial().get() : nullptr;
}

// Per contact point: the combined surface of the two colliders that touch.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    BulletWorld* world = nullptr;
    (void)world;
    const btCollisionObject* o0 = w0->getCollisionObject();
    const btCollisionObject* o1 = w1->getCollisionObject();
    Proxy* p0 = BulletWorld::ProxyOf(o0);
    Proxy* p1 = BulletWorld::ProxyOf(o1);
    auto ownerOf = [](Proxy* p, int index) -> const Collider* {
        if (!p)
            return nullptr;
        if (index >= 0 && index < static_cast<int>(p->childOwner.size()) &&
            p->childOwner[static_cast<std::size_t>(index)])
            return p->childOwner[static_cast<std::size_t>(index)]->collider;
        return p->single ? p->single->collider : nullptr;
    };
    static const PhysicMaterial defaults;
    const PhysicMaterial* m0 = MaterialOf(ownerOf(p0, index0));
    const PhysicMaterial* m1 = MaterialOf(ownerOf(p1, index1));
    if (!m0)
        m0 = &defaults;
    if (!m1)
        m1 = &defaults;
    cp.m_combinedFriction = PhysicMaterial::Combine(m0->dynamicFriction(), m0->frictionCombine(),
                                                    m1->dynamicFriction(), m1->frictionCombine());
    cp.m_combinedRestitution =
        PhysicMaterial::Combine(m0->bounciness(), m0->bounceCombine(), m1->bounciness(), m1->bounceCombine());
    return true;
}

Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapePrimitive& p, Vector3 scale) {
    Vector3 s = Abs(scale);
    switch (p.kind) {
        case ShapePrimitive::Kind::Box: {
            Vector3 h = Vector3::Scale(Abs(p.halfExtents), s);
            float smallest = std::min(h.x, std::min(h.y, h.z));
            auto box = std::make_unique<btBoxShape>(ToBt(h));
            box->setMargin(std::max(0.0f, std::min(kBoxMargin, smallest * 0.25f)));
            return box;
        }
        case ShapePrimitive::Kind::Sphere: {
            float k = std::max(s.x, std::max(s.y, s.z));
            return std::make_unique<btSphereShape>(std::max(std::fabs(p.radius) * k, 1e-4f));
        }
        case ShapePrimitive::Kind::Capsule: {
            int d = std::clamp(p.direction, 0, 2);
            float along = s[d];
            float across = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
            float r = std::max(std::fabs(p.radius) * across, 1e-4f);
            float cylinder = std::max(std::fabs(p.height) * along - 2.0f * r, 0.0f);
            if (d == 0)
                return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (d == 2)
                return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(1e-4f);
}

bool SamePose(Vector3 p, Quaternion q, Vector3 p2, Quaternion q2) {
    return p == p2 && q == q2;
}

// The world pose of `t`. A root's is its local pose, bit for bit what its world matrix would
// give, so it is read without bringing that matrix up to date: a wall moved every step and
// drawn by nobody (a headless run) then never has it computed.
void WorldPose(const Transform& t, Vector3& p, Quaternion& q) {
    if (!t.sceneObject().parentObject()) {
        p = t.localPosition();
        q = t.localRotation();
        return;
    }
    p = t.position();
    q = t.rotation();
}

Vector3 WorldScale(const Transform& t) {
    return t.sceneObject().parentObject() ? t.lossyScale() : t.localScale();
}

// The collider's pose in the body's frame, composed from the local transforms in between rather
// than from world poses: a limb that does not move then gives bit-identical values every step,
// and the body can fall asleep.
btTransform RelativePose(const Transform& collider, const Transform& body) {
    Vector3 p;
    Quaternion q;
    const Transform* t = &collider;
    for (; t && t != &body; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
        q = t->localRotation() * q;
    }
    if (!t)
        return btTransform::getIdentity();
    return ToBt(Vector3::Scale(WorldScale(body), p), q);
}

// The same, walking the links a stamp has just taken of the collider's transform instead of
// asking each link for its parent: every step does this for each moving limb.
btTransform RelativePose(const ChainStamp& chain, const Transform& collider, const Transform& body) {
    if (chain.count <= 0 || chain.links[0] != &collider)
        return RelativePose(collider, body);
    Vector3 p;
    Quaternion q;
    int i = 0;
    for (; i < chain.count && chain.links[i] != &body; ++i) {
        const Transform* t = chain.links[i];
        p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
        q = t->localRotation() * q;
    }
    if (i == chain.count)
        return btTransform::getIdentity();
    return ToBt(Vector3::Scale(WorldScale(body), p), q);
}

}  // namespace

// Only the versions are read, leaf first: while a link is alive and unchanged its parent is still
// the next link (a re-parent would have bumped it), and a parent outlives its children, so every
// link read is alive. `t` is the leaf the stamp was taken of (callers keep one stamp per transform).
bool ChainStamp::Matches(const Transform& t) const {
    if (count <= 0 || links[0] != &t)
        return false;
    for (int i = 0; i < count; ++i)
        if (versions[i] != links[i]->version())
            return false;
    return true;
}

// Up the objects rather than Transform::parent(): one owner lookup for the whole chain.
void ChainStamp::Take(const Transform& t) {
    int i = 0;
    for (const SceneObject* o = &t.sceneObject(); o; o = o->parentObject(), ++i) {
        if (i >= kMaxDepth) {
            count = -1;
            return;
        }
        links[i] = &o->transform();
        versions[i] = links[i]->version();
    }
    count = i;
}

// The same products in the same order (root first) as Transform's own, from the links just
// taken: a step reads a moving limb's scale only to see whether its shapes must be rebuilt, and
// asking the transform would bring the world matrices of its whole chain up to date for it.
Vector3 ChainStamp::LossyScale(const Transform& t) const {
    if (count <= 0 || links[0] != &t)
        return t.lossyScale();
    Vector3 scale = links[count - 1]->localScale();
    for (int i = count - 2; i >= 0; --i)
        scale = Vector3::Scale(scale, links[i]->localScale());
    return scale;
}

BulletWorld::BulletWorld(Scene& scene) : _scene(scene) {
    InstallBulletMemory();
    // Bullet's pools of contact manifolds and pair algorithms are laid out and written through
    // when the configuration is made, so their size is resident in every run: 4096 of each by
    // default, some 4.4 MB. A scene of this game keeps well under a quarter of that in use; past
    // the pools Bullet takes single blocks from the heap, which only costs allocations.
    btDefaultCollisionConstructionInfo sizes;
    sizes.m_defaultMaxPersistentManifoldPoolSize = kManifoldPoolSize;
    sizes.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPoolSize;
    sizes.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(CompoundPairAlgorithm));
    _config = std::make_unique<btDefaultCollisionConfiguration>(sizes);
    _dispatcher = std::make_unique<RestingPairDispatcher>(_config.get());
    _compoundPairs = std::make_unique<CompoundPairAlgorithm::CreateFunc>();
    _dispatcher->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                             _compoundPairs.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _dynamics =
        std::make_unique<SettledWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
    _probeBox = std::make_unique<btBoxShape>(btVector3(1, 1, 1));
    _probeBox->setMargin(0);
    _probe = std::make_unique<btCollisionObject>();
    _probe->setCollisionShape(_probeBox.get());
    _filter = std::make_unique<PairFilter>();
    _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
    _worldGravity = ToBt(Physics::gravity());
    _dynamics->setGravity(_worldGravity);
    gContactAddedCallback = CombineMaterials;
    _layerMatrixVersion = Physics::layerMatrixVersion();
    _points.reserve(1024);
    _runs.reserve(256);
    _current.reserve(256);
    _previous.reserve(256);
    _events.reserve(512);
    _pendingExits.reserve(64);
    _colliders.reserve(256);
    _bodies.reserve(64);
}

BulletWorld::~BulletWorld() {
    // Components outliving the world (they should not) must not call back into it.
    for (auto& j : _joints) {
        DropConstraint(*j);
        j->joint->_entry = nullptr;
        j->joint->_world = nullptr;
    }
    _joints.clear();
    for (auto& c : _colliders) {
        if (c->own)
            RemoveProxy(*c->own);
        if (c->collider) {
            c->collider->_entry = nullptr;
            c->collider->_world = nullptr;
        }
    }
    for (auto& b : _bodies) {
        RemoveProxy(b->proxy);
        if (b->rigidbody) {
            b->rigidbody->_entry = nullptr;
            b->rigidbody->_world = nullptr;
        }
    }
    _colliders.clear();
    _bodies.clear();
}

BulletWorld* BulletWorld::For(const Component& component) {
    Scene* scene = component.sceneObject().scene();
    if (!scene || !scene->isLive())
        return nullptr;
    PhysicsWorld* world = scene->GetModule<PhysicsWorld>();
    return world ? &world->bullet() : nullptr;
}

Proxy* BulletWorld::ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<Proxy*>(object->getUserPointer()) : nullptr;
}

Collider* BulletWorld::ColliderAt(const btCollisionObject* object, int childIndex) const {
    Proxy* p = ProxyOf(object);
    if (!p)
        return nullptr;
    ColliderEntry* e = EntryAt(*p, childIndex);
    return e ? e->collider : nullptr;
}

// ---- membership -------------------------------------------------------------------------

void BulletWorld::AddCollider(Collider& collider) {
    if (collider._entry)
        return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->transform = &collider.transform();
    entry->object = &collider.sceneObject();
    collider._entry = entry.get();
    collider._world = this;
    _colliders.push_back(std::move(entry));
    _topologyDirty = true;
}

void BulletWorld::RemoveCollider(Collider& collider, bool notify) {
    ColliderEntry* entry = collider._entry;
    if (!entry)
        return;
    if (notify) {
        EndPairsOf(entry);
    } else {
        // Silent: drop the pairs without messages (the collider is being freed).
        DropPairsOf(entry);
    }
    for (PairRecord& pair : _pendingExits) {
        if (pair.a == entry)
            pair.a = nullptr;
        if (pair.b == entry)
            pair.b = nullptr;
    }
    if (entry->own)
        RemoveProxy(*entry->own);
    if (entry->body && entry->solidChild)
        entry->body->childrenDirty = true;
    collider._entry = nullptr;
    collider._world = nullptr;
    auto it =
        std::find_if(_colliders.begin(), _colliders.end(), [entry](auto& p) { return p.get() == entry; });
    if (it != _colliders.end())
        _colliders.erase(it);
    _topologyDirty = true;
}

void BulletWorld::ColliderChanged(Collider& collider) {
    if (!collider._entry)
        return;
    collider._entry->shapeDirty = true;
    _topologyDirty = true;
}

void BulletWorld::AddBody(Rigidbody& body) {
    if (body._entry)
        return;
    auto entry = std::make_unique<BodyEntry>();
    entry->rigidbody = &body;
    entry->transform = &body.transform();
    entry->object = &body.sceneObject();
    entry->proxy.body = entry.get();
    entry->proxy.compound = std::make_unique<btCompoundShape>(true, 16);
    entry->placeholder = std::make_unique<btEmptyShape>();
    entry->proxy.compound->addChildShape(btTransform::getIdentity(), entry->placeholder.get());
    entry->proxy.childOwner.assign(1, nullptr);
    Transform& t = body.transform();
    btRigidBody::btRigidBodyConstructionInfo info(body.mass(), nullptr, entry->proxy.compound.get());
    info.m_startWorldTransform = ToBt(t.position(), t.rotation());
    info.m_friction = PhysicMaterial::kDefaultFriction;
    auto rb = std::make_unique<btRigidBody>(info);
    rb->setUserPointer(&entry->proxy);
    // Gravity is set per body (useGravity). Without this flag, re-adding a body to the world
    // (a layer change) would put the world's gravity back on a body that has it switched off.
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setSleepingThresholds(0.1f, 0.1f);
    rb->setLinearVelocity(ToBt(body._velocity));
    rb->setAngularVelocity(ToBt(body._angularVelocity));
    entry->proxy.object = std::move(rb);
    body._entry = entry.get();
    body._world = this;
    BodyEntry& ref = *entry;
    auto depthOf = [](const Transform& t) {
        int depth = 0;
        for (const Transform* p = t.parent(); p; p = p->parent())
            ++depth;
        return depth;
    };
    const int depth = depthOf(t);
    auto at = std::find_if(_bodies.begin(), _bodies.end(),
                           [&](const auto& b) { return depthOf(b->rigidbody->transform()) > depth; });
    _bodies.insert(at, std::move(entry));
    ApplyBodyMotionSettings(ref);
    AddProxy(ref.proxy);
    // Colliders already in the world may now belong to this body.
    _topologyDirty = true;
}

void BulletWorld::RemoveBody(Rigidbody& body, bool notify) {
    BodyEntry* entry = body._entry;
    if (!entry)
        return;
    DropConstraintsOf(entry);
    btRigidBody* rb = entry->rb();
    body._velocity = FromBt(rb->getLinearVelocity());
    body._angularVelocity = FromBt(rb->getAngularVelocity());
    // A ragdoll limb leaving hands its colliders back to the main body at the next rebuild;
    // their contacts go on there without an exit.
    const bool handedOn = entry->group() && entry->group() != &body && entry->group()->_entry;
    for (auto& c : _colliders) {
        if (c->body != entry)
            continue;
        if (c->own)
            c->own->body = nullptr;
        c->body = nullptr;
        c->relativeValid = false;
        if (handedOn)
            continue;
        c->solidChild = false;
        if (notify) {
            EndPairsOf(c.get());
        } else {
            DropPairsOf(c.get());
        }
    }
    RemoveProxy(entry->proxy);
    body._entry = nullptr;
    body._world = nullptr;
    auto it = std::find_if(_bodies.begin(), _bodies.end(), [entry](auto& p) { return p.get() == entry; });
    if (it != _bodies.end())
        _bodies.erase(it);
    _topologyDirty = true;
}

void BulletWorld::BodyShapeChanged(Rigidbody& body) {
    if (!body._entry)
        return;
    body._entry->childrenDirty = true;
    _topologyDirty = true;
}

void BulletWorld::BodySettingsChanged(Rigidbody& body) {
    if (!body._entry)
        return;
    ApplyBodyMotionSettings(*body._entry);
}

void BulletWorld::ApplyBodyMotionSettings(BodyEntry& entry) {
    Rigidbody& body = *entry.rigidbody;
    btRigidBody* rb = entry.rb();
    // Kinematic and dynamic bodies take their pose from the transform differently.
    entry.stamp.Clear();
    _boundsCurrent = false;
    _posesReadAt = kNotRead;
    int flags = rb->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (body._isKinematic) {
        rb->setMassProps(0, btVector3(0, 0, 0));
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        rb->setCollisionFlags(flags);
        rb->forceActivationState(DISABLE_DEACTIVATION);
        rb->setGravity(btVector3(0, 0, 0));
    } else {
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb->setCollisionFlags(flags);
        entry.massDirty = true;
        UpdateMass(entry);
        if (rb->getActivationState() == DISABLE_DEACTIVATION)
            rb->forceActivationState(ACTIVE_TAG);
        rb->activate(true);
        rb->setGravity(body._useGravity ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
        // Forces and velocities set while kinematic stay; the pose is the transform's.
        entry.written = false;
        if (entry.group()) {
            // Ragdoll limbs are thin and fall fast: a swept test keeps them out of the floor.
            rb->setCcdMotionThreshold(kLimbCcdThreshold);
            rb->setCcdSweptSphereRadius(kLimbCcdRadius);
            rb->setSleepingThresholds(kLimbSleepLinear, kLimbSleepAngular);
            // A limb lying on the floor stays where it fell: without these a figure's capsules
            // roll and spin on their own for seconds and it never comes to rest.
            rb->setRollingFriction(kLimbRollingFriction);
            rb->setSpinningFriction(kLimbSpinningFriction);
        }
    }
    auto freeze = [&](RigidbodyConstraints f) { return HasFlag(body._constraints, f) ? 0.0f : 1.0f; };
    rb->setLinearFactor(btVector3(freeze(RigidbodyConstraints::FreezePositionX),
                                  freeze(RigidbodyConstraints::FreezePositionY),
                                  freeze(RigidbodyConstraints::FreezePositionZ)));
    rb->setAngularFactor(btVector3(freeze(RigidbodyConstraints::FreezeRotationX),
                                   freeze(RigidbodyConstraints::FreezeRotationY),
                                   freeze(RigidbodyConstraints::FreezeRotationZ)));
}

void BulletWorld::UpdateMass(BodyEntry& entry) {
    entry.massDirty = false;
    Rigidbody& body = *entry.rigidbody;
    if (body._isKinematic)
        return;
    btRigidBody* rb = entry.rb();
    float mass = std::max(body._mass, 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (entry.solids.size() == 1 && entry.solids[0]->shapes.size() == 1) {
        entry.solids[0]->shapes[0]->calculateLocalInertia(mass, inertia);
    } else if (!entry.solids.empty()) {
        entry.proxy.compound->calculateLocalInertia(mass, inertia);
    } else {
        // No shape: the inertia of a unit sphere keeps rotation finite.
        inertia = btVector3(0.4f, 0.4f, 0.4f) * mass * 0.25f;
    }
    if (entry.group()) {
        // A thin limb barely resists a turn about its length; the solver then spins it up
        // while its joints hold it. Limbs get at least this share of their largest inertia.
        const btScalar least = inertia.maxAxis() >= 0 ? inertia[inertia.maxAxis()] * kLimbInertiaShare : 0;
        inertia.setMax(btVector3(least, least, least));
    }
    rb->setMassProps(mass, inertia);
    rb->setCollisionFlags(rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    rb->updateInertiaTensor();
}

void BulletWorld::AddProxy(Proxy& proxy) {
    if (proxy.inWorld || !proxy.object)
        return;
    _boundsCurrent = false;
    // Bullet enters an object with bare bounds, which only an update pads.
    proxy.boundsKept = false;
    if (proxy.body && proxy.object.get() == proxy.body->proxy.object.get()) {
        _dynamics->addRigidBody(proxy.body->rb(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
    } else {
        _dynamics->addCollisionObject(proxy.object.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
    }
    proxy.inWorld = true;
}

void BulletWorld::RemoveProxy(Proxy& proxy) {
    if (!proxy.inWorld || !proxy.object)
        return;
    if (auto* rb = btRigidBody::upcast(proxy.object.get())) {
        _dynamics->removeRigidBody(rb);
    } else {
        _dynamics->removeCollisionObject(proxy.object.get());
    }
    proxy.inWorld = false;
}

// ---- rebuild ------------------------------------------------------------------------------

void BulletWorld::Rebuild() {
    _rebuilding = true;
    // Shapes may be remade and colliders change owner, which contacts read for their materials.
    _dispatcher->ForgetRestingPairs();
    _topologyDirty = false;
    _boundsCurrent = false;
    // Shapes, children and centres may all have moved: every pose is read again.
    for (auto& b : _bodies) {
        b->solids.clear();
        b->stamp.Clear();
    }
    for (auto& c : _colliders)
        c->stamp.Clear();
    for (auto& c : _colliders)
        ResolveAttachment(*c);
    for (auto& c : _colliders) {
        if (c->shapeDirty)
            BuildShapes(*c);
        if (c->body && c->solidChild) {
            c->body->solids.push_back(c.get());
            if (c->own) {
                RemoveProxy(*c->own);
                c->own.reset();
            }
        } else {
            BuildOwnProxy(*c);
        }
    }
    for (auto& b : _bodies)
        RebuildBodyChildren(*b);
    _jointsDirty = true;
    _rebuilding = false;
}

void BulletWorld::ResolveAttachment(ColliderEntry& entry) {
    Collider& c = *entry.collider;
    BodyEntry* body = nullptr;
    for (const SceneObject* o = &c.sceneObject(); o && !body; o = o->parentObject()) {
        for (auto& comp : o->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->_entry && rb->_world == this) {
                body = rb->_entry;
                break;
            }
        }
    }
    bool solid = body && !c.isTrigger();
    const void* group = body ? body->group() : nullptr;
    if (body != entry.body || solid != entry.solidChild) {
        const bool sameGroup = group && group == entry.group && solid == entry.solidChild;
        if (!sameGroup)
            EndPairsOf(&entry);
        if (entry.body && entry.solidChild)
            entry.body->childrenDirty = true;
        if (body && solid)
            body->childrenDirty = true;
        entry.body = body;
        entry.solidChild = solid;
        entry.relativeValid = false;
        if (entry.own)
            entry.own->body = body;
    }
    entry.group = group;
    if (entry.shapeDirty && entry.body && entry.solidChild)
        entry.body->childrenDirty = true;
}

void BulletWorld::BuildShapes(ColliderEntry& entry) {
    entry.shapeDirty = false;
    entry.primitives.clear();
    entry.collider->GetPrimitives(entry.primitives);
    entry.scale = entry.collider->transform().lossyScale();
    entry.shapes.clear();
    entry.primitiveOffsets.clear();
    for (const ShapePrimitive& p : entry.primitives) {
        entry.shapes.push_back(MakeShape(p, entry.scale));
        entry.primitiveOffsets.push_back(
            btTransform(btQuaternion::getIdentity(), ToBt(Vector3::Scale(p.center, entry.scale))));
    }
    if (entry.own) {
        btCompoundShape& compound = *entry.own->compound;
        while (compound.getNumChildShapes() > 0)
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        entry.own->childOwner.clear();
        for (std::size_t i = 0; i < entry.shapes.size(); ++i) {
            compound.addChildShape(entry.primitiveOffsets[i], entry.shapes[i].get());
            entry.own->childOwner.push_back(&entry);
        }
        compound.recalculateLocalAabb();
        entry.own->boundsKept = false;
    }
    if (entry.body && entry.solidChild)
        entry.body->childrenDirty = true;
}

void BulletWorld::BuildOwnProxy(ColliderEntry& entry) {
    if (entry.own) {
        entry.own->body = entry.body;
        int flags = entry.own->object->getCollisionFlags();
        flags = entry.collider->isTrigger() ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                                            : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
        entry.own->object->setCollisionFlags(flags);
        return;
    }
    auto proxy = std::make_unique<Proxy>();
    proxy->single = &entry;
    proxy->body = entry.body;
    proxy->compound = std::make_unique<btCompoundShape>(true, static_cast<int>(entry.shapes.size()) + 1);
    for (std::size_t i = 0; i < entry.shapes.size(); ++i) {
        proxy->compound->addChildShape(entry.primitiveOffsets[i], entry.shapes[i].get());
        proxy->childOwner.push_back(&entry);
    }
    proxy->compound->recalculateLocalAabb();
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(proxy->compound.get());
    object->setUserPointer(proxy.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (entry.collider->isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setFriction(PhysicMaterial::kDefaultFriction);
    Transform& t = entry.collider->transform();
    proxy->position = t.position();
    proxy->rotation = t.rotation();
    proxy->posed = true;
    proxy->layer = entry.collider->sceneObject().layer();
    object->setWorldTransform(ToBt(proxy->position, proxy->rotation));
    proxy->object = std::move(object);
    entry.own = std::move(proxy);
    AddProxy(*entry.own);
}

void BodyEntry::SetBodyPose(const btTransform& pose) const {
    rb()->setWorldTransform(pose * centerOfMass);
}

// The explicit centre, or with automaticCenterOfMass the volume-weighted middle of the solid
// colliders' pieces (their bounding boxes stand in for their volumes).
btVector3 BulletWorld::CenterOfMass(const BodyEntry& body) const {
    const Rigidbody& r = *body.rigidbody;
    if (!r._automaticCenterOfMass)
        return ToBt(Vector3::Scale(r._centerOfMass, r.transform().lossyScale()));
    btVector3 sum(0, 0, 0);
    btScalar total = 0;
    for (const ColliderEntry* c : body.solids)
        for (std::size_t i = 0; i < c->shapes.size(); ++i) {
            btVector3 lo, hi;
            c->shapes[i]->getAabb(btTransform::getIdentity(), lo, hi);
            const btVector3 size = hi - lo;
            const btScalar volume = size.x() * size.y() * size.z();
            sum += (c->relative * c->primitiveOffsets[i]).getOrigin() * volume;
            total += volume;
        }
    return total > 0 ? sum / total : btVector3(0, 0, 0);
}

// Keeps the body where it is (and its points moving as they did) while its centre moves.
void BulletWorld::MoveCenterOfMass(BodyEntry& body, const btVector3& center) {
    if (center == body.centerOfMass.getOrigin())
        return;
    btRigidBody* rb = body.rb();
    const btTransform pose = body.BodyPose();
    const btVector3 before = rb->getWorldTransform().getOrigin();
    body.SetCenterOfMass(center);
    body.SetBodyPose(pose);
    rb->setInterpolationWorldTransform(rb->getWorldTransform());
    const btVector3 shift = rb->getWorldTransform().getOrigin() - before;
    rb->setLinearVelocity(rb->getLinearVelocity() + rb->getAngularVelocity().cross(shift));
    // Joint frames are kept in the centre's frame.
    DropConstraintsOf(&body);
}

void BulletWorld::RebuildBodyChildren(BodyEntry& body) {
    if (!body.childrenDirty)
        return;
    body.childrenDirty = false;
    btCompoundShape& compound = *body.proxy.compound;
    while (compound.getNumChildShapes() > 0)
        compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
    body.proxy.childOwner.clear();
    Transform& bt = body.rigidbody->transform();
    for (ColliderEntry* c : body.solids) {
        c->relative = RelativePose(c->collider->transform(), bt);
        c->relativeValid = true;
    }
    MoveCenterOfMass(body, CenterOfMass(body));
    const btTransform toCenter = body.toCenter;
    for (ColliderEntry* c : body.solids) {
        c->firstChild = compound.getNumChildShapes();
        for (std::size_t i = 0; i < c->shapes.size(); ++i) {
            compound.addChildShape(toCenter * c->relative * c->primitiveOffsets[i], c->shapes[i].get());
            body.proxy.childOwner.push_back(c);
        }
    }
    if (compound.getNumChildShapes() == 0) {
        compound.addChildShape(toCenter, body.placeholder.get());
        body.proxy.childOwner.push_back(nullptr);
    }
    compound.recalculateLocalAabb();
    UpdateMass(body);
    body.rb()->activate(true);
}

// ---- per step -----------------------------------------------------------------------------

void BulletWorld::SyncBody(BodyEntry& body, bool forStep, bool posesRead) {
    Rigidbody& r = *body.rigidbody;
    btRigidBody* rb = body.rb();
    Transform& t = *body.transform;
    // A dynamic body not written back yet (new, or its pose set through the Rigidbody) takes
    // the transform's pose whether or not the transform moved.
    if (!posesRead && (!body.stamp.Matches(t) || (!r._isKinematic && !body.written))) {
        Vector3 p;
        Quaternion q;
        WorldPose(t, p, q);
        if (r._isKinematic) {
            body.SetBodyPose(ToBt(p, q));
            _boundsCurrent = false;
        } else if (!body.written || !SamePose(p, q, body.writtenPosition, body.writtenRotation)) {
            body.SetBodyPose(ToBt(p, q));
            rb->setInterpolationWorldTransform(rb->getWorldTransform());
            rb->activate(true);
            body.written = true;
            body.writtenPosition = p;
            body.writtenRotation = q;
            _boundsCurrent = false;
        }
        body.stamp.Take(t);
    }
    int layer = body.object->layer();
    if (layer != body.proxy.layer) {
        body.proxy.layer = layer;
        RemoveProxy(body.proxy);
        AddProxy(body.proxy);
    }
    // Limbs moved by animation carry their colliders along.
    if (!posesRead && !body.solids.empty()) {
        bool changed = false;
        btCompoundShape& compound = *body.proxy.compound;
        const btTransform toCenter = body.toCenter;
        for (ColliderEntry* c : body.solids) {
            Transform& ct = *c->transform;
            if (c->stamp.Matches(ct))
                continue;
            c->stamp.Take(ct);
            if (c->stamp.LossyScale(ct) != c->scale) {
                c->shapeDirty = true;
                _topologyDirty = true;
            }
            btTransform rel = RelativePose(c->stamp, ct, t);
            if (c->relativeValid && rel == c->relative)
                continue;
            c->relative = rel;
            c->relativeValid = true;
            for (std::size_t i = 0; i < c->shapes.size(); ++i)
                compound.updateChildTransform(c->firstChild + static_cast<int>(i),
                                              toCenter * rel * c->primitiveOffsets[i], false);
            changed = true;
        }
        if (changed) {
            _boundsCurrent = false;
            compound.recalculateLocalAabb();
            // Bullet counts no in-place child move; the dispatcher reads this count instead.
            compound.setUserIndex(static_cast<int>(static_cast<unsigned>(compound.getUserIndex()) + 1u));
            if (!r._isKinematic)
                rb->activate(true);
        }
    }
    if (forStep && !r._isKinematic && body.group()) {
        // Bullet sleeps a body after two calm seconds, a figure only when all its limbs are
        // calm: a fallen ragdoll would lie twitching for most of that. Its limbs count their
        // calm time faster, so it settles within half a second of lying still.
        const btScalar calm = rb->getDeactivationTime();
        if (calm > 0 && rb->getActivationState() == ACTIVE_TAG)
            rb->setDeactivationTime(calm + _stepDt * (gDeactivationTime / kLimbCalmSeconds - 1));
    }
    if (forStep && !r._isKinematic) {
        float dt = _stepDt > 0 ? _stepDt : 0.02f;
        // Two powf a body a step showed in profiles: the factors change only with the drags or
        // the step length, and nothing else sets a body's damping.
        if (!body.damped || body.dampedFor[0] != r._drag || body.dampedFor[1] != r._angularDrag ||
            body.dampedFor[2] != dt) {
            auto damping = [dt](float drag) {
                if (drag <= 0)
                    return 0.0f;
                return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
            };
            rb->setDamping(damping(r._drag), damping(r._angularDrag));
            body.damped = true;
            body.dampedFor[0] = r._drag;
            body.dampedFor[1] = r._angularDrag;
            body.dampedFor[2] = dt;
        }
        rb->setGravity(r._useGravity ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
    }
}

void BulletWorld::SyncOwnProxy(ColliderEntry& entry, bool forStep, bool posesRead) {
    Proxy& proxy = *entry.own;
    Transform& t = *entry.transform;
    if (!posesRead && (!proxy.posed || !entry.stamp.Matches(t))) {
        Vector3 p;
        Quaternion q;
        WorldPose(t, p, q);
        if (!proxy.posed || !SamePose(p, q, proxy.position, proxy.rotation)) {
            proxy.position = p;
            proxy.rotation = q;
            proxy.posed = true;
            proxy.movedSinceStep = true;
            proxy.boundsKept = false;
            proxy.object->setWorldTransform(ToBt(p, q));
            _boundsCurrent = false;
        }
        if (WorldScale(t) != entry.scale) {
            entry.shapeDirty = true;
            _topologyDirty = true;
        }
        entry.stamp.Take(t);
    }
    if (forStep && !entry.body) {
        // A static collider that moved since the last step acts as kinematic for this one, so
        // the bodies it touches wake up and get pushed; one that stays still lets them sleep.
        int flags = proxy.object->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        flags |= proxy.movedSinceStep ? btCollisionObject::CF_KINEMATIC_OBJECT
                                      : btCollisionObject::CF_STATIC_OBJECT;
        proxy.object->setCollisionFlags(flags);
    }
    if (forStep)
        proxy.movedSinceStep = false;
    int layer = entry.object->layer();
    if (layer != proxy.layer) {
        proxy.layer = layer;
        RemoveProxy(proxy);
        AddProxy(proxy);
    }
}

void BulletWorld::SyncPoses(bool forStep) {
    // Nothing moved since every pose was read: a query has only layers to look at, a step only
    // its per-step settings.
    const bool posesRead = _posesReadAt == Transform::changeCount() && !_topologyDirty && !_jointsDirty &&
                           _layerMatrixVersion == Physics::layerMatrixVersion();
    if (posesRead && !forStep) {
        if (_layersReadAt != SceneObject::layerChangeCount())
            SyncLayers();
        return;
    }
    if (_topologyDirty)
        Rebuild();
    for (auto& b : _bodies)
        SyncBody(*b, forStep, posesRead);
    for (auto& c : _colliders)
        if (c->own)
            SyncOwnProxy(*c, forStep, posesRead);
    // A scale change seen above rebuilds the shapes before Bullet uses them.
    if (_topologyDirty)
        Rebuild();
    if (_jointsDirty)
        RebuildJoints();
    if (_layerMatrixVersion != Physics::layerMatrixVersion())
        RefreshLayers();
    _posesReadAt = Transform::changeCount();
    _layersReadAt = SceneObject::layerChangeCount();
}

void BulletWorld::SyncLayers() {
    _layersReadAt = SceneObject::layerChangeCount();
    for (auto& b : _bodies)
        if (b->object->layer() != b->proxy.layer) {
            b->proxy.layer = b->object->layer();
            RemoveProxy(b->proxy);
            AddProxy(b->proxy);
        }
    for (auto& c : _colliders)
        if (c->own && c->object->layer() != c->own->layer) {
            c->own->layer = c->object->layer();
            RemoveProxy(*c->own);
            AddProxy(*c->own);
        }
}

void BulletWorld::RefreshLayers() {
    _layerMatrixVersion = Physics::layerMatrixVersion();
    // Re-adding every object lets the pair filter see each pair again; contacts that still hold
    // are found again within the same step.
    for (auto& b : _bodies) {
        RemoveProxy(b->proxy);
        AddProxy(b->proxy);
    }
    for (auto& c : _colliders)
        if (c->own) {
            RemoveProxy(*c->own);
            AddProxy(*c->own);
        }
}

void BulletWorld::PrepareQueries() {
    SyncPoses(false);
    if (_boundsCurrent)
        return;
    _dynamics->updateAabbs();
    _boundsCurrent = true;
}

btCollisionObject& BulletWorld::BoxProbe(const btVector3& halfExtents, const btTransform& pose) {
    // Without a margin the implicit dimensions are the half extents themselves.
    _probeBox->setImplicitShapeDimensions(halfExtents);
    _probe->setWorldTransform(pose);
    return *_probe;
}

void BulletWorld::WriteBack() {
    for (auto& b : _bodies) {
        Rigidbody& r = *b->rigidbody;
        btRigidBody* rb = b->rb();
        if (r._isKinematic || !rb->isActive())
            continue;
        const btTransform pose = b->BodyPose();
        Transform& t = r.transform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // What the transform reads back (rounded through its parents) is what the next step compares.
        b->written = true;
        WorldPose(t, b->writtenPosition, b->writtenRotation);
    }
}

void BulletWorld::Step(float dt) {
    _stepDt = dt;
    // The world hands its gravity to every awake body; each body's own comes after it (SyncBody),
    // so the world's needs handing out again only when it changes.
    const btVector3 gravity = ToBt(Physics::gravity());
    if (!(gravity == _worldGravity)) {
        _worldGravity = gravity;
        _dynamics->setGravity(gravity);
    }
    if (_materialsReadAt != PhysicMaterial::changeCount()) {
        _materialsReadAt = PhysicMaterial::changeCount();
        _dispatcher->ForgetRestingPairs();
    }
    SyncPoses(true);
    FlushPendingExits();
    // A falling ragdoll lands on its knees and elbows with the whole figure's weight; one
    // solver pass per fixed step lets joints fold past their limits and limbs sink into the
    // floor. While one is awake the world steps in quarters; otherwise in one.
    bool ragdollLoose = false;
    for (const auto& b : _bodies)
        ragdollLoose = ragdollLoose || (b->group() && !b->rigidbody->_isKinematic && b->rb()->isActive());
    const int substeps = ragdollLoose ? kRagdollSubsteps : 1;
    _dynamics->stepSimulation(dt, substeps, dt / static_cast<float>(substeps));
    _boundsCurrent = false;
    ++_stepCount;
    WriteBack();
    CollectContacts();
    Dispatch();
}

}  // namespace platform::detail
