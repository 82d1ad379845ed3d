/*
 * Drives LevelView through the life of a level. Initialize collects the active walls, places the
 * board 0.1 m before the nearest one and gives it the shadow texture; SetActivePlaying starts the
 * motion; ManualUpdate moves the gate root and lists walls whose z has dropped below zero;
 * ManualLateUpdate empties that list. LevelViewTest builds small levels in code, with positions
 * chosen for exact arithmetic, while LevelTemplateTest plays the Test01 template to its end and
 * counts the objects left after teardown.
 */
#include "game/world/LevelView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/ShadowCamera.h"
#include "platform/assets/Resources.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;

// A level built in code: root (LevelView) > gate root > walls, and a board beside the gate root.
class LevelViewTest : public sgtest::EngineTest {
protected:
    LevelViewTest() {
        root = SceneObject::Create("Level");
        gateRoot = SceneObject::Create("GateRoot");
        gateRoot->transform().SetParent(&root->transform());
        board = SceneObject::Create("Board");
        board->transform().SetParent(&root->transform());
        // The z of 40 is far from any place the tests expect, so a board that Initialize failed to
        // move shows at once. The non-zero x and y reveal whether they were overwritten.
        board->transform().position(Vector3(0.5f, 1.5f, 40));
        Ref<SceneObject> surface = SceneObject::Create("Surface");
        surface->transform().SetParent(&board->transform());
        boardMaterial = New<Material>(Shader::Find("App/Silhouette"));
        surface->AddComponent<MeshRenderer>().sharedMaterial(boardMaterial);
        board->AddComponent<SilhouetteView>();
        level = &root->AddComponent<LevelView>();
        // A constructor cannot use ASSERT, so the result is kept and the tests that use this level
        // check fieldsSet first.
        fieldsSet = sgtest::SetFields(*level,
                                      R"({"_gateRoot": {"ref": "gates"},
                                          "_silhouette": {"ref": "board", "component": "SilhouetteView"}})",
                                      {{"gates", gateRoot.get()}, {"board", board.get()}});
    }

    // The position is in world space, so it holds whichever parent is given; the parent only
    // decides where the wall comes in hierarchy order. Walls have to be added before Init, which
    // collects them, and walls keeps them in order of creation.
    Ref<GateView> AddWall(Vector3 at, Transform* parent = nullptr) {
        Ref<SceneObject> wall = SceneObject::Create("Wall" + std::to_string(walls.size()));
        wall->transform().SetParent(parent ? parent : &gateRoot->transform());
        wall->transform().position(at);
        wall->AddComponent<BoxCollider>();
        Ref<SceneObject> slab = SceneObject::Create("Slab");
        slab->transform().SetParent(&wall->transform());
        slab->AddComponent<MeshRenderer>().sharedMaterial(wallMaterial);
        walls.push_back(Ref<GateView>(&wall->AddComponent<GateView>()));
        return walls.back();
    }
    void Init(Vector3 speed = Vector3(0, 0, -4)) { level->Initialize(speed, shadow); }
    float boardZ() const { return board->transform().position().z; }
    // One physics step as the presenter runs it, returning the step's arrivals.
    std::vector<Ref<GateView>> Step(float dt) {
        level->ManualUpdate(dt);
        // Copied by value, because ManualLateUpdate clears the level's own list before the caller
        // gets to look.
        std::vector<Ref<GateView>> arrived = level->arrivedGatesOnFrame();
        level->ManualLateUpdate();
        return arrived;
    }

    Ref<SceneObject> root, gateRoot, board;
    LevelView* level = nullptr;
    bool fieldsSet = false;
    Ref<Material> boardMaterial;
    // All walls built here share this one material; Initialize gives each active wall its own
    // copy.
    Ref<Material> wallMaterial = New<Material>(Shader::Find("App/GateWall"));
    Ref<RenderTexture> shadow = New<RenderTexture>(512, 512, 1);
    std::vector<Ref<GateView>> walls;
};

TEST_F(LevelViewTest, InitializeSetsUpWallsAndBoardWithoutStarting) {
    ASSERT_TRUE(fieldsSet);
    AddWall(Vector3(0, 0, 12));
    AddWall(Vector3(1, 2, 6));
    // The inactive wall is also the nearest. If it were counted, the board would stand at 3 - 0.1
    // = 2.9 and not at 6 - 0.1 = 5.9.
    Ref<GateView> inactive = AddWall(Vector3(0, 0, 3));
    inactive->sceneObject().SetActive(false);
    Init();
    ASSERT_EQ(level->gateViews().size(), 2u) << "inactive walls are not part of the level";
    EXPECT_TRUE(level->gateViews()[0] == walls[0]) << "hierarchy order";
    for (const Ref<GateView>& g : level->gateViews()) {
        EXPECT_FALSE(g->guid().IsEmpty());
        EXPECT_TRUE(g->wallMaterial());
    }
    EXPECT_TRUE(boardMaterial->GetTexture(SilhouetteView::ShadowTex) == shadow);
    EXPECT_FLOAT_EQ(boardZ(), 5.9f) << "before the nearest wall";
    EXPECT_FLOAT_EQ(board->transform().position().x, 0.5f) << "x and y are the board's own";
    EXPECT_FLOAT_EQ(board->transform().position().y, 1.5f);
    EXPECT_FALSE(level->playing());
    EXPECT_FALSE(level->allArrivedGates());
    // Half a second at 4 m/s would carry the walls 2 m, to z = 4 for this one, if the level were
    // already playing.
    Step(0.5f);
    EXPECT_FLOAT_EQ(walls[1]->transform().position().z, 6.0f) << "walls wait for SetActivePlaying";
}

// 4 m/s for steps of 0.02 s moves the walls 0.08 m a step: a wall at 0.1 is at 0.02 after one
// step and at -0.06 after two.
TEST_F(LevelViewTest, PlayingMovesTheGateRootAndWallsArriveBehindTheOrigin) {
    ASSERT_TRUE(fieldsSet);
    AddWall(Vector3(0, 0, 0.1f));
    AddWall(Vector3(0, 0, 0.5f));
    Init();
    level->SetActivePlaying(true);
    EXPECT_TRUE(level->playing());
    EXPECT_TRUE(Step(0.02f).empty());
    EXPECT_NEAR(gateRoot->transform().position().z, -0.08f, 1e-6f);
    std::vector<Ref<GateView>> second = Step(0.02f);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(second[0] == walls[0]);
    // After two steps the second wall is at 0.34, so the board stands at 0.24. The first wall, at
    // -0.06, is nearer to the origin but no longer counts because it has arrived.
    EXPECT_NEAR(boardZ(), 0.5f - 0.16f - 0.1f, 1e-5f) << "moved on to the next wall";
    EXPECT_FALSE(level->allArrivedGates());
    // Two steps are already done. After six the second wall is at 0.5 - 0.48 = 0.02 and still out,
    // so the seventh brings it in. The cap of 100 ends the loop if it never arrives, and the count
    // check then fails.
    int steps = 2;
    while (!level->allArrivedGates() && steps < 100) {
        std::vector<Ref<GateView>> arrived = Step(0.02f);
        ++steps;
        if (!arrived.empty()) {
            EXPECT_TRUE(arrived[0] == walls[1]);
        }
    }
    EXPECT_EQ(steps, 7) << "0.5 - 7 * 0.08 = -0.06 is the first position below 0";
    const float lastBoard = boardZ();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Step(0.02f).empty()) << "each wall arrives once";
    EXPECT_TRUE(level->allArrivedGates()) << "and stays so";
    EXPECT_FLOAT_EQ(boardZ(), lastBoard) << "with every wall in, the board stays";
}

TEST_F(LevelViewTest, TwoWallsCrossingInOneStepArriveInWallOrder) {
    ASSERT_TRUE(fieldsSet);
    AddWall(Vector3(0, 0, 0.05f));
    Ref<SceneObject> group = SceneObject::Create("Group");
    group->transform().SetParent(&gateRoot->transform());
    AddWall(Vector3(0, 0, 0.02f), &group->transform());  // nearer, but later in wall order
    AddWall(Vector3(0, 0, 9));
    Init();
    // The nearest wall is chosen by distance and not by order, so the second wall at 0.02 beats
    // the first at 0.05, and the board ends up at -0.08.
    EXPECT_NEAR(boardZ(), 0.02f - 0.1f, 1e-6f);
    level->SetActivePlaying(true);
    // The step moves everything by -0.08: the first wall goes from 0.05 to -0.03 and the second
    // from 0.02 to -0.06, so both cross together, while the third is still out at 8.92.
    level->ManualUpdate(0.02f);
    // A reference to the level's own list, unlike the copy Step returns, so it must be read before
    // ManualLateUpdate.
    const std::vector<Ref<GateView>>& arrived = level->arrivedGatesOnFrame();
    ASSERT_EQ(arrived.size(), 2u);
    EXPECT_TRUE(arrived[0] == walls[0]);
    EXPECT_TRUE(arrived[1] == walls[1]);
    EXPECT_NEAR(boardZ(), 9 - 0.08f - 0.1f, 1e-5f) << "in front of the wall still out";
    EXPECT_FALSE(level->allArrivedGates());
    level->ManualLateUpdate();
    EXPECT_TRUE(level->arrivedGatesOnFrame().empty());
}

TEST_F(LevelViewTest, WallExactlyAtZeroHasNotArrived) {
    ASSERT_TRUE(fieldsSet);
    AddWall(Vector3(0, 0, 0));
    Init();
    // The level is never started here, so the wall stays at exactly 0 and only the strict
    // comparison with zero decides.
    EXPECT_TRUE(Step(0.02f).empty());
    EXPECT_FALSE(level->allArrivedGates());
    // The test moves the root by hand and the wall follows to z = -0.0001; the next step finds the
    // arrival although the level is not playing.
    gateRoot->transform().position(Vector3(0, 0, -1e-4f));
    EXPECT_EQ(Step(0.02f).size(), 1u) << "just below zero it arrives";
    EXPECT_TRUE(level->allArrivedGates());
}

TEST_F(LevelViewTest, WallBehindTheOriginArrivesBeforeTheStart) {
    ASSERT_TRUE(fieldsSet);
    AddWall(Vector3(0, 0, -2));
    AddWall(Vector3(0, 0, 4));
    Init();
    // The distances are 2 m and 4 m, so the wall at -2 is chosen and the board goes to -2 - 0.1.
    EXPECT_NEAR(boardZ(), -2.1f, 1e-6f) << "not yet counted, the wall behind is the nearest";
    // Nothing moves before the start, yet the step still looks for arrivals. Once the wall behind
    // is counted, the board changes to the one at 4.
    std::vector<Ref<GateView>> arrived = Step(0.02f);
    ASSERT_EQ(arrived.size(), 1u);
    EXPECT_TRUE(arrived[0] == walls[0]);
    EXPECT_NEAR(boardZ(), 3.9f, 1e-6f);
}

// Walls at (3, 0, 4) and (0, 0, 5) are both 5 m from the origin; the first in wall order wins.
TEST_F(LevelViewTest, EquallyNearWallsPlaceTheBoardBeforeTheFirstInWallOrder) {
    ASSERT_TRUE(fieldsSet);
    AddWall(Vector3(3, 0, 4));
    AddWall(Vector3(0, 0, 5));
    Init();
    // The board takes the chosen wall's z, 4 - 0.1, and not its distance of 5. Choosing the second
    // wall would give 4.9.
    EXPECT_NEAR(boardZ(), 3.9f, 1e-6f);
}

TEST_F(LevelViewTest, PlayingSwitchShowsAndHidesTheBoard) {
    ASSERT_TRUE(fieldsSet);
    AddWall(Vector3(0, 0, 5));
    Init();
    EXPECT_TRUE(board->activeSelf()) << "as in the template until the start";
    struct Row {
        bool active;
    };
    // The rows cover a start with the board already visible, a stop, and a start after a stop.
    for (Row row : {Row{true}, Row{false}, Row{true}}) {
        level->SetActivePlaying(row.active);
        EXPECT_EQ(board->activeSelf(), row.active);
        EXPECT_EQ(level->playing(), row.active);
    }
    level->SetActivePlaying(false);
    // A full second at 4 m/s would bring the wall from 5 to 1 if stopping did not hold it.
    Step(1.0f);
    EXPECT_FLOAT_EQ(walls[0]->transform().position().z, 5.0f) << "stopped walls stay";
}

TEST_F(LevelViewTest, ReinitialisingGivesNewIdentitiesAndForgetsArrivals) {
    ASSERT_TRUE(fieldsSet);
    // Already behind the origin, so one step reports this wall without starting the level.
    AddWall(Vector3(0, 0, -1));
    Init();
    Guid first = walls[0]->guid();
    Step(0.02f);
    ASSERT_TRUE(level->allArrivedGates());
    // The same level is set up a second time. Its wall must count as still out, so the next step
    // lists it again.
    Init();
    EXPECT_FALSE(walls[0]->guid() == first);
    EXPECT_FALSE(level->allArrivedGates());
    EXPECT_EQ(Step(0.02f).size(), 1u);
}

TEST_F(LevelViewTest, LevelWithoutItsReferencesLogsAndStaysInert) {
    Ref<SceneObject> bare = SceneObject::Create("Bare");
    LevelView& empty = bare->AddComponent<LevelView>();
    empty.Initialize(Vector3(0, 0, -4), shadow);
    EXPECT_TRUE(log.HasError("[LevelView] Initialize: _gateRoot is not set; the level has no walls"))
        << log.Dump();
    EXPECT_TRUE(log.HasError("[LevelView] Initialize: _silhouette is not set; no shadow board is shown"));
    // With nothing to move or show, starting and updating must still run through. Having all walls
    // in is false here, although it would hold trivially for an empty list.
    empty.SetActivePlaying(true);
    empty.ManualUpdate(0.02f);
    EXPECT_TRUE(empty.arrivedGatesOnFrame().empty());
    EXPECT_FALSE(empty.allArrivedGates()) << "a level without walls never ends";
}

// The shipped test level, loaded by path and instantiated the way a level setup does.
class LevelTemplateTest : public sgtest::EngineTest {
protected:
    LevelTemplateTest() { Resources::SetRoot(SG_DEFAULT_RESOURCES); }
    ~LevelTemplateTest() override { Resources::UnloadAll(); }

    // Loads the template through its LevelView and instantiates the object it sits on, so the
    // tests change a copy and not the loaded original. A failed load gives an empty Ref, which
    // callers have to check.
    Ref<LevelView> Instantiate(const std::string& name) {
        Ref<LevelView> original = Resources::Load<LevelView>("LevelViews/" + name);
        if (!original)
            return {};
        // The qualifier is needed because this method's own name hides the platform function
        // inside the class.
        Ref<SceneObject> copy = platform::Instantiate(original->sceneObject());
        return copy->GetComponent<LevelView>();
    }

    Ref<RenderTexture> shadow = New<RenderTexture>(512, 512, 1);
};

TEST_F(LevelTemplateTest, Test01PlaysThroughItsThreeWalls) {
    Ref<LevelView> level = Instantiate("Test01");
    ASSERT_TRUE(level) << log.Dump();
    level->Initialize(Vector3(0, 0, -4), shadow);
    ASSERT_EQ(level->gateViews().size(), 3u);
    for (const Ref<GateView>& g : level->gateViews()) {
        EXPECT_TRUE(g->wallMaterial()) << g->sceneObject().name() << " has a GateWall surface";
        EXPECT_GT(g->transform().position().z, 0.0f) << "walls start in front of the player";
    }
    ASSERT_TRUE(level->silhouette());
    // This takes wall 0 to be the nearest, as does the comparison of arrival order at the end.
    float nearest = level->gateViews()[0]->transform().position().z;
    EXPECT_NEAR(level->silhouette()->transform().position().z, nearest - 0.1f, 1e-5f);
    level->SetActivePlaying(true);
    std::vector<Ref<GateView>> order;
    // The limit only guards against an endless loop: 2000 steps of 0.08 m cover 160 m.
    for (int step = 0; step < 2000 && !level->allArrivedGates(); ++step) {
        level->ManualUpdate(0.02f);
        for (const Ref<GateView>& g : level->arrivedGatesOnFrame())
            order.push_back(g);
        level->ManualLateUpdate();
    }
    EXPECT_TRUE(level->allArrivedGates());
    ASSERT_EQ(order.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(order[i] == level->gateViews()[i]) << "the walls come nearest first";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// Levels set up, hit and torn down again and again leave no texture or material behind, and the
// shadow texture stays the one it was.
TEST_F(LevelTemplateTest, ManyLevelsLeaveOneShadowTextureAndNoGrowth) {
    // One level is built and destroyed before the counts are taken, so objects that come with
    // loading the template belong to the baseline and do not look like growth.
    Ref<LevelView> warmUp = Instantiate("Test01");
    ASSERT_TRUE(warmUp) << log.Dump();
    Destroy(&warmUp->sceneObject());
    Frame();
    const int renderTextures = RenderTexture::instanceCount();
    const int textures = Texture2D::instanceCount();
    const std::size_t objects = ObjectRegistry::count();
    for (int i = 0; i < 20; ++i) {
        Ref<LevelView> level = Instantiate("Test01");
        ASSERT_TRUE(level);
        level->Initialize(Vector3(0, 0, -4), shadow);
        Ref<Texture2D> imprint = New<Texture2D>(512, 512);
        level->gateViews()[0]->SetHitSilhouetteTexture(imprint);
        // Walls 0 and 2 hold the same imprint, so each round also tests the release of a shared
        // texture.
        level->gateViews()[2]->SetHitSilhouetteTexture(imprint);
        // No Dispose is called: destroying the level's object must be enough to release the
        // material copies and the imprint.
        Destroy(&level->sceneObject());
        Frame();
        EXPECT_FALSE(imprint);
    }
    EXPECT_EQ(RenderTexture::instanceCount(), renderTextures);
    // The level is handed this texture but does not own it, so twenty teardowns must leave it
    // alive.
    EXPECT_TRUE(shadow);
    EXPECT_EQ(Texture2D::instanceCount(), textures);
    EXPECT_EQ(ObjectRegistry::count(), objects) << "material copies are released with their walls";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

// A hit as the play update handles it: one copy of the shadow goes on every touched wall. The
// copy is its own texture, so what the camera renders afterwards does not reach the walls.
TEST_F(LevelTemplateTest, TouchedWallsShareOneStillCopyOfTheShadow) {
    Ref<SceneObject> cameraObject = SceneObject::Create("ShadowCam");
    cameraObject->AddComponent<Camera>();
    ShadowCamera& shadowCamera = cameraObject->AddComponent<ShadowCamera>();
    ASSERT_TRUE(sgtest::SetFields(shadowCamera, R"({"_camera": {"ref": "cam", "component": "Camera"}})",
                                  {{"cam", cameraObject.get()}}));
    shadowCamera.Initialize();
    Ref<RenderTexture> live = shadowCamera.shadowTexture();
    Ref<LevelView> level = Instantiate("Test01");
    ASSERT_TRUE(level) << log.Dump();
    level->Initialize(Vector3(0, 0, -4), live);

    Ref<Texture2D> imprint = shadowCamera.Copy();
    // Saved before further frames run, to compare with the imprint's pixels afterwards.
    const std::vector<Color32> captured = imprint->GetPixels32();
    level->gateViews()[0]->SetHitSilhouetteTexture(imprint);
    level->gateViews()[1]->SetHitSilhouetteTexture(imprint);
    // These frames lie between the two copies, so the live texture can be rendered again while the
    // walls hold the first copy.
    Frames(3);
    Ref<Texture2D> later = shadowCamera.Copy();

    for (int i : {0, 1}) {
        Ref<Texture> shown =
            level->gateViews()[static_cast<std::size_t>(i)]->wallMaterial()->GetTexture(GateView::ShadowTex);
        EXPECT_TRUE(shown == imprint) << "wall " << i << " shows the copy of the hit";
        EXPECT_FALSE(shown == live) << "wall " << i << " does not show the live shadow";
    }
    EXPECT_FALSE(level->gateViews()[2]->wallMaterial()->GetTexture(GateView::ShadowTex)) << "untouched";
    EXPECT_TRUE(imprint->GetPixels32() == captured) << "later frames leave the imprint as it was";
    EXPECT_FALSE(later == imprint);
    // No wall was given this copy, so the test has to destroy it. The imprint needs no such call
    // because it goes with the walls that hold it.
    Destroy(later.get());
    Destroy(&level->sceneObject());
    shadowCamera.Dispose();
    Frame();
    EXPECT_FALSE(imprint);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
