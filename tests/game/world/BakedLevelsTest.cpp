#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/flow/LevelModel.h"
#include "game/world/GateHoleMask.h"
#include "game/world/GateView.h"
#include "game/world/LevelView.h"
#include "kit/views/CollisionHandler.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "tests/support/EngineTest.h"

// The shipped levels Level01..Level20 against the shipped character: every hole lets the pose it
// was cut for through (and the poses just before and after it), no hole lets the pose of the
// wall before or after it through, and each wall's colliders are exactly its readable mask.

namespace sgtest {
namespace {

using namespace platform;

constexpr int kLevelCount = 20;
constexpr int kPlayerLayer = 8;
constexpr float kWindow = 0.02f;  // motion time either side of a wall's own that must pass too
constexpr float kWallSpeed = 4.0f;

struct Wall {
    std::string name;
    float z = 0;
    Ref<GateHoleMask> mask;
    std::vector<BoxSetBox> boxes;
};

class BakedLevelsTest : public EngineTest {
protected:
    BakedLevelsTest() {
        Resources::SetRoot(SG_DEFAULT_RESOURCES);
        Ref<SceneObject> original = Resources::Load<SceneObject>("Characters/Player");
        if (original)
            player = Instantiate(*original);
        if (player)
            Frame(0.02f);  // the body and its colliders join the physics world
    }
    ~BakedLevelsTest() override { Resources::UnloadAll(); }

    static std::string LevelName(int number) {
        return std::string(number < 10 ? "Level0" : "Level") + std::to_string(number);
    }

    // The walls of a level template in wall order, read from the file as the game loads it.
    std::vector<Wall> Walls(const std::string& templatePath) {
        std::vector<Wall> out;
        Ref<SceneObject> level = Resources::Load<SceneObject>(templatePath);
        if (!level)
            return out;
        for (const Ref<GateView>& gate : level->GetComponentsInChildren<GateView>()) {
            Wall w;
            w.name = gate->sceneObject().name();
            w.z = gate->sceneObject().transform().position().z;
            w.mask = gate->sceneObject().GetComponent<GateHoleMask>();
            if (Ref<BoxSetCollider> boxes = gate->sceneObject().GetComponent<BoxSetCollider>())
                w.boxes = boxes->boxes();
            out.push_back(w);
        }
        return out;
    }

    void Pose(float normalizedTime) {
        Ref<Animator> animator = player->GetComponent<Animator>();
        animator->Play("Sample_Jump", 0, normalizedTime);
        animator->Update(0);
    }

    // Whether any limb collider overlaps the wall as it sweeps through the player: each box of
    // the wall, stretched along z over the whole body, asked of the physics world.
    bool Hits(const Wall& wall) {
        for (const BoxSetBox& box : wall.boxes) {
            Vector3 half(box.size.x * 0.5f, box.size.y * 0.5f, 2.0f);
            if (!Physics::OverlapBox(Vector3(box.center.x, box.center.y, 0), half, Quaternion::identity(),
                                     1 << kPlayerLayer)
                     .empty())
                return true;
        }
        return false;
    }

    Ref<SceneObject> player;
};

TEST_F(BakedLevelsTest, EveryLevelLoadsWithThreeToEightWallsInFrontOfThePlayer) {
    ASSERT_TRUE(player) << log.Dump();
    Ref<Shader> gateWall = Shader::Find("App/GateWall");
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string name = LevelName(n);
        Ref<LevelModel> model = Resources::Load<LevelModel>("Levels/" + name);
        ASSERT_TRUE(model) << name << ": " << log.Dump();
        EXPECT_EQ(model->templatePath(), "LevelViews/" + name);
        Ref<SceneObject> level = Resources::Load<SceneObject>(model->templatePath());
        ASSERT_TRUE(level) << name << ": " << log.Dump();
        EXPECT_TRUE(level->GetComponent<LevelView>()) << name;
        std::vector<Wall> walls = Walls(model->templatePath());
        EXPECT_GE(walls.size(), 3u) << name;
        EXPECT_LE(walls.size(), 8u) << name;
        float previousZ = 0;
        for (const Wall& w : walls) {
            EXPECT_GT(w.z, previousZ + 2.0f) << name << " " << w.name << " stands clear of the one before";
            previousZ = w.z;
            ASSERT_TRUE(w.mask) << name << " " << w.name << " carries its mask";
            std::string why;
            EXPECT_TRUE(w.mask->Check(why)) << name << " " << w.name << ": " << why;
        }
        for (const Ref<GateView>& gate : level->GetComponentsInChildren<GateView>()) {
            bool surface = false;
            for (const Ref<Renderer>& r : gate->GetComponentsInChildren<Renderer>()) {
                Ref<MeshFilter> filter = r->sceneObject().GetComponent<MeshFilter>();
                surface =
                    surface || (r->sharedMaterial() && r->sharedMaterial()->shader() == gateWall && filter &&
                                filter->sharedMesh() && filter->sharedMesh()->vertexCount() > 0);
            }
            EXPECT_TRUE(surface) << name << " " << gate->sceneObject().name() << " has a GateWall mesh";
        }
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// The colliders are the mask's '#' cells, each covered once: a wall that hides a hole the player
// can see, or shows one that is not there, fails here.
TEST_F(BakedLevelsTest, CollidersCoverExactlyTheWallCellsOfTheMask) {
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string name = LevelName(n);
        for (const Wall& w : Walls("LevelViews/" + name)) {
            ASSERT_TRUE(w.mask) << name << " " << w.name;
            const float cell = w.mask->cellSize();
            std::vector<int> covered(static_cast<std::size_t>(w.mask->width() * w.mask->height()), 0);
            for (const BoxSetBox& b : w.boxes) {
                int x0 =
                    static_cast<int>(std::lround((b.center.x - b.size.x * 0.5f - w.mask->origin().x) / cell));
                int y0 =
                    static_cast<int>(std::lround((b.center.y - b.size.y * 0.5f - w.mask->origin().y) / cell));
                int cw = static_cast<int>(std::lround(b.size.x / cell));
                int ch = static_cast<int>(std::lround(b.size.y / cell));
                for (int y = y0; y < y0 + ch; ++y)
                    for (int x = x0; x < x0 + cw; ++x)
                        if (x >= 0 && y >= 0 && x < w.mask->width() && y < w.mask->height())
                            ++covered[static_cast<std::size_t>(y * w.mask->width() + x)];
            }
            int wrong = 0;
            for (int y = 0; y < w.mask->height(); ++y)
                for (int x = 0; x < w.mask->width(); ++x)
                    wrong += covered[static_cast<std::size_t>(y * w.mask->width() + x)] !=
                             (w.mask->IsSolid(x, y) ? 1 : 0);
            EXPECT_EQ(wrong, 0) << name << " " << w.name
                                << ": cells covered not once where '#', or where '.'";
        }
    }
}

TEST_F(BakedLevelsTest, EveryHoleLetsItsPoseAndTheNeighbouringTimesThrough) {
    ASSERT_TRUE(player) << log.Dump();
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string name = LevelName(n);
        for (const Wall& w : Walls("LevelViews/" + name)) {
            ASSERT_TRUE(w.mask) << name << " " << w.name;
            const float t = w.mask->motionTime();
            for (float at : {t - kWindow, t, t + kWindow}) {
                at = std::clamp(at, 0.0f, 1.0f);
                Pose(at);
                EXPECT_FALSE(Hits(w))
                    << name << " " << w.name << " (cut for " << t << ") stops the pose at " << at;
            }
        }
    }
}

// Consecutive walls ask for different poses: holding the pose of one wall, the player hits the
// next one (and the one before). The time between walls is then the time to change pose, which
// the drag gives at 0.3 of motion time per screen width.
TEST_F(BakedLevelsTest, ConsecutiveWallsAskForDifferentPosesWithTimeToChange) {
    ASSERT_TRUE(player) << log.Dump();
    for (int n = 1; n <= kLevelCount; ++n) {
        const std::string name = LevelName(n);
        std::vector<Wall> walls = Walls("LevelViews/" + name);
        for (std::size_t i = 1; i < walls.size(); ++i) {
            const Wall& a = walls[i - 1];
            const Wall& b = walls[i];
            ASSERT_TRUE(a.mask && b.mask) << name;
            Pose(a.mask->motionTime());
            EXPECT_TRUE(Hits(b)) << name << ": the pose of " << a.name << " also passes " << b.name;
            Pose(b.mask->motionTime());
            EXPECT_TRUE(Hits(a)) << name << ": the pose of " << b.name << " also passes " << a.name;
            const float seconds = (b.z - a.z) / kWallSpeed;
            const float screenWidths = std::fabs(b.mask->motionTime() - a.mask->motionTime()) / 0.3f;
            EXPECT_GE(seconds, 0.6f) << name << " " << b.name << " follows too closely";
            EXPECT_LE(screenWidths / seconds, 2.5f) << name << " " << b.name << ": drag too fast to reach";
        }
    }
}

// Harder along the list: no level has fewer walls, more time between them or a wider margin than
// the one before it, and the last asks for more than the first on all three and on how far the
// pose moves from wall to wall.
TEST_F(BakedLevelsTest, LevelsGetHarderAlongTheList) {
    struct Ease {
        std::size_t walls = 0;
        float meanGapSeconds = 0;
        float widestMargin = 0;
        float meanPoseChange = 0;  // motion time between consecutive walls
    };
    std::vector<Ease> eases;
    for (int n = 1; n <= kLevelCount; ++n) {
        std::vector<Wall> walls = Walls("LevelViews/" + LevelName(n));
        ASSERT_GE(walls.size(), 2u) << LevelName(n);
        Ease e;
        e.walls = walls.size();
        e.meanGapSeconds =
            (walls.back().z - walls.front().z) / static_cast<float>(walls.size() - 1) / kWallSpeed;
        for (const Wall& w : walls) {
            ASSERT_TRUE(w.mask) << LevelName(n);
            e.widestMargin = std::max(e.widestMargin, w.mask->margin());
        }
        for (std::size_t i = 1; i < walls.size(); ++i)
            e.meanPoseChange += std::fabs(walls[i].mask->motionTime() - walls[i - 1].mask->motionTime()) /
                                static_cast<float>(walls.size() - 1);
        eases.push_back(e);
    }
    for (std::size_t i = 1; i < eases.size(); ++i) {
        const std::string name = LevelName(static_cast<int>(i) + 1);
        EXPECT_GE(eases[i].walls, eases[i - 1].walls) << name;
        EXPECT_LE(eases[i].meanGapSeconds, eases[i - 1].meanGapSeconds + 1e-4f) << name;
        EXPECT_LE(eases[i].widestMargin, eases[i - 1].widestMargin + 1e-4f) << name;
    }
    EXPECT_GT(eases.back().walls, eases.front().walls);
    EXPECT_LT(eases.back().meanGapSeconds, eases.front().meanGapSeconds);
    EXPECT_LT(eases.back().widestMargin, eases.front().widestMargin);
    EXPECT_GT(eases.back().meanPoseChange, eases.front().meanPoseChange) << "poses further apart at the end";
    // The first level is the easy one: three walls at take-off, the ready pose and the star. Its
    // first wall asks for a move: a player who never drags meets it in the ready pose and fails.
    std::vector<Wall> first = Walls("LevelViews/" + LevelName(1));
    ASSERT_EQ(first.size(), 3u);
    const float times[] = {0.25f, 0, 0.5f};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(first[i].mask->motionTime(), times[i], 0.05f) << first[i].name;
}

// A run through each level as the game plays it: the walls move at 4 m/s by the level view, the
// physics world steps, and the player holds the pose of the nearest wall not yet past its body.
// Contacts come through the player's collision handler, as the game hears of a hit. The last
// row holds one pose throughout and must be stopped, so a world that reports nothing fails.
TEST_F(BakedLevelsTest, PlayingEachLevelWithTheWallsPosesTouchesNoWall) {
    ASSERT_TRUE(player) << log.Dump();
    auto handler = player->GetComponent<Corvix::Scripts::Views::CollisionHandler>();
    ASSERT_TRUE(handler);
    handler->SetupForAll();
    std::vector<std::string> touched;
    handler->onEnter = [&touched](const Collision& c) {
        touched.push_back(c.sceneObject ? c.sceneObject->name() : std::string("?"));
    };
    struct Row {
        int level;
        float heldTime;  // negative: follow the walls
        bool touches;
    };
    std::vector<Row> rows;
    for (int n = 1; n <= kLevelCount; ++n)
        rows.push_back({n, -1, false});
    rows.push_back({1, 0.5f, true});
    const float step = Time::fixedDeltaTime();
    for (const Row& row : rows) {
        const std::string name = LevelName(row.level);
        Ref<SceneObject> original = Resources::Load<SceneObject>("LevelViews/" + name);
        ASSERT_TRUE(original) << name;
        Ref<SceneObject> instance = Instantiate(*original);
        Ref<LevelView> level = instance->GetComponent<LevelView>();
        ASSERT_TRUE(level) << name;
        level->Initialize(Vector3(0, 0, -kWallSpeed), Ref<RenderTexture>());
        level->SetActivePlaying(true);
        touched.clear();
        int arrived = 0;
        for (int i = 0; i < 6000 && !level->allArrivedGates(); ++i) {
            float pose = row.heldTime;
            for (const Ref<GateView>& gate : level->gateViews()) {
                // A wall is past once its back face has cleared the body (about 0.25 m deep).
                if (pose < 0 && gate->sceneObject().transform().position().z > -0.5f) {
                    pose = gate->sceneObject().GetComponent<GateHoleMask>()->motionTime();
                }
            }
            Pose(pose < 0 ? 0 : pose);
            level->ManualUpdate(step);
            arrived += static_cast<int>(level->arrivedGatesOnFrame().size());
            level->ManualLateUpdate();
            Frame(step);
        }
        EXPECT_TRUE(level->allArrivedGates()) << name;
        EXPECT_EQ(arrived, static_cast<int>(level->gateViews().size())) << name;
        if (row.touches) {
            EXPECT_FALSE(touched.empty()) << name << " holding " << row.heldTime << " must hit a wall";
        } else {
            EXPECT_TRUE(touched.empty()) << name << " touched " << (touched.empty() ? "" : touched.front());
        }
        Destroy(instance.get());
        Frame(step);
    }
}

}  // namespace
}  // namespace sgtest
