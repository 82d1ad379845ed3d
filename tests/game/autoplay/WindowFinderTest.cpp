// The motion windows that get the character through a wall: on a one-block character whose
// windows follow by hand from its clip, and on the shipped character and test level, where the
// real simulation (the visible character posed, the wall swept through it) confirms them.

#include "game/autoplay/WindowFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/LevelView.h"
#include "game/world/PlayerView.h"
#include "platform/assets/Resources.h"
#include "platform/core/Object.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/RenderTexture.h"
#include "tests/game/autoplay/AutoplayFixture.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace platform;

// "Lift": one block 0.4 x 0.5 x 0.4 m whose centre rises from y = 0 to y = 2 over the motion
// (y = 2t), and a large trigger sphere that must not count. The wall at z = 10 is solid from
// y = -1 to 0.5, from 1.5 to 1.7 and from 2.5 to 4. Contacts count from 0.01 m apart, so the
// block (half height 0.25) fits the lower hole for 2t - 0.26 >= 0.5 and 2t + 0.26 <= 1.5, t in
// [0.38, 0.62], and the upper one for 2t - 0.26 >= 1.7, t in [0.98, 1].
class LiftWindowTest : public sgtest::EngineTest {
protected:
    LiftWindowTest() {
        Resources::SetRoot(std::string(SG_TEST_FIXTURES) + "/autoplay");
        Ref<SceneObject> original = Resources::Load<SceneObject>("Characters/Lift");
        if (original)
            lift = Instantiate(*original);
        wall = &scene().CreateObject("Wall");
        wall->transform().position(Vector3(0, 0, 10));
        BoxSetCollider& boxes = wall->AddComponent<BoxSetCollider>();
        boxes.AddBox(Vector3(0, -0.25f, 0), Vector3(4, 1.5f, 0.2f));
        boxes.AddBox(Vector3(0, 1.6f, 0), Vector3(4, 0.2f, 0.2f));
        boxes.AddBox(Vector3(0, 3.25f, 0), Vector3(4, 1.5f, 0.2f));
    }
    ~LiftWindowTest() override { Resources::UnloadAll(); }

    std::vector<MotionWindow> FindWindows() {
        std::string error;
        EXPECT_TRUE(probe.Build(*lift->GetComponent<Animator>(), scene(), error)) << error;
        WindowFinder finder(probe, "Sample_Jump", WindowFinder::Settings{});
        std::vector<MotionWindow> windows;
        finder.Find(*wall, 0.0f, windows);
        return windows;
    }

    Ref<SceneObject> lift;
    SceneObject* wall = nullptr;
    PoseProbe probe;
};

TEST_F(LiftWindowTest, WindowsAreTheHandComputedStretchesToTheNearestSample) {
    ASSERT_TRUE(lift) << log.Dump();
    std::vector<MotionWindow> windows = FindWindows();
    ASSERT_EQ(windows.size(), 2u);
    // Samples every 0.005: the first and last passing ones lie within a step inside the edges.
    EXPECT_GE(windows[0].from, 0.38f - 1e-4f);
    EXPECT_LE(windows[0].from, 0.385f + 1e-4f);
    EXPECT_GE(windows[0].to, 0.615f - 1e-4f);
    EXPECT_LE(windows[0].to, 0.62f + 1e-4f);
    EXPECT_GE(windows[1].from, 0.98f - 1e-4f);
    EXPECT_LE(windows[1].from, 0.985f + 1e-4f);
    EXPECT_FLOAT_EQ(windows[1].to, 1.0f);
    EXPECT_EQ(WindowFinder::Widest(windows), 0);
    EXPECT_NEAR(windows[0].aim(), 0.5f, 0.005f);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(LiftWindowTest, TryingPosesLeavesTheVisibleCharacterAndTheWallWhereTheyWere) {
    ASSERT_TRUE(lift) << log.Dump();
    Transform& block = *lift->transform().Find("Block");
    block.localPosition(Vector3(0, 0.7f, 0));
    FindWindows();
    EXPECT_EQ(block.localPosition(), Vector3(0, 0.7f, 0));
    EXPECT_EQ(wall->transform().position(), Vector3(0, 0, 10));
}

// A limb 0.4 m behind the block at the height of the bottom slab: with the wall only at the
// character's depth it would never touch, but the wall passes through it on the way.
TEST_F(LiftWindowTest, ALimbBehindTheCharactersDepthIsMetWhileTheWallPassesThrough) {
    ASSERT_TRUE(lift) << log.Dump();
    SceneObject& tail = scene().CreateObject("Tail", lift.get());
    tail.transform().localPosition(Vector3(0, 0.2f, -0.4f));
    tail.AddComponent<SphereCollider>().radius(0.1f);
    EXPECT_TRUE(FindWindows().empty());
}

TEST(WindowFinderWidest, TheWidestWinsAndTheFirstOfEquals) {
    struct Row {
        const char* name;
        std::vector<MotionWindow> windows;
        int widest;
    };
    const Row rows[] = {
        {"none", {}, -1},
        {"one point", {{0.3f, 0.3f}}, 0},
        {"second wider", {{0.0f, 0.1f}, {0.5f, 0.8f}}, 1},
        {"equal: first", {{0.0f, 0.25f}, {0.5f, 0.75f}}, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WindowFinder::Widest(row.windows), row.widest) << row.name;
}

// The shipped character wired as the game scene wires it, and the test level. Wall 3's opening
// is 1.6 m high: only a crouch fits, and the clip's hips are lowest (0.627 m) at t = 0.125 and
// highest (1.40 m) at t = 0.5. Wall 2's opening starts 0.4 m above the floor: the feet must be
// off the ground, which they are not while the hips stand at their rest height (t = 0).
class ShippedWindowTest : public sgtest::AutoplayFixture {
protected:
    ShippedWindowTest() {
        play->player = nullptr;  // the stand-in presenter stays out: these tests pose the player
        level = InstantiateLevel("Test01");
        if (level)
            level->Initialize(Vector3(0, 0, -4), shadow);
    }

    // The visible character held at `t` while the wall is carried through it by the real physics
    // steps, 0.05 m a step from 0.6 m in front to 0.6 m behind; true when it reported a contact.
    bool RealContact(GateView& gate, float t) {
        Transform& wallTransform = gate.transform();
        const Vector3 home = wallTransform.position();
        Animator& animator = *player->animator();
        bool touched = false;
        for (int i = 12; i >= -12 && !touched; --i) {
            wallTransform.position(Vector3(home.x, home.y, static_cast<float>(i) * 0.05f));
            // Posed again before every step: the frame's animation phase moves the motion on.
            player->SetMotionTime(t);
            animator.Update(0);
            Frame(Time::fixedDeltaTime());
            for (const Ref<GateView>& g : player->hitGates())
                touched = touched || g.get() == &gate;
            player->ManualLateUpdate();
        }
        wallTransform.position(home);
        Frame(Time::fixedDeltaTime());
        player->ManualLateUpdate();
        return touched;
    }

    // The windows of every wall of the level, asked of `finder` for a character at z = 0.
    std::vector<std::vector<MotionWindow>> FindAll(WindowFinder& finder) const {
        const std::vector<Ref<GateView>>& gates = level->gateViews();
        std::vector<std::vector<MotionWindow>> all(gates.size());
        for (std::size_t i = 0; i < gates.size(); ++i)
            finder.Find(gates[i]->sceneObject(), 0.0f, all[i]);
        return all;
    }

    Ref<LevelView> level;
    PoseProbe probe;
};

TEST_F(ShippedWindowTest, EachTestWallHasAWindowThatTheSimulationPassesAndItsEdgesDoNot) {
    ASSERT_TRUE(character && wired && level) << log.Dump();
    std::string error;
    ASSERT_TRUE(probe.Build(*player->animator(), scene(), error)) << error;
    WindowFinder finder(probe, "Sample_Jump", WindowFinder::Settings{});
    const std::vector<Ref<GateView>>& gates = level->gateViews();
    ASSERT_EQ(gates.size(), 3u);
    const std::vector<std::vector<MotionWindow>> found = FindAll(finder);
    for (std::size_t i = 0; i < 3; ++i)
        ASSERT_GE(WindowFinder::Widest(found[i]), 0) << "wall " << i + 1 << " has a window";
    const MotionWindow crouch = found[2][static_cast<std::size_t>(WindowFinder::Widest(found[2]))];
    EXPECT_LE(crouch.from, 0.125f);
    EXPECT_GE(crouch.to, 0.125f);
    for (const MotionWindow& w : found[2])
        EXPECT_FALSE(w.from <= 0.5f && 0.5f <= w.to) << "the jump's peak does not fit under 1.6 m";
    for (const MotionWindow& w : found[1])
        EXPECT_GT(w.from, 0.0f) << "standing on the floor does not clear wall 2's bottom slab";

    for (std::size_t i = 0; i < 3; ++i) {
        const MotionWindow w = found[i][static_cast<std::size_t>(WindowFinder::Widest(found[i]))];
        const std::string name = gates[i]->sceneObject().name();
        EXPECT_FALSE(RealContact(*gates[i], w.aim())) << name << " at the aim " << w.aim();
        if (w.from > 0.02f) {
            EXPECT_TRUE(RealContact(*gates[i], w.from - 0.02f)) << name << " before " << w.from;
        }
        if (w.to < 0.98f) {
            EXPECT_TRUE(RealContact(*gates[i], w.to + 0.02f)) << name << " after " << w.to;
        }
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// The windows belong to the wall and the jump alone: asking again, or after the character fell
// over and was set up again the way a new level sets it up (ragdoll off, position back to the
// origin), finds the same stretches to the sample.
TEST_F(ShippedWindowTest, WindowsAreTheSameWhenAskedAgainAndAfterAFall) {
    ASSERT_TRUE(character && wired && level) << log.Dump();
    std::string error;
    ASSERT_TRUE(probe.Build(*player->animator(), scene(), error)) << error;
    WindowFinder finder(probe, "Sample_Jump", WindowFinder::Settings{});
    const std::vector<Ref<GateView>>& gates = level->gateViews();
    ASSERT_EQ(gates.size(), 3u);
    const std::vector<std::vector<MotionWindow>> first = FindAll(finder);

    player->SetMotionTime(0.8f);  // the visible character elsewhere in the jump changes nothing
    Frames(3);
    const std::vector<std::vector<MotionWindow>> again = FindAll(finder);

    player->SetEnableRagdoll(true);
    for (int i = 0; i < 90; ++i) {
        player->AddForce((Vector3::forward() + Vector3::up() * 0.5f) * 2000.0f);
        Frame(Time::fixedDeltaTime());
    }
    player->SetEnableRagdoll(false);
    player->transform().position(Vector3::zero());
    player->SetMotionTime(0);
    Frames(3);
    const std::vector<std::vector<MotionWindow>> afterFall = FindAll(finder);

    const char* names[] = {"asked again", "after a fall"};
    const std::vector<std::vector<MotionWindow>>* later[] = {&again, &afterFall};
    for (int k = 0; k < 2; ++k) {
        for (std::size_t i = 0; i < gates.size(); ++i) {
            const std::vector<MotionWindow>& a = first[i];
            const std::vector<MotionWindow>& b = (*later[k])[i];
            ASSERT_FALSE(a.empty()) << "wall " << i + 1;
            ASSERT_EQ(a.size(), b.size()) << names[k] << ", wall " << i + 1;
            for (std::size_t w = 0; w < a.size(); ++w) {
                EXPECT_FLOAT_EQ(a[w].from, b[w].from) << names[k] << ", wall " << i + 1;
                EXPECT_FLOAT_EQ(a[w].to, b[w].to) << names[k] << ", wall " << i + 1;
            }
        }
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
