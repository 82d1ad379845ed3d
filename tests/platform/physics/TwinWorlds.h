#pragma once
// Two copies of one Bullet world as the engine builds them, stepped side by side by the tests of
// the physics module's Bullet pieces, and the first difference between them, bit for bit, in
// every body's motion and every contact manifold (points, impulses, ages).

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/physics/BulletCompoundPairs.h"
#include "platform/physics/BulletRestingPairs.h"

namespace twin_worlds {

using platform::detail::CompoundPairAlgorithm;
using platform::detail::RestingPairDispatcher;

constexpr float kStep = 0.02f;

// One world as the engine builds them: every object a compound with a child tree, the floor a
// plain static collision object (never asleep itself), bodies with the engine's sleep thresholds.
// With `figures`, it also holds compounds of many children: a figure whose limbs swing in place,
// a wall of blocks with a hole that slides through it and through the boxes, and a dumbbell.
struct World {
    static btDefaultCollisionConstructionInfo Sizes() {
        btDefaultCollisionConstructionInfo sizes;
        sizes.m_customCollisionAlgorithmMaxElementSize = static_cast<int>(sizeof(CompoundPairAlgorithm));
        return sizes;
    }
    btDefaultCollisionConfiguration config{Sizes()};
    CompoundPairAlgorithm::CreateFunc compoundPairCreate;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btCollisionObject* floor = nullptr;
    btRigidBody* arm = nullptr;     // kinematic, still, one child resting on the floor
    btRigidBody* paddle = nullptr;  // kinematic, moved by the script
    btRigidBody* figure = nullptr;  // kinematic, limbs swinging in place
    btRigidBody* wall = nullptr;    // kinematic, sliding through the figure and the boxes
    std::vector<btRigidBody*> bodies;

    // `resting`: the engine's resting-pair dispatcher; `compoundPairs`: its compound pair
    // algorithm; `figures`: the compounds of many children.
    explicit World(bool resting, bool compoundPairs = false, bool figures = false) {
        if (resting) {
            dispatcher = std::make_unique<RestingPairDispatcher>(&config);
        } else {
            dispatcher = std::make_unique<btCollisionDispatcher>(&config);
        }
        if (compoundPairs)
            dispatcher->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE,
                                                    &compoundPairCreate);
        dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &config);
        dynamics->setGravity(btVector3(0, -9.81f, 0));

        auto ground = std::make_unique<btCollisionObject>();
        ground->setCollisionShape(Compound(btVector3(10, 0.5f, 10), btVector3(0, 0, 0)));
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        floor = ground.get();
        objects.push_back(std::move(ground));
        // Every object in one filter group, as the engine has them (its own filter decides).
        dynamics->addCollisionObject(floor, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // Boxes resting on the floor and on each other, a ball, all soon asleep.
        const btVector3 places[] = {
            {0, 0.5f, 0}, {0, 1.5f, 0.02f}, {2, 0.5f, 0}, {-2, 0.5f, 1}, {3, 0.5f, -2}};
        for (const btVector3& at : places)
            bodies.push_back(Body(Compound(btVector3(0.5f, 0.5f, 0.5f), btVector3(0, 0, 0)), at, 1));
        auto ball = std::make_unique<btCompoundShape>(true, 1);
        shapes.push_back(std::make_unique<btSphereShape>(0.5f));
        ball->addChildShape(btTransform::getIdentity(), shapes.back().get());
        shapes.push_back(std::move(ball));
        bodies.push_back(
            Body(static_cast<btCompoundShape*>(shapes.back().get()), btVector3(-4, 0.5f, -1), 1));

        arm = Kinematic(Compound(btVector3(0.2f, 0.2f, 0.2f), btVector3(0, -0.3f, 0)), btVector3(5, 0.5f, 4));
        paddle = Kinematic(Compound(btVector3(0.25f, 0.75f, 3), btVector3(0, 0, 0)), btVector3(-8, 0.75f, 0));
        if (figures)
            AddFigures();
    }

    // A figure of six limbs near the boxes, a dumbbell (two boxes and a ball) on the floor, and a
    // wall of 5 x 4 blocks less a 2 x 2 hole that starts beyond them.
    void AddFigures() {
        auto body = std::make_unique<btCompoundShape>(true, 6);
        for (int i = 0; i < 6; ++i) {
            shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.08f + 0.01f * i, 0.25f, 0.08f)));
            body->addChildShape(btTransform(btQuaternion::getIdentity(),
                                            btVector3(0.3f * (i % 3) - 0.3f, 0.55f * (i / 3), 0)),
                                shapes.back().get());
        }
        shapes.push_back(std::move(body));
        figure = Kinematic(static_cast<btCompoundShape*>(shapes.back().get()), btVector3(1, 0.3f, 2));

        auto bell = std::make_unique<btCompoundShape>(true, 3);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.2f, 0.2f, 0.2f)));
        bell->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-0.4f, 0, 0)),
                            shapes.back().get());
        bell->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.4f, 0, 0)),
                            shapes.back().get());
        shapes.push_back(std::make_unique<btSphereShape>(0.12f));
        bell->addChildShape(btTransform::getIdentity(), shapes.back().get());
        shapes.push_back(std::move(bell));
        bodies.push_back(
            Body(static_cast<btCompoundShape*>(shapes.back().get()), btVector3(1, 0.25f, -1.5f), 2));

        auto blocks = std::make_unique<btCompoundShape>(true, 16);
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.3f, 0.4f)));
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 5; ++column)
                if (!((row == 1 || row == 2) && (column == 2 || column == 3)))
                    blocks->addChildShape(btTransform(btQuaternion::getIdentity(),
                                                      btVector3(0, 0.6f * row, 0.8f * column - 1.6f)),
                                          shapes.back().get());
        shapes.push_back(std::move(blocks));
        wall = Kinematic(static_cast<btCompoundShape*>(shapes.back().get()), btVector3(-6, 0.3f, 0.3f));
    }

    ~World() {
        for (int i = dynamics->getNumCollisionObjects() - 1; i >= 0; --i)
            dynamics->removeCollisionObject(dynamics->getCollisionObjectArray()[i]);
    }

    btCompoundShape* Compound(const btVector3& halfExtents, const btVector3& childAt) {
        auto compound = std::make_unique<btCompoundShape>(true, 1);
        shapes.push_back(std::make_unique<btBoxShape>(halfExtents));
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), childAt), shapes.back().get());
        shapes.push_back(std::move(compound));
        return static_cast<btCompoundShape*>(shapes.back().get());
    }

    btRigidBody* Body(btCompoundShape* shape, const btVector3& at, float mass) {
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), at);
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(0.1f, 0.1f);
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        dynamics->addRigidBody(raw, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        return raw;
    }

    btRigidBody* Kinematic(btCompoundShape* shape, const btVector3& at) {
        btRigidBody* body = Body(shape, at, 0);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->forceActivationState(DISABLE_DEACTIVATION);
        return body;
    }

    // The floor moved by its transform, flagged kinematic for the step as the engine does.
    void MoveFloor(float dy) {
        btTransform t = floor->getWorldTransform();
        t.getOrigin() += btVector3(0, dy, 0);
        floor->setWorldTransform(t);
        floor->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    }

    // The arm's child moved in place, with the count the dispatcher reads.
    void MoveArmChild(float dy) {
        auto* compound = static_cast<btCompoundShape*>(arm->getCollisionShape());
        btTransform child = compound->getChildTransform(0);
        child.getOrigin() += btVector3(0, dy, 0);
        compound->updateChildTransform(0, child, true);
        compound->setUserIndex(compound->getUserIndex() + 1);
    }

    // The figure's limbs swing from the start; from step 200 the paddle sweeps through the
    // boxes, and the wall from step 100.
    void StepOnce(int step) {
        if (step >= 200) {
            btTransform t = paddle->getWorldTransform();
            t.getOrigin() += btVector3(0.04f, 0, 0);
            paddle->setWorldTransform(t);
        }
        if (figure) {
            auto* limbs = static_cast<btCompoundShape*>(figure->getCollisionShape());
            for (int i = 0; i < 3; ++i) {
                btTransform limb = limbs->getChildTransform(i);
                limb.setRotation(btQuaternion(btVector3(0, 0, 1), 0.8f * std::sin(0.05f * step + i)));
                limbs->updateChildTransform(i, limb, i == 2);
            }
            limbs->setUserIndex(limbs->getUserIndex() + 1);
        }
        if (wall && step >= 100) {
            btTransform t = wall->getWorldTransform();
            t.getOrigin() += btVector3(0.03f, 0, 0);
            wall->setWorldTransform(t);
        }
        dynamics->stepSimulation(kStep, 1, kStep);
        if (floor->getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT)
            floor->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
};

inline std::string Bits(const void* p, std::size_t n) {
    std::ostringstream out;
    const auto* bytes = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        out << std::hex << static_cast<int>(bytes[i]);
    return out.str();
}

template <class T>
bool Same(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool SameVector(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// The first difference between the two worlds, or "".
inline std::string Difference(World& a, World& b) {
    for (std::size_t i = 0; i < a.bodies.size(); ++i) {
        const btTransform& ta = a.bodies[i]->getWorldTransform();
        const btTransform& tb = b.bodies[i]->getWorldTransform();
        if (!SameVector(ta.getOrigin(), tb.getOrigin()) || !Same(ta.getBasis(), tb.getBasis()))
            return "body " + std::to_string(i) + " pose " + Bits(&ta, sizeof ta) + " vs " +
                   Bits(&tb, sizeof tb);
        if (!SameVector(a.bodies[i]->getLinearVelocity(), b.bodies[i]->getLinearVelocity()) ||
            !SameVector(a.bodies[i]->getAngularVelocity(), b.bodies[i]->getAngularVelocity()))
            return "body " + std::to_string(i) + " velocity";
        if (a.bodies[i]->getActivationState() != b.bodies[i]->getActivationState())
            return "body " + std::to_string(i) + " activation";
    }
    const int manifolds = a.dispatcher->getNumManifolds();
    if (manifolds != b.dispatcher->getNumManifolds())
        return "manifold count " + std::to_string(manifolds) + " vs " +
               std::to_string(b.dispatcher->getNumManifolds());
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* ma = a.dispatcher->getManifoldByIndexInternal(m);
        const btPersistentManifold* mb = b.dispatcher->getManifoldByIndexInternal(m);
        const std::string where = "manifold " + std::to_string(m);
        if (ma->getNumContacts() != mb->getNumContacts())
            return where + " points " + std::to_string(ma->getNumContacts()) + " vs " +
                   std::to_string(mb->getNumContacts());
        for (int i = 0; i < ma->getNumContacts(); ++i) {
            const btManifoldPoint& pa = ma->getContactPoint(i);
            const btManifoldPoint& pb = mb->getContactPoint(i);
            const std::string point = where + " point " + std::to_string(i);
            if (pa.m_lifeTime != pb.m_lifeTime)
                return point + " age " + std::to_string(pa.m_lifeTime) + " vs " +
                       std::to_string(pb.m_lifeTime);
            if (!SameVector(pa.m_localPointA, pb.m_localPointA) ||
                !SameVector(pa.m_localPointB, pb.m_localPointB) ||
                !SameVector(pa.m_positionWorldOnA, pb.m_positionWorldOnA) ||
                !SameVector(pa.m_positionWorldOnB, pb.m_positionWorldOnB) ||
                !SameVector(pa.m_normalWorldOnB, pb.m_normalWorldOnB) ||
                !Same(pa.m_distance1, pb.m_distance1))
                return point + " place";
            if (!Same(pa.m_combinedFriction, pb.m_combinedFriction) ||
                !Same(pa.m_combinedRestitution, pb.m_combinedRestitution))
                return point + " surface";
            if (!Same(pa.m_appliedImpulse, pb.m_appliedImpulse) ||
                !Same(pa.m_appliedImpulseLateral1, pb.m_appliedImpulseLateral1))
                return point + " impulse";
        }
    }
    return "";
}

// Bullet's contact-added callback, as the engine uses it: it sets the combined surface of the
// points of objects flagged for it.
inline bool SlipperyContact(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                            const btCollisionObjectWrapper*, int, int) {
    point.m_combinedFriction = 0.125f;
    return true;
}

struct ContactCallbackScope {
    ContactAddedCallback saved = gContactAddedCallback;
    ContactCallbackScope() { gContactAddedCallback = SlipperyContact; }
    ~ContactCallbackScope() { gContactAddedCallback = saved; }
    ContactCallbackScope(const ContactCallbackScope&) = delete;
    ContactCallbackScope& operator=(const ContactCallbackScope&) = delete;
};

using Script = void (*)(World&, int step);

struct Case {
    const char* name;
    Script script;
};

// Each case disturbs the resting world once at step 160, after everything fell asleep, in a way
// a skipped pair must notice; the paddle then sweeps through from step 200.
inline const Case kCases[] = {
    {"left alone until the paddle comes", [](World&, int) {}},
    {"floor friction changed",
     [](World& w, int step) {
         if (step == 160)
             w.floor->setFriction(0.2f);
     }},
    {"floor moved by its transform",
     [](World& w, int step) {
         if (step == 160)
             w.MoveFloor(-0.004f);
     }},
    {"still kinematic's child moved in place",
     [](World& w, int step) {
         if (step == 160)
             w.MoveArmChild(-0.01f);
     }},
    {"floor asks for the contact callback",
     [](World& w, int step) {
         if (step == 160)
             w.floor->setCollisionFlags(w.floor->getCollisionFlags() |
                                        btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
     }},
};

// Runs `script` on both worlds and steps them together: the first difference with its step, or "".
inline std::string SideBySide(World& a, World& b, Script script, int steps) {
    for (int step = 0; step < steps; ++step) {
        script(a, step);
        script(b, step);
        a.StepOnce(step);
        b.StepOnce(step);
        const std::string difference = Difference(a, b);
        if (!difference.empty())
            return difference + ", step " + std::to_string(step);
    }
    return "";
}

}  // namespace twin_worlds
