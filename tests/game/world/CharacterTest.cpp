/*
 * Checks the Characters/Player object in two modes: posed by its animator, and handed over to
 * physics as a ragdoll. Both fixtures load the template and instantiate it into `player` in their
 * constructors, which cannot assert, so each test first asserts that the pointer is set. The
 * animation tests put the character in a pose at a normalized time and compare bone positions in
 * world space. The ragdoll tests pose it the same way, step physics once, switch the ragdoll on
 * and measure joint angles, heights and speeds as it falls. Tolerances are in metres, degrees and
 * metres per second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "kit/views/CollisionHandler.h"
#include "kit/views/TriggerHandler.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/platform/physics/RagdollFixture.h"
#include "tests/support/EngineTest.h"

namespace sgtest {
namespace {

using namespace platform;

// The order matters, because tests pick bones by index: 2 is the head, 3 to 5 the right arm down
// to the hand, 6 to 8 the left arm, 9 to 11 the right leg and 12 to 14 the left. A bone inserted
// in the middle shifts those indices. The array's length is also the number of tracks expected in
// each clip.
const char* const kBones[] = {"Hips",
                              "Hips/Spine",
                              "Hips/Spine/Head",
                              "Hips/Spine/UpperArm_R",
                              "Hips/Spine/UpperArm_R/LowerArm_R",
                              "Hips/Spine/UpperArm_R/LowerArm_R/Hand_R",
                              "Hips/Spine/UpperArm_L",
                              "Hips/Spine/UpperArm_L/LowerArm_L",
                              "Hips/Spine/UpperArm_L/LowerArm_L/Hand_L",
                              "Hips/UpperLeg_R",
                              "Hips/UpperLeg_R/LowerLeg_R",
                              "Hips/UpperLeg_R/LowerLeg_R/Foot_R",
                              "Hips/UpperLeg_L",
                              "Hips/UpperLeg_L/LowerLeg_L",
                              "Hips/UpperLeg_L/LowerLeg_L/Foot_L"};

// The shipped character, instantiated from the game's own resource folder.
class CharacterTest : public EngineTest {
protected:
    CharacterTest() {
        Resources::SetRoot(SG_DEFAULT_RESOURCES);
        Ref<SceneObject> original = Resources::Load<SceneObject>("Characters/Player");
        // If loading fails, `player` stays empty and the test's first assertion reports it,
        // instead of a null dereference here.
        if (original)
            player = Instantiate(*original);
    }
    // The destructor body runs before the members are destroyed, so `player` still holds its
    // reference while the resources are unloaded.
    ~CharacterTest() override { Resources::UnloadAll(); }

    // Dereferences without a check, so a test must have asserted `player` before it calls this or
    // any helper built on it.
    Animator& animator() { return *player->GetComponent<Animator>(); }
    // The path is relative to the character's root and must name an existing bone, since the
    // result of Find is dereferenced directly. Tests that want to check for existence call Find
    // themselves.
    Transform& bone(const std::string& path) { return *player->transform().Find(path); }
    Vector3 At(const std::string& path) { return bone(path).position(); }

    void Pose(const std::string& state, float normalizedTime) {
        // Play only chooses the state and the time in layer 0. The update with zero elapsed time
        // then writes that pose to the bones without moving the clip on, so positions can be read
        // straight afterwards.
        animator().Play(state, 0, normalizedTime);
        animator().Update(0);
    }

    // The named points of a pose, in world space.
    struct Body {
        // Elbows, shoulders and knees are the origins of the lower arm, upper arm and lower leg
        // bones. Read fills this struct by position, so its initializer list must keep exactly
        // this order.
        Vector3 head, hips, handR, handL, elbowR, elbowL, shoulderR, shoulderL, kneeR, kneeL, footR, footL;
    };
    Body Read() {
        return {At("Hips/Spine/Head"), At("Hips"),     At(kBones[5]),  At(kBones[8]),
                At(kBones[4]),         At(kBones[7]),  At(kBones[3]),  At(kBones[6]),
                At(kBones[10]),        At(kBones[13]), At(kBones[11]), At(kBones[14])};
    }

    Ref<SceneObject> player;
};

TEST_F(CharacterTest, TemplateControllerAndClipsLoadWithoutErrors) {
    ASSERT_TRUE(player) << log.Dump();
    ASSERT_TRUE(player->GetComponent<Animator>());
    Ref<AnimatorController> controller = animator().runtimeAnimatorController();
    ASSERT_TRUE(controller);
    struct Row {
        const char* state;
        bool loops;
    };
    for (Row row :
         {Row{"Sample_Jump", false}, Row{"Dancing", true}, Row{"Dancing3", true}, Row{"Dancing4", true}}) {
        // States are looked up by the hash of their name. A negative index means not found, and
        // the assertion below must stop the test before the index is cast to an unsigned type and
        // used.
        int index = controller->FindState(0, Animator::StringToHash(row.state));
        ASSERT_GE(index, 0) << row.state;
        const AnimatorState& state = controller->layers()[0].states[static_cast<std::size_t>(index)];
        EXPECT_EQ(state.loop, row.loops) << row.state;
        // Compares the count only: 15 bones, so 15 tracks. Whether each track finds its bone is
        // what the isBound check after the loop covers.
        EXPECT_EQ(state.clip->tracks().size(), std::size(kBones)) << row.state << " animates every limb";
    }
    // A zero-time update makes the animator evaluate once before its binding is queried, without
    // moving the animation on.
    animator().Update(0);
    EXPECT_TRUE(animator().isBound()) << "every track finds its bone";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(CharacterTest, EveryLimbCarriesAColliderUnderOneKinematicBody) {
    ASSERT_TRUE(player);
    Ref<Rigidbody> body = player->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isKinematic()) << "animated, the body follows its bones";
    // One frame has to run before the colliders are asked which body they belong to.
    Frame(0.02f);
    // The limbs' own bodies wait outside the world: every collider is part of the one body.
    for (const auto& c : player->GetComponentsInChildren<Collider>())
        EXPECT_EQ(c->attachedRigidbody().get(), body.get()) << c->sceneObject().name();
    EXPECT_TRUE(player->GetComponent<Corvix::Scripts::Views::CollisionHandler>())
        << "walls are reported on the body";
    EXPECT_TRUE(player->GetComponent<Corvix::Scripts::Views::TriggerHandler>());
    for (const char* path : kBones) {
        Transform* t = player->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        EXPECT_TRUE(t->sceneObject().GetComponent<Collider>()) << path << " has a collider";
        EXPECT_FALSE(t->sceneObject().GetComponentsInChildren<MeshRenderer>(true).empty())
            << path << " is visible";
    }
}

// Each eighth of the jump is its own shape; the checks are what the pose is meant to show, in
// metres with the character standing at the origin facing +z (its right is +x).
TEST_F(CharacterTest, JumpPosesShowWhatTheyAreMeantTo) {
    ASSERT_TRUE(player);
    Pose("Sample_Jump", 0);
    // The ready pose is kept as the baseline: the crouch and landing checks below measure the drop
    // of the hips against it rather than against a fixed height.
    Body ready = Read();
    EXPECT_LT(ready.handR.y, ready.hips.y + 0.1f) << "ready: hands hang at the sides";
    EXPECT_NEAR(std::fabs(ready.footR.x - ready.footL.x), 0.3f, 0.1f) << "ready: feet under the hips";
    // The foot bone's origin sits above the sole, so standing on the ground means a height of
    // about 0.1, here between 0.06 and 0.14.
    EXPECT_LT(std::fabs(ready.footR.y - 0.1f), 0.04f) << "ready: on the ground";

    Pose("Sample_Jump", 0.125f);
    Body crouch = Read();
    EXPECT_LT(crouch.hips.y, ready.hips.y - 0.25f) << "crouch: hips drop";
    EXPECT_LT(crouch.footR.y, 0.15f) << "crouch: feet stay down";

    Pose("Sample_Jump", 0.25f);
    Body takeOff = Read();
    // Heights are compared within the same pose, so the check holds however high the body itself
    // is at that moment.
    EXPECT_GT(takeOff.handR.y, takeOff.head.y + 0.4f) << "take-off: hands above the head";
    EXPECT_GT(takeOff.handL.y, takeOff.head.y + 0.4f);
    EXPECT_LT(std::fabs(takeOff.handR.x - takeOff.handL.x), 0.5f) << "take-off: arms straight up";

    Pose("Sample_Jump", 0.5f);
    Body star = Read();
    EXPECT_GT(std::fabs(star.footR.x - star.footL.x), 0.8f) << "star: feet wide apart";
    EXPECT_GT(std::fabs(star.handR.x - star.handL.x), 1.4f) << "star: arms spread";
    EXPECT_GT(star.footR.y, 0.45f) << "star: in the air";

    Pose("Sample_Jump", 0.625f);
    Body tuck = Read();
    EXPECT_GT(tuck.kneeR.y, tuck.hips.y - 0.15f) << "tuck: knees drawn up to the hips";
    EXPECT_GT(tuck.kneeL.y, tuck.hips.y - 0.15f);
    EXPECT_LT(std::fabs(tuck.handR.x - tuck.handL.x), 1.0f) << "tuck: compact";

    Pose("Sample_Jump", 0.75f);
    Body open = Read();
    EXPECT_NEAR(open.handR.y, open.shoulderR.y, 0.15f) << "opening: arms level";
    EXPECT_LT(std::fabs(open.footR.x - open.footL.x), 0.35f) << "opening: legs together";

    Pose("Sample_Jump", 0.875f);
    Body touch = Read();
    EXPECT_GT(touch.handR.y, touch.head.y) << "touch-down: right arm up";
    EXPECT_LT(touch.handL.y, touch.shoulderL.y) << "touch-down: left arm low";

    // The clip does not loop, so time 1 is the landing itself and does not wrap round to the ready
    // pose.
    Pose("Sample_Jump", 1);
    Body landed = Read();
    EXPECT_GT(landed.handR.y, landed.elbowR.y + 0.15f) << "landed: forearms up in a flex";
    EXPECT_GT(landed.handL.y, landed.elbowL.y + 0.15f);
    EXPECT_LT(landed.hips.y, ready.hips.y - 0.2f) << "landed: squatting";
    EXPECT_GT(std::fabs(landed.kneeR.x - landed.kneeL.x), 0.5f) << "landed: knees wide";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// The walls meet the colliders, not the meshes: posed, the limb colliders must be where the
// limbs are. Above the head at take-off there is a hand; in the ready pose that space is empty.
TEST_F(CharacterTest, LimbCollidersMoveWithThePose) {
    ASSERT_TRUE(player);
    Pose("Sample_Jump", 0.25f);
    // Taken before the frame runs and kept as a fixed point in world space. The second half of the
    // test probes the same point again after the arm has moved away.
    Vector3 hand = bone(kBones[5]).TransformPoint(Vector3(0, -0.06f, 0));  // the middle of the hand
    Frame();  // the physics step takes the new pose
    // Joins the names of the colliders touching a small box, each followed by a space. An empty
    // string therefore means that no collider at all is there.
    auto namesAt = [&](Vector3 centre) {
        std::string names;
        for (Collider* c : Physics::OverlapBox(centre, Vector3(0.03f, 0.03f, 0.03f)))
            names += c->sceneObject().name() + " ";
        return names;
    };
    // Searches for the name instead of comparing the whole string, so a neighbouring collider that
    // also reaches into the box does not fail the test.
    EXPECT_NE(namesAt(hand).find("Hand_R"), std::string::npos) << namesAt(hand);
    Pose("Sample_Jump", 0);
    Frame();
    EXPECT_EQ(namesAt(hand), "") << "the hand came down with its collider";
}

TEST_F(CharacterTest, JumpDoesNotLoopPastItsEnd) {
    ASSERT_TRUE(player);
    Pose("Sample_Jump", 1);
    // The reference is the hand position when posed directly at the end. If the state wrapped, the
    // update below would leave the hand somewhere early in the jump instead.
    Vector3 end = At(kBones[5]);
    Pose("Sample_Jump", 0.95f);
    animator().Update(0.5f);  // runs past the end
    EXPECT_LT(Vector3::Distance(At(kBones[5]), end), 1e-3f) << "holds the landing";
}

TEST_F(CharacterTest, DancesMoveAndCloseTheirLoop) {
    ASSERT_TRUE(player);
    for (const char* dance : {"Dancing", "Dancing3", "Dancing4"}) {
        Pose(dance, 0);
        Vector3 startR = At(kBones[5]);
        Vector3 startL = At(kBones[8]);
        float travelled = 0;
        for (int k = 1; k <= 8; ++k) {
            Pose(dance, k / 8.0f);
            // This keeps the largest distance from the starting point over the eight samples, not
            // the length of the path. A hand that went 0.5 out and came back gives 0.5.
            travelled = std::max(travelled, Vector3::Distance(At(kBones[5]), startR));
        }
        EXPECT_GT(travelled, 0.4f) << dance << ": the right hand dances";
        // Samples just before the end because in a looping state time 1 can coincide with time 0,
        // and the start would then be compared with itself.
        Pose(dance, 0.999f);
        EXPECT_LT(Vector3::Distance(At(kBones[5]), startR), 0.02f) << dance << ": loop closes";
        EXPECT_LT(Vector3::Distance(At(kBones[8]), startL), 0.02f) << dance << ": loop closes";
    }
    // Each dance is its own: the right hand is somewhere else a quarter of the way in.
    std::vector<Vector3> quarter;
    for (const char* dance : {"Dancing", "Dancing3", "Dancing4"}) {
        Pose(dance, 0.25f);
        quarter.push_back(At(kBones[5]));
    }
    // All three pairs are checked, since two dances that each differ from the third could still be
    // the same as each other.
    EXPECT_GT(Vector3::Distance(quarter[0], quarter[1]), 0.2f);
    EXPECT_GT(Vector3::Distance(quarter[1], quarter[2]), 0.2f);
    EXPECT_GT(Vector3::Distance(quarter[0], quarter[2]), 0.2f);
}

// ---- the character as a ragdoll -------------------------------------------------------------

// The shipped character on the ragdoll tests' floor (top at y = 0), standing at the origin; the
// fixture's own figure is taken away. Joint readings are the fixture's, from the bones' rotations
// against those of the authored template.
class CharacterRagdollTest : public RagdollFixture {
protected:
    CharacterRagdollTest() {
        if (figure)
            DestroyImmediate(figure.get());
        // The entries hold raw pointers to the joints of the figure just destroyed, so they must
        // go before new ones are added.
        binds.clear();
        Resources::SetRoot(SG_DEFAULT_RESOURCES);
        Ref<SceneObject> original = Resources::Load<SceneObject>("Characters/Player");
        if (original)
            player = Instantiate(*original);
        if (!player)
            return;
        // Records the rotation of each joint's bone and of its connected body as instantiated.
        // This must happen before anything poses the character, because these rotations are the
        // zero against which joint angles are read.
        for (const auto& joint : player->GetComponentsInChildren<Joint>()) {
            Bind b;
            b.joint = joint.get();
            b.own = joint->transform().rotation();
            b.connected = joint->connectedBody()->transform().rotation();
            binds.push_back(b);
        }
    }

    Animator& animator() { return *player->GetComponent<Animator>(); }
    Ragdoll& ragdoll() { return *player->GetComponent<Ragdoll>(); }
    Transform& bone(const std::string& path) { return *player->transform().Find(path); }
    std::vector<Ref<Joint>> joints() { return player->GetComponentsInChildren<Joint>(); }
    std::vector<Ref<Rigidbody>> bodies() { return player->GetComponentsInChildren<Rigidbody>(); }

    // Poses the jump at `normalizedTime` by hand; the animator is off so frames do not move it on.
    void Pose(float normalizedTime) {
        animator().enabled(false);
        animator().Play("Sample_Jump", 0, normalizedTime);
        // The explicit update still writes the pose although the component is disabled; being
        // disabled only keeps frames from advancing it.
        animator().Update(0);
    }

    float Lowest() {
        // Starts from a huge value, so a character without colliders would report 1e9 and fail the
        // upper bound checks rather than pass as lying on the floor.
        float y = 1e9f;
        for (const auto& c : player->GetComponentsInChildren<Collider>())
            y = std::min(y, LowestPoint(*c));
        return y;
    }

    // How far past its limits a joint is, in degrees (negative: inside them).
    float PastLimits(const Joint& j) const {
        const JointReading r = Read(j);
        // A hinge may only twist, so its whole swing counts as excess. With limits 0 to 130, a
        // twist of 135 and a swing of 2, the three terms are -135, 5 and 2, and the result is 5.
        if (j.kind() == JointKind::Hinge) {
            const auto& h = static_cast<const HingeJoint&>(j);
            return std::max({h.minAngle() - r.twist, r.twist - h.maxAngle(), r.swing});
        }
        // Anything that is not a hinge is cast to a cone-twist joint, so a third kind would need
        // its own branch. The twist limit is symmetric: a twist of -25 with limit 20 gives 5, and
        // a swing of 30 with limit 40 gives -10, so the result is 5.
        const auto& c = static_cast<const ConeTwistJoint&>(j);
        return std::max(std::fabs(r.twist) - c.twistLimit(), r.swing - r.swingLimit);
    }

    // Returns the largest excess over the character's joints, which is negative when each one is
    // inside its limits. `which`, if given, receives the name of that joint's object; on a tie the
    // first one found is kept.
    float WorstPastLimits(std::string* which = nullptr) {
        float worst = -1e9f;
        for (const auto& j : joints()) {
            float over = PastLimits(*j);
            if (over > worst) {
                worst = over;
                if (which)
                    *which = j->sceneObject().name();
            }
        }
        return worst;
    }

    Ref<SceneObject> player;
};

TEST_F(CharacterRagdollTest, LimbsAreJointedLikeABody) {
    ASSERT_TRUE(player) << log.Dump();
    // The main body is the one on the character's root, which is also the body that the spine and
    // both upper legs are tied to below.
    EXPECT_EQ(ragdoll().mainBody().get(), player->GetComponent<Rigidbody>().get());
    struct Row {
        const char* bone;
        JointKind kind;
        const char* connectedTo;  // a bone, or "" for the root's body
    };
    const Row rows[] = {
        {"Hips/Spine", JointKind::ConeTwist, ""},
        {"Hips/Spine/Head", JointKind::ConeTwist, "Hips/Spine"},
        {"Hips/Spine/UpperArm_R", JointKind::ConeTwist, "Hips/Spine"},
        {"Hips/Spine/UpperArm_L", JointKind::ConeTwist, "Hips/Spine"},
        {"Hips/Spine/UpperArm_R/LowerArm_R", JointKind::Hinge, "Hips/Spine/UpperArm_R"},
        {"Hips/Spine/UpperArm_L/LowerArm_L", JointKind::Hinge, "Hips/Spine/UpperArm_L"},
        {"Hips/UpperLeg_R", JointKind::ConeTwist, ""},
        {"Hips/UpperLeg_L", JointKind::ConeTwist, ""},
        {"Hips/UpperLeg_R/LowerLeg_R", JointKind::Hinge, "Hips/UpperLeg_R"},
        {"Hips/UpperLeg_L/LowerLeg_L", JointKind::Hinge, "Hips/UpperLeg_L"},
    };
    EXPECT_EQ(ragdoll().limbCount(), static_cast<int>(std::size(rows)));
    for (const Row& row : rows) {
        Ref<Joint> joint = bone(row.bone).sceneObject().GetComponent<Joint>();
        ASSERT_TRUE(joint) << row.bone;
        EXPECT_EQ(joint->kind(), row.kind) << row.bone;
        ASSERT_TRUE(joint->connectedBody()) << row.bone;
        // Testing the first character tells an empty string from a bone path, so the rows marked
        // "" expect the root object itself.
        const SceneObject& expected = *row.connectedTo ? bone(row.connectedTo).sceneObject() : *player;
        EXPECT_EQ(&joint->connectedBody()->sceneObject(), &expected) << row.bone;
    }
    // Hands and feet ride on their forearms and shins.
    for (const char* path : {kBones[5], kBones[8], kBones[11], kBones[14]})
        EXPECT_FALSE(bone(path).sceneObject().GetComponent<Rigidbody>()) << path;
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// Every key pose of the jump (the character standing at the origin, so the airborne ones drop
// from up to a metre): after 3 s it lies on the floor, inside its joint limits, still.
class CharacterJumpDropTest : public CharacterRagdollTest, public ::testing::WithParamInterface<int> {};

TEST_P(CharacterJumpDropTest, ComesToRestOnTheFloorWithinItsJointLimits) {
    ASSERT_TRUE(player) << log.Dump();
    // The parameter counts eighths of the clip: 3 means a normalized time of 0.375.
    const float t = static_cast<float>(GetParam()) / 8.0f;
    Pose(t);
    // One physics step lets the bodies take up the new pose before the joints are measured and
    // released.
    Steps(1);
    // The starting pose must already respect the limits; otherwise the excess measured during the
    // fall would include an error that came from the animation.
    ASSERT_LT(WorstPastLimits(), 0.5f) << "the jump's poses lie inside the joint limits";
    ragdoll().SetRagdoll(true);
    float lowest = 1e9f;
    float worstOver = -1e9f;
    std::string worstJoint;
    // 150 steps of 0.02 s make the 3 s. The extremes are gathered after every step, so a limb that
    // dips through the floor and comes back is still caught.
    for (int i = 0; i < 150; ++i) {
        Steps(1);
        lowest = std::min(lowest, Lowest());
        std::string which;
        float over = WorstPastLimits(&which);
        if (over > worstOver) {
            worstOver = over;
            worstJoint = which + " at step " + std::to_string(i);
        }
    }
    // The bounds during the fall are looser than those at rest: 5 cm and 15 degrees while impacts
    // are being resolved, then 2 cm and 3 degrees once it lies still.
    EXPECT_GT(lowest, -0.05f) << "a limb went through the floor";
    EXPECT_LT(worstOver, 15.0f) << worstJoint;
    EXPECT_GT(Lowest(), -0.02f) << "every limb above the floor";
    EXPECT_LT(Lowest(), 0.03f) << "lying on the floor";
    std::string which;
    EXPECT_LT(WorstPastLimits(&which), 3.0f) << which;
    std::vector<Vector3> rest;
    for (const auto& b : bodies()) {
        EXPECT_LT(b->velocity().magnitude(), 0.2f) << b->sceneObject().name();
        EXPECT_LT(b->angularVelocity().magnitude(), 0.4f) << b->sceneObject().name();
        EXPECT_LT(b->transform().position().y, 1.0f) << b->sceneObject().name() << " collapsed";
        Vector3 p = b->transform().position();
        EXPECT_LT(std::sqrt(p.x * p.x + p.z * p.z), 2.0f) << b->sceneObject().name() << " stayed near";
        // Kept in the order bodies() returns them, since the jitter check pairs old and new
        // positions by index.
        rest.push_back(p);
    }
    // No jitter while it lies there.
    Steps(50);
    auto after = bodies();
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_LT(Vector3::Distance(after[i]->transform().position(), rest[i]), 0.01f)
            << after[i]->sceneObject().name();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// Turns the parameter into a readable test name, such as Eighth3 for the pose at 0.375.
auto EighthName = [](const auto& info) { return "Eighth" + std::to_string(info.param); };
// Nine values, because both ends of the clip count: 0 is the ready pose and 8 the landing.
INSTANTIATE_TEST_SUITE_P(JumpPoses, CharacterJumpDropTest, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7, 8),
                         EighthName);

// Let go while rising: the pelvis, whose bone the animation lifts under an unmoving root, goes on
// upwards at the speed the test measures on the bone over the last frame.
TEST_F(CharacterRagdollTest, FallsWithTheVelocityTheJumpGaveIt) {
    ASSERT_TRUE(player) << log.Dump();
    // The animator stays enabled here, unlike after Pose, because the bones must really move from
    // frame to frame to have a speed.
    animator().Play("Sample_Jump", 0, 0.25f);
    Transform& hips = bone("Hips");
    Vector3 last = hips.position();
    for (int i = 0; i < 3; ++i) {
        // Overwritten on each pass, so after the loop it holds the position before the final step
        // and the difference covers exactly one step. A rise of 0.03 in 0.02 s gives 1.5 m/s.
        last = hips.position();
        Steps(1);
    }
    const Vector3 speed = (hips.position() - last) / 0.02f;
    ASSERT_GT(speed.y, 1.0f) << "the jump is rising here";
    // The animator is stopped before the ragdoll takes over, so that it does not go on writing the
    // bones physics now moves.
    animator().enabled(false);
    ragdoll().SetRagdoll(true);
    Rigidbody& pelvis = *ragdoll().mainBody();
    EXPECT_NEAR(pelvis.velocity().y, speed.y, 0.15f * speed.y);
    const float before = hips.position().y;
    Steps(2);
    // At the minimum of 1 m/s, two steps of 0.02 s would lift the pelvis by 0.04 without gravity;
    // asking for 0.02 leaves room for what gravity takes away.
    EXPECT_GT(hips.position().y, before + 0.02f) << "it goes on up before it falls";
}

// After lying on the floor, animated again: one kinematic body whose colliders follow the bones.
TEST_F(CharacterRagdollTest, SwitchedBackTheAnimationPosesItAgain) {
    ASSERT_TRUE(player) << log.Dump();
    Pose(0.25f);
    Steps(1);
    // The hand and head positions are stored in world space before the fall and serve as the
    // reference for the pose after switching back.
    const Vector3 hand = bone(kBones[5]).TransformPoint(Vector3(0, -0.06f, 0));
    const Vector3 head = bone(kBones[2]).position();
    ragdoll().SetRagdoll(true);
    Steps(100);
    ASSERT_LT(bone(kBones[2]).position().y, 0.6f) << "the head came down";

    ragdoll().SetRagdoll(false);
    // The root carries the ragdoll's main body and can have moved during the fall. Putting it back
    // at the origin makes the second pose comparable with the stored points.
    player->transform().SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    animator().enabled(true);
    // Pose disables the animator again, so the 20 steps at the end of the test should leave the
    // character exactly as it is.
    Pose(0.25f);
    Steps(1);
    EXPECT_LT(Vector3::Distance(bone(kBones[2]).position(), head), 1e-3f);
    Ref<Rigidbody> body = player->GetComponent<Rigidbody>();
    EXPECT_TRUE(body->isKinematic());
    for (const auto& c : player->GetComponentsInChildren<Collider>())
        EXPECT_EQ(c->attachedRigidbody().get(), body.get()) << c->sceneObject().name();
    RaycastHit hit;
    // The ray starts one metre behind the stored hand point and runs forward along +z through it,
    // so the first collider it meets must be the hand's, back where it was before the fall.
    ASSERT_TRUE(Physics::Raycast(hand - Vector3(0, 0, 1), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->sceneObject().name(), "Hand_R");
    // Kinematic again: nothing but its bones moves it.
    Steps(20);
    EXPECT_LT(Vector3::Distance(bone(kBones[2]).position(), head), 1e-3f);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// Two copies of the template placed and turned apart from it and from each other, each posed
// differently: every copy's joints take their zero from its own bodies, so each starts its fall
// unstrained and collapses where it stood.
TEST_F(CharacterRagdollTest, CopiesPlacedApartEachCollapseWhereTheyStand) {
    ASSERT_TRUE(player) << log.Dump();
    Ref<SceneObject> original = Resources::Load<SceneObject>("Characters/Player");
    ASSERT_TRUE(original);
    struct Row {
        const char* name;
        Vector3 spot;
        float yawDegrees;
        float motionTime;
    };
    // Row i describes copy i throughout the test. The spots lie metres apart, so the copies do not
    // fall onto each other or onto the character at the origin.
    const Row rows[] = {
        {"right, turned a quarter, ready", Vector3(3, 0, 0), 90, 0},
        {"behind left, turned back, opening", Vector3(-2.5f, 0, -3), -140, 0.75f},
    };
    std::vector<Ref<SceneObject>> copies;
    for (const Row& row : rows) {
        Ref<SceneObject> copy = Instantiate(*original, row.spot, Quaternion::Euler(0, row.yawDegrees, 0));
        ASSERT_TRUE(copy) << row.name;
        for (const auto& joint : copy->GetComponentsInChildren<Joint>())
            binds.push_back(
                {joint.get(), joint->transform().rotation(), joint->connectedBody()->transform().rotation()});
        copies.push_back(copy);
    }
    // Each copy's joints share the zero of the one standing on the template's own place.
    const auto reference = joints();
    for (const Ref<SceneObject>& copy : copies) {
        // Joints are paired with the reference by index, which relies on both hierarchies being
        // walked in the same order; the size check comes first so that no index runs past the end.
        const auto copyJoints = copy->GetComponentsInChildren<Joint>();
        ASSERT_EQ(copyJoints.size(), reference.size());
        for (std::size_t i = 0; i < copyJoints.size(); ++i) {
            const std::string& name = copyJoints[i]->sceneObject().name();
            // A joint still tied to the template or to another copy would have a connected body
            // under a different root.
            EXPECT_EQ(&copyJoints[i]->connectedBody()->transform().root(), &copy->transform())
                << name << " is tied to a body of its own copy";
            EXPECT_LT(
                Vector3::Distance(copyJoints[i]->referencePosition(), reference[i]->referencePosition()),
                1e-4f)
                << name;
            // A quaternion and its negative are the same rotation, hence the absolute value. The
            // dot product is the cosine of half the angle between them, so 1 - 1e-6 allows a
            // difference of about 0.16 degrees.
            EXPECT_GT(std::fabs(Quaternion::Dot(copyJoints[i]->referenceRotation(),
                                                reference[i]->referenceRotation())),
                      1 - 1e-6f)
                << name;
        }
    }

    for (std::size_t i = 0; i < copies.size(); ++i) {
        // Repeats the steps of Pose by hand, since that helper acts only on `player`. The
        // character at the origin is never switched to a ragdoll in this test.
        Animator& a = *copies[i]->GetComponent<Animator>();
        a.enabled(false);
        a.Play("Sample_Jump", 0, rows[i].motionTime);
        a.Update(0);
    }
    Steps(1);
    for (const Ref<SceneObject>& copy : copies)
        copy->GetComponent<Ragdoll>()->SetRagdoll(true);
    Steps(150);
    for (std::size_t i = 0; i < copies.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        for (const auto& b : copies[i]->GetComponentsInChildren<Rigidbody>()) {
            const Vector3 p = b->transform().position();
            EXPECT_LT(p.y, 1.0f) << b->sceneObject().name() << " collapsed";
            // Height is zeroed so that only the distance along the floor counts; the spots
            // themselves have y = 0.
            EXPECT_LT(Vector3::Distance(Vector3(p.x, 0, p.z), rows[i].spot), 1.5f)
                << b->sceneObject().name() << " lies where it stood";
        }
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
}  // namespace sgtest
