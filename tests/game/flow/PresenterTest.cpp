// The presenter driven by the real game scene and engine, in 0.02 s frames (one physics step
// each): setup, the start pause, drags, passes and their bursts, completion and hit in the same
// step, real wall contacts, the end sequences and the level progression, failed setups, and the
// game events each of them writes.
//
// Timings from the frame clock: a wait of s seconds started in frame f ends in frame
// f + ceil(s / 0.02). The start pause (1 s) is 50 frames; walls then move 0.08 m a frame, so the
// fixture walls at 1.02 + 0.8 k m get behind the origin 13 + 10 k frames after the start.

#include "game/flow/Presenter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "kit/views/FxView.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/game/flow/GameFlowFixture.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::FxView;
using nlohmann::json;

class PresenterTest : public sgtest::GameFlowFixture {
protected:
    bool ragdoll() const {
        return !player->GetComponent<Animator>()->enabled() &&
               !player->GetComponent<Rigidbody>()->isKinematic();
    }
    bool animated() const {
        return player->GetComponent<Animator>()->enabled() &&
               player->GetComponent<Rigidbody>()->isKinematic();
    }
    Ref<GateView> Wall(const std::string& name) const {
        if (!presenter().level())
            return {};
        for (const Ref<GateView>& gate : presenter().level()->gateViews())
            if (gate && gate->sceneObject().name() == name)
                return gate;
        return {};
    }
    bool HasLevelEvent(const std::string& entry, int times = 1) const {
        int n = 0;
        for (const std::string& e : LevelEvents())
            n += e == entry ? 1 : 0;
        return n >= times;
    }
    // The frame of the n-th (from 1) sequence event of `name` with `event` ("start" or "end").
    int SequenceFrame(const std::string& name, const std::string& event, int n = 1) const {
        for (const json& e : Events("sequence"))
            if (e["name"] == name && e["event"] == event && --n == 0)
                return e["frame"].get<int>();
        return -1;
    }
    static void ExpectNear(Vector3 got, Vector3 want, float tolerance, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, tolerance) << what;
        EXPECT_NEAR(got.y, want.y, tolerance) << what;
        EXPECT_NEAR(got.z, want.z, tolerance) << what;
    }
    // A vertical drag of `dy` pixels from (x, y): press, move and release in three frames; the
    // physics step of the third frame applies the movement.
    void Drag(float y, float dy) {
        const float x = 300;
        Down({x, y});
        Step();
        Move({x, y + dy});
        Step();
        Up({x, y + dy});
        Step();
    }
    float SurfaceWidth() const { return uiViews().playerInput()->rect().width; }
    float SurfaceHeight() const { return uiViews().playerInput()->rect().height; }
    bool Started() const { return HasLevelEvent("started " + _first); }
    void BuildAndStart(const std::vector<std::string>& levels) {
        _first = levels.front();
        Build(levels);
        ASSERT_TRUE(player) << log.Dump();
        ASSERT_TRUE(StepUntil([&] { return Started(); }, 60)) << log.Dump();
    }

private:
    std::string _first;
};

TEST_F(PresenterTest, SetupPutsThePlayerAtTheOriginAnimatedAndHidesTheEndViews) {
    Build({"Open4"});
    ASSERT_TRUE(player) << log.Dump();
    Ref<SceneObject> leftover(&scene().CreateObject("Leftover", &gameViews().levelRoot()->sceneObject()));
    player->transform().position({1, 0, 3});
    gameViews().playerView()->SetEnableRagdoll(true);
    gameViews().completeFx()->sceneObject().SetActive(true);
    ASSERT_TRUE(uiViews().levelCompleteView()->sceneObject().activeSelf());
    EXPECT_EQ(gameScene->presenter(), nullptr) << "nothing is built before the first frame";

    Step();
    ASSERT_NE(gameScene->presenter(), nullptr);
    EXPECT_TRUE(presenter().setupLevel());
    EXPECT_FALSE(presenter().started());
    ExpectNear(player->transform().position(), {0, 0, 0}, 1e-6f, "player position");
    EXPECT_TRUE(animated());
    EXPECT_EQ(presenter().motionTime(), 0.0f);
    EXPECT_EQ(presenter().passCount(), 0);
    EXPECT_FALSE(uiViews().levelCompleteView()->sceneObject().activeSelf());
    EXPECT_FALSE(gameViews().completeFx()->sceneObject().activeSelf());
    ExpectNear(cameraRig->transform().position(), {0, 3, -6}, 1e-5f, "camera home");
    EXPECT_TRUE(uiViews().debugImage()->texture() == gameViews().shadowCamera()->shadowTexture());
    EXPECT_TRUE(gameViews().shadowCamera()->shadowTexture());

    EXPECT_FALSE(leftover) << "what the scene left under the level root is destroyed";
    Transform& root = *gameViews().levelRoot();
    ASSERT_EQ(root.childCount(), 1);
    ASSERT_TRUE(presenter().level());
    EXPECT_EQ(&root.GetChild(0)->sceneObject(), &presenter().level()->sceneObject());
    EXPECT_EQ(LevelEvents(), std::vector<std::string>{"setup Open4"});
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(PresenterTest, TheStartPauseHoldsTheWallsAndIgnoresDrags) {
    Build({"Open4"});
    ASSERT_TRUE(player) << log.Dump();
    Step();  // set up; the pause starts in this frame
    ASSERT_TRUE(Wall("Wall1"));
    const float wallZ = Wall("Wall1")->transform().position().z;
    Step(10);
    Drag(0.1f * SurfaceHeight(), 0.5f * SurfaceWidth());
    Step(36);  // 49 frames into the pause
    EXPECT_FALSE(presenter().started());
    EXPECT_FALSE(Started());
    EXPECT_EQ(presenter().motionTime(), 0.0f) << "a drag in the pause changes nothing";
    EXPECT_EQ(Wall("Wall1")->transform().position().z, wallZ);

    Step();  // the 50th: one second
    EXPECT_TRUE(presenter().started());
    EXPECT_TRUE(presenter().level()->playing());
    EXPECT_TRUE(presenter().level()->silhouette()->sceneObject().activeSelf()) << "the board shows";
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{"setup Open4", "started Open4"}));
    EXPECT_EQ(SequenceFrame("CoOnStartLevel", "end") - SequenceFrame("CoOnStartLevel", "start"), 50);
    EXPECT_TRUE(log.HasInfo("[Presenter] Start Level")) << log.Dump();
    Step();
    EXPECT_NEAR(Wall("Wall1")->transform().position().z, wallZ - 0.08f, 1e-5f) << "4 m/s towards -z";
}

// One full surface width of drag moves the motion time by 0.3; each axis of a drag delta is
// clamped to one width, and the motion time to [0, 1].
TEST_F(PresenterTest, ADragMovesTheMotionTimeByThreeTenthsPerWidthWithinZeroAndOne) {
    BuildAndStart({"Open6"});
    const float width = SurfaceWidth();
    ASSERT_GT(width, 0.0f);
    struct Row {
        float widths;
        float expected;
    };
    const Row rows[] = {
        {0.5f, 0.15f},  {1.0f, 0.45f}, {1.0f, 0.75f},   {1.0f, 1.0f},  // 1.05 held at 1
        {-0.5f, 0.85f},                                                // back at once from the end
        {-1.2f, 0.55f},                                                // the delta is held at one width
        {-1.0f, 0.25f}, {-1.0f, 0.0f}, {0.25f, 0.075f},
    };
    for (const Row& row : rows) {
        const float startY = (row.widths > 0 ? 0.1f : 0.9f) * SurfaceHeight();
        Drag(startY, row.widths * width);
        EXPECT_NEAR(presenter().motionTime(), row.expected, 1e-5f)
            << "after a drag of " << row.widths << " widths";
    }
    EXPECT_FALSE(HasLevelEvent("completed Open6")) << "the drags ran while the level played";
}

TEST_F(PresenterTest, PassesOneToThreeBurstInColourAndLaterOnesColourfully) {
    const json colours[] = {json::array({0.36, 0.85, 1.0, 1.0}), json::array({0.94, 1.0, 0.36, 1.0}),
                            json::array({1.0, 0.36, 0.49, 1.0})};
    BuildAndStart({"Open6"});
    ASSERT_TRUE(StepUntil([&] { return HasLevelEvent("completed Open6"); }, 100)) << log.Dump();
    const std::vector<json> passes = Events("pass");
    ASSERT_EQ(passes.size(), 5u) << "the sixth wall completes the level and gets no pass";
    for (int i = 0; i < 5; ++i) {
        json got = passes[static_cast<std::size_t>(i)];
        got.erase("frame");
        got.erase("time");
        json want = {{"kind", "pass"},
                     {"level", "Open6"},
                     {"number", i + 1},
                     {"wall", "Wall" + std::to_string(i + 1)},
                     {"burst", i < 3 ? "color" : "colorful"}};
        if (i < 3)
            want["color"] = colours[i];
        EXPECT_EQ(got, want) << "pass " << i + 1;
    }
    EXPECT_EQ(presenter().passCount(), 5);
    EXPECT_TRUE(gameScene->rule()->isCompletedLevel());
    EXPECT_TRUE(log.HasInfo("[Presenter] Complete Level")) << log.Dump();
}

TEST_F(PresenterTest, EachPassPlaysItsBurstAtSpineHeightAndPoppersFromTheSecond) {
    BuildAndStart({"Open6"});
    Ref<FxView> colorFx = Find("PassFx/colorFx")->GetComponent<FxView>();
    Ref<FxView> colorfulFx = Find("PassFx/colorfulFx")->GetComponent<FxView>();
    Ref<FxView> popper = Find("Dancers/popper1")->GetComponent<FxView>();
    ASSERT_TRUE(colorFx && colorfulFx && popper);
    struct Row {
        int pass;
        bool color, colorful, popper;  // playing after the pass
    };
    // The bursts take longer than a pass (10 frames): a burst started once keeps playing.
    for (Row row : {Row{1, true, false, false}, Row{2, true, false, true}, Row{4, true, true, true}}) {
        ASSERT_TRUE(StepUntil([&] { return presenter().passCount() >= row.pass; }, 100))
            << "pass " << row.pass;
        EXPECT_EQ(presenter().passCount(), row.pass);
        EXPECT_EQ(colorFx->playing(), row.color) << "pass " << row.pass;
        EXPECT_EQ(colorfulFx->playing(), row.colorful) << "pass " << row.pass;
        EXPECT_EQ(popper->playing(), row.popper) << "pass " << row.pass;
        const Vector3 at = gameViews().passFx()->transform().position();
        ExpectNear(at, {0.5f, gameViews().playerView()->GetPosition().y, 0.2f}, 1e-5f,
                   "burst at pass " + std::to_string(row.pass));
    }
}

TEST_F(PresenterTest, TwoWallsArrivingInOneStepAreTwoPassesInWallOrder) {
    BuildAndStart({"Twin"});
    ASSERT_TRUE(StepUntil([&] { return HasLevelEvent("completed Twin"); }, 100)) << log.Dump();
    const std::vector<json> passes = Events("pass");
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0]["wall"], "WallA");
    EXPECT_EQ(passes[0]["number"], 1);
    EXPECT_EQ(passes[1]["wall"], "WallB");
    EXPECT_EQ(passes[1]["number"], 2);
    EXPECT_EQ(passes[0]["frame"], passes[1]["frame"]) << "one step";
    EXPECT_EQ(passes[1]["color"], json::array({0.94, 1.0, 0.36, 1.0})) << "each with its own burst";
}

// A contact reported for the step in which a wall gets behind the player, together with a drag:
// completion is decided before the hit, and the hit before passes and drags.
struct SameStepCase {
    const char* name;
    const char* wall;
    const char* outcome;  // the "level" event of the step
    int passes;
    bool ragdoll;
};

void PrintTo(const SameStepCase& row, std::ostream* os) {
    *os << row.name;
}

class PresenterSameStepTest : public PresenterTest, public ::testing::WithParamInterface<SameStepCase> {};

TEST_P(PresenterSameStepTest, CompletionComesBeforeTheHitAndTheHitBeforePassesAndDrags) {
    const SameStepCase& row = GetParam();
    BuildAndStart({"Open4"});
    Ref<GateView> wall = Wall(row.wall);
    ASSERT_TRUE(wall);
    // Three steps ahead of the arrival: press, move (seen by the third step), contact, step.
    ASSERT_TRUE(StepUntil([&] { return wall->transform().position().z - 3 * 0.08f < 0; }, 100));
    const int passesBefore = presenter().passCount();
    Down({300, 200});
    Step();
    Move({300, 200 + SurfaceWidth()});
    Step();
    ASSERT_TRUE(wall->transform().position().z >= 0) << "not arrived yet";
    ReportContact(wall->sceneObject());
    Step();
    EXPECT_LT(wall->transform().position().z, 0.0f) << "the step of the arrival";
    EXPECT_TRUE(HasLevelEvent(std::string(row.outcome) + " Open4")) << eventLines.back();
    EXPECT_EQ(presenter().passCount(), row.passes);
    EXPECT_EQ(passesBefore, row.passes) << "no pass in that step";
    EXPECT_EQ(presenter().motionTime(), 0.0f) << "no drag in that step";
    EXPECT_EQ(ragdoll(), row.ragdoll);
    const std::vector<json> hits = Events("hit");
    if (row.ragdoll) {
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_EQ(hits[0]["walls"], json::array({row.wall}));
        EXPECT_EQ(hits[0]["level"], "Open4");
    } else {
        EXPECT_TRUE(hits.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PresenterSameStepTest,
                         ::testing::Values(SameStepCase{"LastWall", "Wall4", "completed", 3, false},
                                           SameStepCase{"SecondWall", "Wall2", "failed", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shipped three-wall level and a fixture level of one solid wall: a player left at motion
// time 0 touches the first wall through real contacts.
class PresenterStillPlayerTest : public PresenterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PresenterStillPlayerTest, HitsTheFirstWallAndTheSameLevelIsSetUpAfterTheFailure) {
    const std::string level = GetParam();
    BuildAndStart({level, "Open4"});
    cameraRig->transform().position({0, 5, -9});  // knocked off home; the next setup puts it back
    ASSERT_TRUE(StepUntil([&] { return HasLevelEvent("failed " + level); }, 300)) << log.Dump();
    EXPECT_TRUE(ragdoll());
    EXPECT_FALSE(presenter().level()->playing()) << "the walls stop";
    EXPECT_EQ(presenter().motionTime(), 0.0f);
    EXPECT_EQ(presenter().passCount(), 0);
    const std::vector<json> hits = Events("hit");
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_FALSE(hits[0]["walls"].empty());
    for (const json& name : hits[0]["walls"])
        EXPECT_EQ(name, "Wall1") << hits[0].dump();
    Ref<GateView> wall = Wall("Wall1");
    ASSERT_TRUE(wall && wall->wallMaterial());
    Ref<Texture> imprint = wall->wallMaterial()->GetTexture(GateView::ShadowTex);
    EXPECT_TRUE(imprint.As<Texture2D>()) << "a still copy, not the live shadow";

    // The failure sequence starts in the frame of the hit.
    ASSERT_TRUE(StepUntil([&] { return SequenceFrame("CoOnFailLevel", "start") > 0; }, 1));
    EXPECT_TRUE(log.HasInfo("[Presenter] Failed Level")) << log.Dump();
    ExpectNear(gameViews().hitFx()->transform().position(), gameViews().playerView()->GetPosition(), 1e-5f,
               "the hit effect at the spine");
    EXPECT_TRUE(gameViews().hitFx()->playing());
    Step();
    EXPECT_GT(gameViews().propShooters()[0]->transform().childCount(), 0) << "props thrown";

    ASSERT_TRUE(StepUntil([&] { return HasLevelEvent("setup " + level, 2); }, 200)) << log.Dump();
    EXPECT_EQ(SequenceFrame("CoOnFailLevel", "end") - SequenceFrame("CoOnFailLevel", "start"), 175)
        << "3.5 s";
    EXPECT_EQ(LevelEvents(), (std::vector<std::string>{"setup " + level, "started " + level,
                                                       "failed " + level, "setup " + level}))
        << "no completion yet: the same level again";
    ExpectNear(player->transform().position(), {0, 0, 0}, 1e-6f, "player position");
    EXPECT_TRUE(animated());
    EXPECT_EQ(presenter().motionTime(), 0.0f);
    ExpectNear(cameraRig->transform().position(), {0, 3, -6}, 1e-5f, "camera home");
    EXPECT_FALSE(wall) << "the failed instance is gone";
    Step();
    EXPECT_EQ(gameViews().propShooters()[0]->transform().childCount(), 0) << "thrown props removed";
    EXPECT_EQ(gameViews().levelRoot()->childCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, PresenterStillPlayerTest, ::testing::Values("Solid", "Test01"),
                         [](const auto& info) { return std::string(info.param); });

// A contact reported while the wall is still far away, so nothing stands in front of the body:
// the push of (0, 1000, 2000) N for one step of 0.02 s on a jointed figure of total mass M gives
// the pelvis at least 2000 x 0.02 / M m/s along +z.
TEST_F(PresenterTest, TheFailureSequencePushesTheCollapsedBodyUpAndAlongPlusZ) {
    BuildAndStart({"Open4"});
    ReportContact(Wall("Wall1")->sceneObject());
    ASSERT_TRUE(StepUntil([&] { return SequenceFrame("CoOnFailLevel", "start") > 0; }, 2));
    Rigidbody& pelvis = *player->GetComponent<Rigidbody>();
    float totalMass = 0;
    for (const Ref<Rigidbody>& body : player->GetComponentsInChildren<Rigidbody>(true))
        totalMass += body->mass();
    ASSERT_GT(totalMass, 0.0f);
    const float vz = pelvis.velocity().z;
    Step();
    EXPECT_GT(pelvis.velocity().z - vz, 2000 * kStep / totalMass);
}

TEST_F(PresenterTest, WallsTouchedTogetherShareOneImprint) {
    BuildAndStart({"SolidPair"});
    ASSERT_TRUE(StepUntil([&] { return HasLevelEvent("failed SolidPair"); }, 100)) << log.Dump();
    const std::vector<json> hits = Events("hit");
    ASSERT_EQ(hits.size(), 1u);
    bool left = false, right = false;
    for (const json& name : hits[0]["walls"]) {
        left = left || name == "WallL";
        right = right || name == "WallR";
    }
    EXPECT_TRUE(left && right) << hits[0].dump();
    Ref<GateView> l = Wall("WallL"), r = Wall("WallR");
    ASSERT_TRUE(l && r && l->wallMaterial() && r->wallMaterial());
    Ref<Texture> imprint = l->wallMaterial()->GetTexture(GateView::ShadowTex);
    EXPECT_TRUE(imprint.As<Texture2D>());
    EXPECT_TRUE(imprint == r->wallMaterial()->GetTexture(GateView::ShadowTex));
}

// Once play has ended, by a hit or by completion, the motion time keeps the value it had and
// drags no longer move it.
class PresenterAfterPlayTest : public PresenterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PresenterAfterPlayTest, TheMotionTimeKeepsItsValueAndDragsAreIgnored) {
    const std::string outcome = GetParam();
    const std::string level = outcome == "failed" ? "SolidPair" : "Open4";
    BuildAndStart({level});
    Drag(0.1f * SurfaceHeight(), SurfaceWidth());
    ASSERT_NEAR(presenter().motionTime(), 0.3f, 1e-5f) << "one width while playing";
    ASSERT_TRUE(StepUntil([&] { return HasLevelEvent(outcome + " " + level); }, 100)) << log.Dump();
    Drag(0.1f * SurfaceHeight(), SurfaceWidth());
    Drag(0.9f * SurfaceHeight(), -0.5f * SurfaceWidth());
    EXPECT_NEAR(presenter().motionTime(), 0.3f, 1e-5f);
    EXPECT_EQ(ragdoll(), outcome == "failed");
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PresenterAfterPlayTest, ::testing::Values("failed", "completed"),
                         [](const auto& info) { return std::string(info.param); });

// Levels [Open4, Solid]: the first completion waits 2 s without dancers; the failure that follows
// moves on because a level has been completed; the second completion plays the dance show.
TEST_F(PresenterTest, CompletionsAndAFailureAfterThemMoveAlongTheList) {
    BuildAndStart({"Open4", "Solid"});
    Transform* part2 = &Find("Dancers/part2")->transform();
    Transform* part3 = &Find("Dancers/part3")->transform();
    bool dancersInFirst = false, panelFaded = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const bool inSequence = SequenceFrame("CoOnCompleteLevel", "start") > 0 &&
                                    SequenceFrame("CoOnCompleteLevel", "end") < 0;
            if (inSequence) {
                dancersInFirst =
                    dancersInFirst || part2->sceneObject().activeSelf() || part3->sceneObject().activeSelf();
                Ref<CanvasGroup> panel = uiViews().levelCompleteView();
                panelFaded = panelFaded || (panel->sceneObject().activeSelf() && panel->alpha() == 1.0f);
            }
            return HasLevelEvent("setup Solid");
        },
        300))
        << log.Dump();
    EXPECT_FALSE(dancersInFirst) << "no dancers at the first completion";
    EXPECT_TRUE(panelFaded) << "the panel fades in to full alpha";
    // 0.25 s is 13 frames of 0.02 s, then 2 s is 100 more.
    EXPECT_EQ(SequenceFrame("CoOnCompleteLevel", "end") - SequenceFrame("CoOnCompleteLevel", "start"), 113);
    EXPECT_FALSE(uiViews().levelCompleteView()->sceneObject().activeSelf()) << "hidden by the next setup";
    EXPECT_FALSE(gameViews().completeFx()->sceneObject().activeSelf());

    bool dancersInSecond = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            if (SequenceFrame("CoOnCompleteLevel", "start", 2) > 0)
                dancersInSecond = dancersInSecond || part3->sceneObject().activeSelf();
            return SequenceFrame("CoOnCompleteLevel", "end", 2) > 0;
        },
        800))
        << log.Dump();
    EXPECT_TRUE(dancersInSecond) << "the second completion plays the third show";
    EXPECT_GT(SequenceFrame("CoOnCompleteLevel", "end", 2) - SequenceFrame("CoOnCompleteLevel", "start", 2),
              250)
        << "0.25 s and the show of about 5 s";
    EXPECT_EQ(LevelEvents(),
              (std::vector<std::string>{"setup Open4", "started Open4", "completed Open4", "setup Solid",
                                        "started Solid", "failed Solid", "setup Open4", "started Open4",
                                        "completed Open4", "setup Solid"}));
    EXPECT_EQ(gameScene->rule()->completedCount(), 2);
}

struct SetupFailureCase {
    const char* name;
    const char* level;
    const char* message;
};

void PrintTo(const SetupFailureCase& row, std::ostream* os) {
    *os << row.name;
}

class PresenterSetupFailureTest : public PresenterTest,
                                  public ::testing::WithParamInterface<SetupFailureCase> {};

TEST_P(PresenterSetupFailureTest, IsLoggedReportedAndSkipped) {
    const SetupFailureCase& row = GetParam();
    Build({row.level, "Open4"});
    ASSERT_TRUE(player) << log.Dump();
    Step();
    EXPECT_TRUE(log.HasError(row.message)) << log.Dump();
    const std::vector<json> levels = Events("level");
    ASSERT_GE(levels.size(), 2u);
    json failed = levels[0];
    failed.erase("frame");
    failed.erase("time");
    EXPECT_EQ(
        failed,
        (json{{"kind", "level"}, {"event", "setupFailed"}, {"level", row.level}, {"reason", row.message}}));
    EXPECT_EQ(levels[1]["event"], "setup");
    EXPECT_EQ(levels[1]["level"], "Open4") << "the next level at once";
    EXPECT_TRUE(presenter().setupLevel());
    Step();
    EXPECT_EQ(gameViews().levelRoot()->childCount(), 1) << "only the level that loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresenterSetupFailureTest,
    ::testing::Values(SetupFailureCase{"EmptyEntry", "", "[Presenter] LevelModelが不正です"},
                      SetupFailureCase{"MissingTemplate", "Missing", "[Presenter] Levelがロードできません"},
                      SetupFailureCase{"TemplateWithoutLevelView", "NoLevelView",
                                       "[Presenter] Levelがロードできません"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
