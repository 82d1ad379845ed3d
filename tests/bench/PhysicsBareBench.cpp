// BM_PhysicsBareBullet: the step of BM_PhysicsGameWorkload (PhysicsBench.cpp) written directly on
// Bullet, with no scene, no transforms and no components: the limit the engine's step is divided
// by, in the same run. Per step it does what a careful hand-written Bullet program must do for the
// same result: the 15 limb poses written into the player's compound (one bounds update), the six
// walls moved, the bounds brought up to date once so the queries see this step's places, one
// contactTest per limb box against the walls, then stepSimulation. The boxes carry the engine's
// margins and the query probes none, as the engine's queries do. It takes Bullet's memory from the
// engine's block pool (installed by the first physics world of the run), so that the ratio
// measures the engine and not the allocator.

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/BulletMemory.h"
#include "tests/bench/AllocCounter.h"
#include "tests/bench/PeerWorkload.h"

namespace peer = sgbench::peer;
using platform::Quaternion;
using platform::Vector3;

namespace {

constexpr int kPlayerGroup = 1 << 0;
constexpr int kWallGroup = 1 << 1;

btVector3 Bt(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion Bt(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// The engine's margin rule for boxes.
std::unique_ptr<btBoxShape> MakeBox(Vector3 size) {
    const btVector3 half = Bt(size * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    const float smallest = std::min(half.x(), std::min(half.y(), half.z()));
    box->setMargin(std::max(0.0f, std::min(0.04f, smallest * 0.25f)));
    return box;
}

// Marks each wall a limb box overlaps (points at or below zero distance), as the engine's query
// reports each collider once.
struct WallsHit : public btCollisionWorld::ContactResultCallback {
    const btCollisionObject* const* walls = nullptr;
    unsigned mask = 0;
    // The walls pair with nothing (their own mask is empty): only the group decides.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & m_collisionFilterMask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0)
            return 0;
        const btCollisionObject* a = w0->getCollisionObject();
        const btCollisionObject* b = w1->getCollisionObject();
        for (int k = 0; k < peer::kWallCount; ++k)
            if (walls[k] == a || walls[k] == b)
                mask |= 1u << k;
        return 0;
    }
};

struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    btCompoundShape playerShape{true, peer::kBoneCount};
    std::unique_ptr<btRigidBody> player;
    std::vector<std::unique_ptr<btCompoundShape>> wallShapes;
    std::vector<std::unique_ptr<btCollisionObject>> wallObjects;
    const btCollisionObject* walls[peer::kWallCount] = {};
    float wallZ[peer::kWallCount] = {};
    std::unique_ptr<btBoxShape> probeShapes[peer::kBoneCount];
    btCollisionObject probes[peer::kBoneCount];
    peer::JumpAnimation animation;
    peer::BonePose pose[peer::kBoneCount];
    int step = 0;
    long long hits = 0;

    BareScene() {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        for (int i = 0; i < peer::kBoneCount; ++i) {
            const peer::Bone& bone = peer::BoneAt(i);
            shapes.push_back(MakeBox(bone.size));
            playerShape.addChildShape(btTransform::getIdentity(), shapes.back().get());
            probeShapes[i] = std::make_unique<btBoxShape>(Bt(bone.size * 0.5f));
            probeShapes[i]->setMargin(0);
            probes[i].setCollisionShape(probeShapes[i].get());
        }
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &playerShape);
        player = std::make_unique<btRigidBody>(info);
        player->setCollisionFlags(player->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        player->setActivationState(DISABLE_DEACTIVATION);
        dynamics.addRigidBody(player.get(), kPlayerGroup, 0);
        std::vector<btBoxShape*> boxes;
        const std::vector<peer::WallBox> wallBoxes = peer::WallBoxes();
        for (const peer::WallBox& b : wallBoxes) {
            shapes.push_back(MakeBox(b.size));
            boxes.push_back(shapes.back().get());
        }
        for (int k = 0; k < peer::kWallCount; ++k) {
            auto shape = std::make_unique<btCompoundShape>(true, static_cast<int>(wallBoxes.size()));
            for (std::size_t i = 0; i < wallBoxes.size(); ++i)
                shape->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(wallBoxes[i].center)),
                                     boxes[i]);
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(shape.get());
            object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
            object->setActivationState(DISABLE_DEACTIVATION);
            wallZ[k] = peer::WallStartZ(k);
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0, wallZ[k])));
            dynamics.addCollisionObject(object.get(), kWallGroup, 0);
            walls[k] = object.get();
            wallShapes.push_back(std::move(shape));
            wallObjects.push_back(std::move(object));
        }
    }
    ~BareScene() {
        for (auto& o : wallObjects)
            dynamics.removeCollisionObject(o.get());
        dynamics.removeRigidBody(player.get());
    }

    void Step() {
        ++step;
        animation.Pose(step, pose);
        btTransform global[peer::kBoneCount];
        for (int i = 0; i < peer::kBoneCount; ++i) {
            const peer::Bone& bone = peer::BoneAt(i);
            const btTransform local(Bt(pose[i].localRotation), Bt(pose[i].localPosition));
            global[i] = bone.parent < 0 ? local : global[bone.parent] * local;
            playerShape.updateChildTransform(
                i, global[i] * btTransform(btQuaternion::getIdentity(), Bt(bone.centre)), false);
        }
        playerShape.recalculateLocalAabb();
        for (int k = 0; k < peer::kWallCount; ++k) {
            wallZ[k] = peer::NextWallZ(wallZ[k]);
            wallObjects[static_cast<std::size_t>(k)]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(0, 0, wallZ[k])));
        }
        dynamics.updateAabbs();
        const btTransform& body = player->getWorldTransform();
        for (int i = 0; i < peer::kBoneCount; ++i) {
            probes[i].setWorldTransform(body * playerShape.getChildTransform(i));
            WallsHit hit;
            hit.walls = walls;
            hit.m_collisionFilterGroup = 0;
            hit.m_collisionFilterMask = kWallGroup;
            dynamics.contactTest(&probes[i], hit);
            hits += __builtin_popcount(hit.mask);
        }
        dynamics.stepSimulation(peer::kStep, 0, peer::kStep);
    }
};

void BM_PhysicsBareBullet(benchmark::State& state) {
    platform::detail::InstallBulletMemory();
    BareScene scene;
    for (int i = 0; i < peer::kWarmupSteps; ++i)
        scene.Step();
    const long long hitsBefore = scene.hits;
    sgbench::AllocScope allocs;
    for (auto _ : state)
        scene.Step();
    const std::uint64_t made = allocs.count();
    state.counters["allocs"] = allocs.perIteration(state);
    state.counters["hits"] =
        static_cast<double>(scene.hits - hitsBefore) / static_cast<double>(state.iterations());
    if (made != 0)
        state.SkipWithError("a steady-state bare step allocated");
}
BENCHMARK(BM_PhysicsBareBullet)->Unit(benchmark::kMicrosecond);

}  // namespace
