// What the world leaves alone once it has settled: whenever the world brings its bounds up (a
// query, or the start of a step), each object's bounds in Bullet's broadphase must be what Bullet
// would work out for it afresh, and each sleeping body's predicted pose what Bullet would predict
// for it, whatever moved, grew, changed layer, fell asleep or woke in between.

#include <LinearMath/btTransformUtil.h>
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstring>

#include <string>

#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

// Bullet's own bounds of an object: its shape's box where it stands, and for a moving body also
// where it is predicted to go, grown by the contact threshold.
void FreshBounds(const btCollisionWorld& world, const btCollisionObject& object, btVector3& lo,
                 btVector3& hi) {
    const btVector3 grow(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    lo -= grow;
    hi += grow;
    if (world.getDispatchInfo().m_useContinuous &&
        object.getInternalType() == btCollisionObject::CO_RIGID_BODY && !object.isStaticOrKinematicObject()) {
        btVector3 lo2;
        btVector3 hi2;
        object.getCollisionShape()->getAabb(object.getInterpolationWorldTransform(), lo2, hi2);
        lo.setMin(lo2 - grow);
        hi.setMax(hi2 + grow);
    }
}

class SettledWorldTest : public sgtest::EngineTest {
protected:
    SettledWorldTest() {
        floor = &scene().CreateObject("Floor");
        floor->AddComponent<BoxCollider>().size(Vector3(20, 1, 20));
        floor->transform().position(Vector3(0, -0.5f, 0));
        post = &scene().CreateObject("Post");
        post->AddComponent<BoxCollider>().size(Vector3(0.5f, 2, 0.5f));
        post->transform().position(Vector3(3, 1, 0));
        for (int i = 0; i < 3; ++i) {
            SceneObject& box = scene().CreateObject("Box");
            box.transform().position(Vector3(-2.0f + 1.5f * static_cast<float>(i), 0.5f, 0));
            box.AddComponent<BoxCollider>();
            boxes[i] = &box.AddComponent<Rigidbody>();
        }
        SceneObject& ball = scene().CreateObject("Ball");
        ball.transform().position(Vector3(0, 0.5f, 2));
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<Rigidbody>();
    }

    // The first object whose kept bounds differ from Bullet's fresh ones, or whose predicted pose
    // (asleep) differs from Bullet's prediction, or "".
    std::string Stale() {
        const detail::BulletWorld* bullet = detail::BulletWorld::For(*boxes[0]);
        if (!bullet)
            return "no world";
        auto& world = const_cast<detail::BulletWorld*>(bullet)->dynamics();
        for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
            const btCollisionObject& object = *world.getCollisionObjectArray()[i];
            btVector3 lo;
            btVector3 hi;
            FreshBounds(world, object, lo, hi);
            const btBroadphaseProxy* handle = object.getBroadphaseHandle();
            bool same = lo == handle->m_aabbMin && hi == handle->m_aabbMax;
            const btRigidBody* body = btRigidBody::upcast(&object);
            if (body && !body->isActive() && !body->isStaticOrKinematicObject()) {
                btTransform predicted;
                btTransformUtil::integrateTransform(body->getWorldTransform(), body->getLinearVelocity(),
                                                    body->getAngularVelocity(), 0.02f, predicted);
                same = same && std::memcmp(&predicted, &body->getInterpolationWorldTransform(),
                                           sizeof predicted) == 0;
            }
            if (!same) {
                const detail::Proxy* proxy = detail::BulletWorld::ProxyOf(&object);
                const SceneObject& owner = proxy->single ? proxy->single->collider->sceneObject()
                                                         : proxy->body->rigidbody->sceneObject();
                return owner.name() + (object.isActive() ? " (awake)" : " (asleep)");
            }
        }
        return "";
    }

    // A query brings the world's bounds up first: then they must all be fresh.
    std::string Query() {
        RaycastHit hit;
        Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit);
        return Stale();
    }

    SceneObject* floor = nullptr;
    SceneObject* post = nullptr;
    Rigidbody* boxes[3] = {};
};

using Change = void (*)(SceneObject& floor, SceneObject& post, Rigidbody* boxes[3]);

struct Case {
    const char* name;
    Change change;
};

const Case kCases[] = {
    {"a static collider moved by its transform",
     [](SceneObject&, SceneObject& post, Rigidbody**) { post.transform().position(Vector3(1, 1, 0.2f)); }},
    {"a static collider grown",
     [](SceneObject&, SceneObject& post, Rigidbody**) {
         post.GetComponent<BoxCollider>()->size(Vector3(3, 2, 0.5f));
     }},
    {"a static collider moved to another layer",
     [](SceneObject& floor, SceneObject&, Rigidbody**) { floor.layer(3); }},
    {"a sleeping body moved to another layer",
     [](SceneObject&, SceneObject&, Rigidbody** boxes) { boxes[1]->sceneObject().layer(2); }},
    {"a sleeping body moved by its transform",
     [](SceneObject&, SceneObject&, Rigidbody** boxes) {
         boxes[0]->transform().position(Vector3(-2, 1.5f, 0));
     }},
    {"a body sent to sleep in flight",
     [](SceneObject&, SceneObject&, Rigidbody** boxes) {
         boxes[2]->AddForce(Vector3(0, 4, 0), ForceMode::VelocityChange);
     }},
    {"a collider added to a sleeping body",
     [](SceneObject&, SceneObject&, Rigidbody** boxes) {
         boxes[1]->sceneObject().AddComponent<SphereCollider>().center(Vector3(0, 0.8f, 0));
     }},
};

TEST_F(SettledWorldTest, AQuerySeesBoundsAndPredictionsAsBulletWouldWorkThemOut) {
    for (int step = 0; step < 150; ++step)
        engine.Step(0.02f);
    for (Rigidbody* box : boxes)
        ASSERT_TRUE(box->IsSleeping());
    ASSERT_EQ(Stale(), "");
    for (const Case& c : kCases) {
        c.change(*floor, *post, boxes);
        EXPECT_EQ(Query(), "") << c.name << ", at once";
        for (int step = 0; step < 3; ++step) {
            engine.Step(0.02f);
            EXPECT_EQ(Query(), "") << c.name << ", after step " << step;
            // The body thrown up is put to sleep in the air.
            if (boxes[2]->velocity().y > 1)
                boxes[2]->Sleep();
        }
    }
}

}  // namespace
