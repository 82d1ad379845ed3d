#pragma once
// Internal to platform/physics: the Bullet side of one scene's physics world. Nothing outside
// this folder (and its tests) includes it.
//
// Every Bullet object here carries a btCompoundShape, even for a single box: the collision
// algorithm of a pair then never changes type, so colliders can be added, removed and resized in
// place without dropping the pair's contact history, and a contact's child index always tells
// which collider it belongs to.

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/physics/BulletRestingPairs.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsEnums.h"

namespace platform {

class Scene;
class SceneObject;
class Rigidbody;
class Joint;
class Transform;

namespace detail {

// Closer than this counts as touching (Bullet keeps manifold points a little beyond contact);
// contacts and the shape check share it, so a pose the check passes is one that sends no contact.
constexpr float kContactOffset = 0.01f;

struct BodyEntry;
struct ColliderEntry;

// The transforms from one up to the root with their versions, as last read. The same versions
// again mean that its world pose, its pose relative to any of them and its scale are as they
// were: every change bumps the version of the transform changed, and a re-parent that of the one
// moved. Each step and each query reads the poses of every body and collider, and most of them
// have not moved since the last read.
struct ChainStamp {
    static constexpr int kMaxDepth = 16;
    const Transform* links[kMaxDepth] = {};
    unsigned versions[kMaxDepth] = {};
    int count = -1;  // -1: not taken (or too deep to keep): never matches

    bool Matches(const Transform& t) const;
    void Take(const Transform& t);
    // The lossyScale of `t` (the leaf taken last), read from the links' local scales.
    Vector3 LossyScale(const Transform& t) const;
    void Clear() { count = -1; }
};

// One Bullet collision object: a body with the compound of its solid colliders, or a single
// collider of its own (a static collider, or a trigger, which never merges into a body's shape).
struct Proxy {
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> childOwner;  // per compound child; null for the placeholder
    BodyEntry* body = nullptr;               // messages of its contacts go to this body's object
    ColliderEntry* single = nullptr;         // set for a collider's own proxy
    int layer = 0;
    bool inWorld = false;
    bool posed = false;
    // Its bounds in Bullet's broadphase were worked out since it last moved or changed shape, and
    // it has not moved since: a static collider's, or a sleeping body's (see SettledWorld).
    bool boundsKept = false;
    // A collider's own proxy moved since the last step began (a query in between may have
    // synced the move already): it acts as kinematic for the step.
    bool movedSinceStep = false;
    Vector3 position;
    Quaternion rotation;
};

struct ColliderEntry {
    Collider* collider = nullptr;
    // The collider's transform and object, kept: every step and query reads them.
    Transform* transform = nullptr;
    SceneObject* object = nullptr;
    BodyEntry* body = nullptr;   // the body it belongs to, as last resolved
    bool solidChild = false;     // part of body->proxy's compound
    std::unique_ptr<Proxy> own;  // static colliders and triggers
    std::vector<ShapePrimitive> primitives;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // one per primitive, scaled
    std::vector<btTransform> primitiveOffsets;              // per primitive, in collider space
    Vector3 scale = Vector3::one();
    bool shapeDirty = true;
    int firstChild = -1;   // in the body's compound
    btTransform relative;  // collider pose relative to the body, as last written to the compound
    bool relativeValid = false;
    ChainStamp stamp;  // the collider's transform chain when its pose was last synced
    // The ragdoll group of the body it belonged to (compared, never read): a collider handed
    // between bodies of one group keeps its contacts, since their messages go to the same place.
    const void* group = nullptr;
};

struct BodyEntry {
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;  // the body's, kept as the collider's
    SceneObject* object = nullptr;
    Proxy proxy;
    std::unique_ptr<btEmptyShape> placeholder;
    std::vector<ColliderEntry*> solids;
    bool childrenDirty = true;
    bool massDirty = true;
    bool written = false;  // a pose was written back to the transform
    // Bullet's prediction of its motion was made while it lay asleep without speed: it would
    // give the same again (see SettledWorld).
    bool restPredicted = false;
    ChainStamp stamp;  // the body's transform chain when its pose was last synced
    Vector3 writtenPosition;
    Quaternion writtenRotation;
    bool damped = false;      // the damping below was given to Bullet
    float dampedFor[3] = {};  // drag, angular drag and step length it was worked out for
    // Bullet moves a body about its centre of mass: its world transform is the body's pose
    // times this offset, and the compound's children are shifted by the inverse. The inverse is
    // kept (every step reads it for every body) and set only through SetCenterOfMass.
    btTransform centerOfMass = btTransform::getIdentity();
    btTransform toCenter = btTransform::getIdentity();
    void SetCenterOfMass(const btVector3& center) {
        centerOfMass.setOrigin(center);
        toCenter = centerOfMass.inverse();
    }
    btRigidBody* rb() const { return static_cast<btRigidBody*>(proxy.object.get()); }
    // The pose of the body's transform, from Bullet's pose of its centre of mass.
    btTransform BodyPose() const { return rb()->getWorldTransform() * toCenter; }
    void SetBodyPose(const btTransform& pose) const;
    // The ragdoll group (Rigidbody::_group), or null.
    const Rigidbody* group() const;
    // Where the messages of this body's contacts go.
    SceneObject& messageTarget() const;
};

// One joint component and, while both of its bodies are in the world, its Bullet constraint.
struct JointEntry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyEntry* own = nullptr;
    BodyEntry* connected = nullptr;
    bool dirty = true;
    bool reportedNoBody = false;
};

// A touching collider pair of one step, in the order of the lower instance id first.
struct PairRecord {
    std::uint64_t key = 0;
    ColliderEntry* a = nullptr;
    ColliderEntry* b = nullptr;
    Ref<Collider> colliderA, colliderB;
    Ref<Rigidbody> bodyA, bodyB;
    Ref<SceneObject> objectA, objectB;  // where the messages of each side go
    bool trigger = false;
    // Its exit went out, or is queued, outside the step's merge (a collider left, a body
    // changed): the merge skips it. Kept in place while the step's messages index the list.
    bool ended = false;
    // Its points: the runs _runs[firstRun, firstRun + runCount), in the order found.
    int firstRun = 0;
    int runCount = 0;
};

struct RawPoint {
    Vector3 point;
    Vector3 normalTowardsA;
    float separation;
};

// Points of one pair found one after another: _points[first, first + count).
struct PointRun {
    std::uint64_t key;
    ColliderEntry* a;
    ColliderEntry* b;
    int first;
    int count;
};

enum class ContactPhase { Enter, Stay, Exit };

// One message of the step: enters and stays index the step's pairs, exits the last step's.
struct StepEvent {
    ContactPhase phase;
    int pair;
};

class BulletWorld {
public:
    explicit BulletWorld(Scene& scene);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    static BulletWorld* For(const Component& component);

    void AddCollider(Collider& collider);
    // Ends the collider's contacts (exit messages) and drops it. `notify` false: silent (destructor).
    void RemoveCollider(Collider& collider, bool notify);
    void ColliderChanged(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body, bool notify);
    void BodySettingsChanged(Rigidbody& body);
    // The body's centre of mass moved: its children are laid out again at the next step.
    void BodyShapeChanged(Rigidbody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);

    void Step(float dt);
    // Brings Bullet's poses and bounds up to the transforms, for queries between steps.
    void PrepareQueries();
    // The box that overlap queries test with (no margin), posed and sized for one query: valid
    // until the next call. Kept, so that a query builds no Bullet objects.
    btCollisionObject& BoxProbe(const btVector3& halfExtents, const btTransform& pose);
    int stepCount() const { return _stepCount; }

    // The collider of a contact or hit: the object and its compound child index.
    Collider* ColliderAt(const btCollisionObject* object, int childIndex) const;
    static Proxy* ProxyOf(const btCollisionObject* object);
    // The body's entry when it is in `world`, else null.
    static BodyEntry* EntryOfBody(const Rigidbody& body, const BulletWorld* world);
    btDiscreteDynamicsWorld& dynamics() { return *_dynamics; }

    // Body state (only for bodies in this world).
    void ApplyBodyMotionSettings(BodyEntry& entry);

private:
    void Rebuild();
    void ResolveAttachment(ColliderEntry& entry);
    void BuildShapes(ColliderEntry& entry);
    void BuildOwnProxy(ColliderEntry& entry);
    void RebuildBodyChildren(BodyEntry& body);
    void UpdateMass(BodyEntry& body);
    btVector3 CenterOfMass(const BodyEntry& body) const;
    void MoveCenterOfMass(BodyEntry& body, const btVector3& center);
    void RebuildJoints();
    void BuildConstraint(JointEntry& entry);
    void DropConstraint(JointEntry& entry);
    void DropConstraintsOf(const BodyEntry* body);
    void AddProxy(Proxy& proxy);
    void RemoveProxy(Proxy& proxy);
    void SyncPoses(bool forStep);
    void SyncLayers();
    // `posesRead`: no transform changed since the last sync read them all.
    void SyncBody(BodyEntry& body, bool forStep, bool posesRead);
    void SyncOwnProxy(ColliderEntry& entry, bool forStep, bool posesRead);
    void RefreshLayers();
    void WriteBack();
    void CollectContacts();
    void SortByPair();
    void Dispatch();
    void Deliver(ContactPhase phase, const PairRecord& pair);
    // Ends the entry's pairs with exit messages (queued while messages are going out).
    void EndPairsOf(const ColliderEntry* entry);
    // Ends them without messages (the collider or body is being freed).
    void DropPairsOf(const ColliderEntry* entry);
    void FlushPendingExits();
    // Inline: read twice for every contact point of every step.
    static ColliderEntry* EntryAt(const Proxy& proxy, int childIndex) {
        if (childIndex >= 0 && childIndex < static_cast<int>(proxy.childOwner.size()))
            return proxy.childOwner[static_cast<std::size_t>(childIndex)];
        return proxy.single;
    }

    Scene& _scene;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    // Makes the algorithm of every compound pair; outlives the dispatcher that calls it.
    std::unique_ptr<btCollisionAlgorithmCreateFunc> _compoundPairs;
    std::unique_ptr<RestingPairDispatcher> _dispatcher;
    std::unique_ptr<btDbvtBroadphase> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btBoxShape> _probeBox;
    std::unique_ptr<btCollisionObject> _probe;

    std::vector<std::unique_ptr<ColliderEntry>> _colliders;
    // Parents before children, so writing a pose back never moves a body written before it.
    std::vector<std::unique_ptr<BodyEntry>> _bodies;
    std::vector<std::unique_ptr<JointEntry>> _joints;
    bool _topologyDirty = false;
    bool _jointsDirty = false;
    unsigned _layerMatrixVersion = 0;
    int _stepCount = 0;
    float _lastDt = 0;

    std::vector<RawPoint> _points;
    std::vector<PointRun> _runs;  // sorted by pair (SortByPair); the points stay where found
    std::vector<PairRecord> _current;
    std::vector<PairRecord> _previous;
    std::vector<StepEvent> _events;
    std::vector<PairRecord> _pendingExits;
    bool _dispatching = false;
    bool _rebuilding = false;
    // Bullet's bounds match its poses (set by a query's update, cleared by any pose written or
    // step taken): queries in a row between two steps update them once.
    bool _boundsCurrent = false;
    // Transform::changeCount() when the last sync read every pose (kNotRead: a change the count
    // does not see, such as a body's settings, came since): queries in a row between two steps,
    // with nothing moved in between, read the poses once.
    static constexpr unsigned long long kNotRead = ~0ull;
    unsigned long long _posesReadAt = kNotRead;
    unsigned long long _layersReadAt = kNotRead;  // SceneObject::layerChangeCount(), likewise
    // PhysicMaterial::changeCount() at the last step: contacts combine materials as they are found.
    unsigned long long _materialsReadAt = kNotRead;
    float _stepDt = 0.02f;
    btVector3 _worldGravity;  // as last given to Bullet's world
};

// Engine ↔ Bullet conversions.
inline btVector3 ToBt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBt(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBt(const btVector3& v) {
    return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w());
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

}  // namespace detail
}  // namespace platform
