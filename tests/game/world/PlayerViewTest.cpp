#include "game/world/PlayerView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::CollisionHandler;

// The shipped character with a PlayerView wired the way the game scene wires it.
class PlayerViewTest : public sgtest::EngineTest {
protected:
    PlayerViewTest() {
        Resources::SetRoot(SG_DEFAULT_RESOURCES);
        Ref<SceneObject> original = Resources::Load<SceneObject>("Characters/Player");
        if (!original)
            return;
        player = Instantiate(*original);
        view = &player->AddComponent<PlayerView>();
        SceneObject* spine = &player->transform().Find("Hips/Spine")->sceneObject();
        fieldsSet = sgtest::SetFields(*view,
                                      R"({"_animator": {"ref": "p", "component": "Animator"},
                                          "_rigidbody": {"ref": "p", "component": "Rigidbody"},
                                          "_trigger": {"ref": "p", "component": "TriggerHandler"},
                                          "_collisionHandler": {"ref": "p", "component": "CollisionHandler"},
                                          "_spine": {"ref": "spine"}})",
                                      {{"p", player.get()}, {"spine", spine}});
        view->Initialize();
    }
    ~PlayerViewTest() override { Resources::UnloadAll(); }

    Animator& animator() { return *player->GetComponent<Animator>(); }
    Rigidbody& body() { return *player->GetComponent<Rigidbody>(); }
    Transform& bone(const char* path) { return *player->transform().Find(path); }

    // A box wall in front of the character, 4 x 4 x 0.2 m with its face at `z`.
    Ref<SceneObject> MakeWall(float z, bool withGate) {
        Ref<SceneObject> wall = SceneObject::Create(withGate ? "Wall" : "Floor");
        wall->transform().position(Vector3(0, 1, z));
        wall->AddComponent<BoxCollider>().size(Vector3(4, 4, 0.2f));
        if (withGate)
            wall->AddComponent<GateView>().Initialize();
        return wall;
    }

    Ref<SceneObject> player;
    PlayerView* view = nullptr;
    bool fieldsSet = false;
};

TEST_F(PlayerViewTest, RagdollSwitchTogglesAnimatorAndBodyTogether) {
    ASSERT_TRUE(player && fieldsSet) << log.Dump();
    struct Row {
        bool ragdoll;
        bool animatorEnabled;
        bool kinematic;
    };
    // Out and back, and the same state twice, so a toggle instead of a set shows.
    for (Row row : {Row{true, false, false}, Row{true, false, false}, Row{false, true, true},
                    Row{false, true, true}, Row{true, false, false}}) {
        view->SetEnableRagdoll(row.ragdoll);
        EXPECT_EQ(animator().enabled(), row.animatorEnabled) << "ragdoll " << row.ragdoll;
        EXPECT_EQ(body().isKinematic(), row.kinematic) << "ragdoll " << row.ragdoll;
        EXPECT_EQ(view->ragdoll(), row.ragdoll);
    }
}

// Expected values are the first and last keys of the clip file (Animations/Sample_Jump.json):
// hips height 1.00189 m at the start, 0.69841 m at the end; the right upper arm turned by
// (0, 0, 0.12187, 0.99255) at the start, (-0.43791, 0.42288, 0.57069, 0.55111) at the end.
TEST_F(PlayerViewTest, MotionTimeZeroAndOneShowTheFirstAndLastFrame) {
    ASSERT_TRUE(player && fieldsSet) << log.Dump();
    struct Row {
        float time;
        float hipsY;
        float armZ;
        float armW;
    };
    for (Row row : {Row{1.0f, 0.69841f, 0.57069f, 0.55111f}, Row{0.0f, 1.00189f, 0.12187f, 0.99255f},
                    Row{1.0f, 0.69841f, 0.57069f, 0.55111f}}) {
        view->SetMotionTime(row.time);
        animator().Update(0);  // applies the request without advancing the motion
        EXPECT_NEAR(bone("Hips").localPosition().y, row.hipsY, 1e-4f) << "time " << row.time;
        Quaternion arm = bone("Hips/Spine/UpperArm_R").localRotation();
        EXPECT_NEAR(arm.z, row.armZ, 1e-4f) << "time " << row.time;
        EXPECT_NEAR(arm.w, row.armW, 1e-4f) << "time " << row.time;
        AnimatorStateInfo info = animator().GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName("Sample_Jump"));
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(PlayerViewTest, PosingIsIgnoredInRagdollAndResumesAfterIt) {
    ASSERT_TRUE(player && fieldsSet) << log.Dump();
    view->SetMotionTime(0);
    animator().Update(0);
    const float startHips = bone("Hips").localPosition().y;
    view->SetEnableRagdoll(true);
    view->SetMotionTime(1);
    animator().Update(0);  // an explicit update would apply a request if one had been made
    EXPECT_NEAR(bone("Hips").localPosition().y, startHips, 1e-5f) << "the pose is left to physics";
    EXPECT_EQ(view->motionTime(), 1.0f) << "the value asked for is kept, also when it is not shown";
    view->SetEnableRagdoll(false);
    view->SetMotionTime(1);
    animator().Update(0);
    EXPECT_NEAR(bone("Hips").localPosition().y, 0.69841f, 1e-4f) << "animated again, the call poses";
}

// One physics step of length dt with a force F on the pelvis body of mass m: alone it would reach
// F dt / m along the push; jointed to the limbs it shares the push with them, so its speed lies
// between F dt / M (the whole figure's mass) and F dt / m.
TEST_F(PlayerViewTest, ForcePushesOnlyTheRagdoll) {
    ASSERT_TRUE(player && fieldsSet) << log.Dump();
    const float dt = Time::fixedDeltaTime();
    const float mass = body().mass();
    float totalMass = 0;
    for (auto& rb : player->GetComponentsInChildren<Rigidbody>(true))
        totalMass += rb->mass();
    const Vector3 push(0, 0, 40.0f * mass);  // 40 m/s² on the pelvis alone, along +z
    // A steady pose first, so the ragdoll carries no speed out of the animation.
    for (int i = 0; i < 5; ++i) {
        view->SetMotionTime(0);
        Frame(dt);
    }

    view->AddForce(push);
    Frame(dt);
    EXPECT_NEAR(body().velocity().z, 0.0f, 1e-4f) << "animated: the push is ignored";

    view->SetEnableRagdoll(true);
    view->AddForce(push);
    Frame(dt);
    ASSERT_EQ(engine.physicsStepsLastFrame(), 1);
    EXPECT_GT(body().velocity().z, 0.95f * 40.0f * dt * mass / totalMass)
        << "ragdoll: the push moves the body";
    EXPECT_LT(body().velocity().z, 1.05f * 40.0f * dt) << "ragdoll: no more than the pelvis alone would get";

    view->SetEnableRagdoll(false);
    view->AddForce(Vector3(0, 0, -400.0f * mass));
    EXPECT_TRUE(body().isKinematic());
    Frame(dt);
    EXPECT_GT(body().velocity().z, -1.0f) << "animated again: the push is ignored";
}

// A fall tumbles the root with the pelvis body; the presenter puts only the position back. Each
// row starts from a standing yaw and must stand in exactly that yaw again, upright.
TEST_F(PlayerViewTest, BackFromTheRagdollTheRootStandsAsBeforeTheFall) {
    ASSERT_TRUE(player && fieldsSet) << log.Dump();
    const float dt = Time::fixedDeltaTime();
    for (float yawDegrees : {0.0f, 30.0f}) {
        const Quaternion standing = Quaternion::Euler(0, yawDegrees, 0);
        player->transform().SetPositionAndRotation(Vector3::zero(), standing);
        for (int i = 0; i < 5; ++i) {
            view->SetMotionTime(0);
            Frame(dt);
        }
        view->SetEnableRagdoll(true);
        for (int i = 0; i < 60; ++i) {
            view->AddForce((Vector3::forward() + Vector3::up() * 0.5f) * 2000.0f);
            Frame(dt);
        }
        ASSERT_LT(std::fabs(Quaternion::Dot(player->transform().rotation(), standing)), 0.99f)
            << "yaw " << yawDegrees << ": the fall must have turned the root for the row to mean anything";
        view->SetEnableRagdoll(false);
        player->transform().position(Vector3::zero());
        Frame(dt);
        EXPECT_GT(std::fabs(Quaternion::Dot(player->transform().rotation(), standing)), 0.99999f)
            << "yaw " << yawDegrees;
        view->SetMotionTime(0);
        animator().Update(0);
        EXPECT_NEAR(bone("Hips").position().y, 1.00189f, 1e-3f)
            << "yaw " << yawDegrees << ": the hips stand up";
    }
}

TEST_F(PlayerViewTest, PositionIsTheSpinesWorldPosition) {
    ASSERT_TRUE(player && fieldsSet) << log.Dump();
    player->transform().position(Vector3(2, 0, -3));
    view->SetMotionTime(0.5f);
    animator().Update(0);
    Vector3 spine = bone("Hips/Spine").position();
    Vector3 reported = view->GetPosition();
    EXPECT_FLOAT_EQ(reported.x, spine.x);
    EXPECT_FLOAT_EQ(reported.y, spine.y);
    EXPECT_FLOAT_EQ(reported.z, spine.z);
    EXPECT_GT(reported.y, bone("Hips").position().y) << "the spine, not the root";
}

// Counts the collision begins the engine sends to the character's body, next to its handler.
class ContactBegins final : public Behaviour {
public:
    void OnCollisionEnter(const Collision& collision) override {
        if (collision.sceneObject == watched)
            ++count;
    }
    Ref<SceneObject> watched;
    int count = 0;
};

// A wall slides through the animated character. The limbs are colliders of one body, so the
// wall begins several contacts; each begin is listed once, only until the end of the update
// that read it.
TEST_F(PlayerViewTest, WallContactIsListedOncePerContactBegin) {
    ASSERT_TRUE(player && fieldsSet) << log.Dump();
    view->SetMotionTime(0);
    animator().Update(0);
    Ref<SceneObject> wall = MakeWall(1.5f, true);
    Ref<GateView> gate = wall->GetComponent<GateView>();
    ContactBegins& begins = player->AddComponent<ContactBegins>();
    begins.watched = wall;
    const float dt = Time::fixedDeltaTime();
    int listed = 0;
    for (int step = 0; step < 150 && wall->transform().position().z > -1.5f; ++step) {
        wall->transform().position(wall->transform().position() + Vector3(0, 0, -2.0f * dt));
        const int beforeStep = begins.count;
        Frame(dt);
        EXPECT_EQ(static_cast<int>(view->hitGates().size()), begins.count - beforeStep) << "step " << step;
        for (const Ref<GateView>& g : view->hitGates())
            EXPECT_TRUE(g == gate);
        listed += static_cast<int>(view->hitGates().size());
        view->ManualLateUpdate();
        EXPECT_TRUE(view->hitGates().empty());
    }
    EXPECT_GT(begins.count, 0) << "the wall went through the character";
    EXPECT_EQ(listed, begins.count);
    EXPECT_TRUE(player->GetComponent<CollisionHandler>()->enter());
    EXPECT_TRUE(body().isKinematic()) << "touching does not switch to ragdoll by itself";
}

TEST_F(PlayerViewTest, ContactWithoutGateAddsNothing) {
    ASSERT_TRUE(player && fieldsSet) << log.Dump();
    Ref<SceneObject> floor = MakeWall(0.0f, false);  // overlaps the character from the start
    const float dt = Time::fixedDeltaTime();
    for (int step = 0; step < 5; ++step) {
        floor->transform().position(floor->transform().position() + Vector3(0, 0, -0.01f));
        Frame(dt);
        EXPECT_TRUE(view->hitGates().empty());
    }
    CollisionHandler& handler = *player->GetComponent<CollisionHandler>();
    ASSERT_TRUE(handler.collision().has_value()) << "the contact happened";
    EXPECT_TRUE(handler.collision()->sceneObject == floor);
    EXPECT_FALSE(handler.enter());
}

// The handler is a component of its own and may outlive the view; a contact then reaches no one.
TEST_F(PlayerViewTest, ContactAfterTheViewIsGoneIsHarmless) {
    ASSERT_TRUE(player && fieldsSet) << log.Dump();
    DestroyImmediate(view);
    view = nullptr;
    Ref<SceneObject> wall = MakeWall(0.0f, true);
    const float dt = Time::fixedDeltaTime();
    for (int step = 0; step < 5; ++step) {
        wall->transform().position(wall->transform().position() + Vector3(0, 0, -0.01f));
        Frame(dt);
    }
    EXPECT_TRUE(player->GetComponent<CollisionHandler>()->enter()) << "the handler still accepted the wall";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(PlayerViewTest, ViewWithoutReferencesLogsAndIgnoresCalls) {
    Ref<SceneObject> bare = SceneObject::Create("Bare");
    PlayerView& empty = bare->AddComponent<PlayerView>();
    empty.Initialize();
    EXPECT_TRUE(
        log.HasError("[PlayerView] Initialize: _collisionHandler is not set; wall contacts are not reported"))
        << log.Dump();
    empty.SetEnableRagdoll(true);
    empty.SetMotionTime(0.5f);
    empty.AddForce(Vector3(0, 10, 0));
    bare->transform().position(Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(empty.GetPosition().y, 2.0f) << "without a spine, the view's own position";
    EXPECT_TRUE(empty.hitGates().empty());
}

}  // namespace
