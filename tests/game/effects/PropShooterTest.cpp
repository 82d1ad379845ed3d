#include "game/effects/PropShooter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

using namespace platform;

namespace {

// Two prop templates kept outside the running scene, as the resource store keeps them: a box of
// 2 kg and a ball of 0.5 kg, both without gravity so that a thrown copy keeps the velocity its
// one force gave it. The shooter stands at (2, 1, 0) turned to look along +x.
class PropShooterTest : public sgtest::EngineTest {
protected:
    PropShooterTest() {
        box = &MakeTemplate("Box", 2.0f);
        box->AddComponent<BoxCollider>();
        box->transform().localPosition({0, 0.5f, 0.25f});
        box->transform().localRotation(Quaternion::Euler(0, 0, 30));
        box->transform().localScale({0.5f, 0.5f, 0.5f});
        ball = &MakeTemplate("Ball", 0.5f);
        ball->AddComponent<SphereCollider>();
        SceneObject& object = scene().CreateObject("Shooter");
        object.transform().SetPositionAndRotation({2, 1, 0}, Quaternion::Euler(0, 90, 0));
        shooter = &object.AddComponent<PropShooter>();
    }

    SceneObject& MakeTemplate(const std::string& name, float mass) {
        SceneObject& object = templates.CreateObject(name);
        Rigidbody& body = object.AddComponent<Rigidbody>();
        body.mass(mass);
        body.useGravity(false);
        return object;
    }

    // Fields as a scene file sets them; "box" and "ball" name the templates.
    void Configure(const std::string& fieldsJson) {
        ASSERT_TRUE(sgtest::SetFields(*shooter, fieldsJson, {{"box", box}, {"ball", ball}}));
    }

    std::vector<Ref<Rigidbody>> Thrown() const { return shooter->GetComponentsInChildren<Rigidbody>(); }
    int ThrownCount() const { return shooter->transform().childCount(); }

    // Frames (1-based) in which a copy appeared, over `frames` frames of `frameSeconds`.
    std::vector<int> ThrowFrames(int frames, float frameSeconds) {
        std::vector<int> out;
        for (int frame = 1; frame <= frames; ++frame) {
            const int before = ThrownCount();
            Frame(frameSeconds);
            const int added = ThrownCount() - before;
            EXPECT_LE(added, 1) << "frame " << frame << ": at most one throw per frame";
            if (added > 0)
                out.push_back(frame);
        }
        return out;
    }

    Scene templates{"Templates", false};
    SceneObject* box = nullptr;
    SceneObject* ball = nullptr;
    PropShooter* shooter = nullptr;
};

TEST_F(PropShooterTest, ThrowsOnlyWhileSwitchedOnAtTheFixedPeriod) {
    struct Row {
        const char* name;
        float interval;
        float frameSeconds;
        int switchOnCalls;
        int frames;
        std::vector<int> expectedFrames;
    };
    const Row rows[] = {
        // A fresh shooter throws in its first frame; 0.5 s at 0.125 s a frame is four frames.
        {"fixed period", 0.5f, 0.125f, 1, 16, {1, 5, 9, 13}},
        {"switched on twice", 0.5f, 0.125f, 2, 16, {1, 5, 9, 13}},
        // A frame longer than the interval does not make up for the missed throws.
        {"interval shorter than a frame", 0.1f, 0.25f, 1, 4, {1, 2, 3, 4}},
    };
    for (const Row& row : rows) {
        SceneObject& object = scene().CreateObject(row.name);
        shooter = &object.AddComponent<PropShooter>();
        Configure(Str(R"({"_minInterval": )", row.interval, R"(, "_maxInterval": )", row.interval,
                      R"(, "_props": [{"ref": "box"}]})"));
        EXPECT_EQ(ThrowFrames(3, row.frameSeconds), std::vector<int>{})
            << row.name << ": off until switched on";
        for (int i = 0; i < row.switchOnCalls; ++i)
            shooter->SetActiveThrow(true);
        EXPECT_EQ(ThrowFrames(row.frames, row.frameSeconds), row.expectedFrames) << row.name;
        shooter->SetActiveThrow(false);
        EXPECT_EQ(ThrowFrames(8, row.frameSeconds), std::vector<int>{}) << row.name << ": switched off";
        DestroyImmediate(object);  // its copies go with it
        shooter = nullptr;
    }
}

TEST_F(PropShooterTest, WithTheDefaultsThrowsAtOnceThenWaitsOneToThreeSeconds) {
    Configure(R"({"_props": [{"ref": "ball"}]})");
    shooter->SetActiveThrow(true);
    const std::vector<int> frames = ThrowFrames(60 * 25, 1.0f / 60.0f);
    ASSERT_GE(frames.size(), 9u) << "25 s hold at least 8 gaps of at most 3 s";
    EXPECT_EQ(frames.front(), 1);
    std::set<int> gaps;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const int gap = frames[i] - frames[i - 1];
        // 1..3 s in frames of 1/60 s; one frame of slack for summed rounding.
        EXPECT_GE(gap, 60) << "throw " << i;
        EXPECT_LE(gap, 181) << "throw " << i;
        gaps.insert(gap);
    }
    EXPECT_GE(gaps.size(), 3u) << "the intervals are drawn, not fixed";
}

TEST_F(PropShooterTest, ACopyKeepsItsLocalPoseAndGetsOneForceAlongTheWorldForward) {
    Configure(R"({"_minInterval": 10, "_maxInterval": 10, "_minPower": 50, "_maxPower": 50,
                  "_props": [{"ref": "box"}]})");
    shooter->SetActiveThrow(true);
    Frame(0.02f);
    const auto thrown = Thrown();
    ASSERT_EQ(thrown.size(), 1u);
    Transform& copy = thrown[0]->transform();
    EXPECT_EQ(copy.parent(), &shooter->transform());
    EXPECT_EQ(copy.localPosition(), Vector3(0, 0.5f, 0.25f));
    EXPECT_EQ(copy.localScale(), Vector3(0.5f, 0.5f, 0.5f));
    const Quaternion rotation = copy.localRotation();
    const Quaternion expected = Quaternion::Euler(0, 0, 30);
    EXPECT_NEAR(rotation.z, expected.z, 1e-6f);
    EXPECT_NEAR(rotation.w, expected.w, 1e-6f);

    // One physics step of 0.02 s: a force of 50 N on 2 kg adds 50 x 0.02 / 2 = 0.5 m/s along +x
    // (an impulse would give 25 m/s, a velocity change 50 m/s, the local forward +z).
    Frame(0.02f);
    ASSERT_EQ(engine.physicsStepsLastFrame(), 1);
    const Vector3 v = thrown[0]->velocity();
    EXPECT_NEAR(v.x, 0.5f, 1e-4f);
    EXPECT_NEAR(v.y, 0, 1e-4f);
    EXPECT_NEAR(v.z, 0, 1e-4f);
    Frames(5, 0.02f);
    EXPECT_NEAR(thrown[0]->velocity().x, 0.5f, 1e-4f) << "the force is applied once";
}

TEST_F(PropShooterTest, DrawsIntervalThenTemplateThenPowerFromTheSharedGenerator) {
    for (std::uint32_t seed : {3u, 4u, 5u, 6u}) {
        Random::InitState(seed);
        const float interval = Random::Range(1.0f, 3.0f);
        const int pick = Random::Range(0, 2);
        const float power = Random::Range(10.0f, 20.0f);
        const float mass = pick == 0 ? 2.0f : 0.5f;

        SceneObject& object = scene().CreateObject(Str("Shooter", seed));
        object.transform().rotation(Quaternion::Euler(0, 90, 0));
        shooter = &object.AddComponent<PropShooter>();
        Configure(R"({"_props": [{"ref": "box"}, {"ref": "ball"}]})");
        Random::InitState(seed);
        shooter->SetActiveThrow(true);
        Frame(0.02f);
        const auto thrown = Thrown();
        ASSERT_EQ(thrown.size(), 1u) << seed;
        EXPECT_EQ(thrown[0]->sceneObject().name(), std::string(pick == 0 ? "Box" : "Ball") + "(Clone)")
            << seed;
        Frame(0.02f);
        EXPECT_NEAR(thrown[0]->velocity().x, power * 0.02f / mass, 1e-4f) << seed;

        // The next throw waits for the drawn interval (give or take a frame of 0.02 s).
        int frames = 2;
        while (ThrownCount() == 1 && frames < 400) {
            Frame(0.02f);
            ++frames;
        }
        EXPECT_NEAR((frames - 1) * 0.02f, interval, 0.021f) << seed;
        DestroyImmediate(object);  // its copies go with it
        shooter = nullptr;
    }
}

TEST_F(PropShooterTest, SetupDestroysFlyingCopiesAndSwitchingOnResumesWithTheTimeLeft) {
    Configure(R"({"_minInterval": 1, "_maxInterval": 1, "_props": [{"ref": "box"}, {"ref": "ball"}]})");
    shooter->SetActiveThrow(true);
    EXPECT_EQ(ThrowFrames(3, 0.25f), std::vector<int>{1});  // 0.5 s of the interval left
    const Ref<Rigidbody> flying = Thrown().at(0);

    shooter->Setup();
    EXPECT_TRUE(flying) << "destruction takes effect at the end of the frame";
    EXPECT_TRUE(flying->sceneObject().isDestroyRequested());
    EXPECT_EQ(ThrowFrames(6, 0.25f), std::vector<int>{}) << "throwing stopped";
    EXPECT_FALSE(flying);
    EXPECT_EQ(ThrownCount(), 0);

    shooter->SetActiveThrow(true);
    EXPECT_EQ(ThrowFrames(6, 0.25f), (std::vector<int>{2, 6})) << "the 0.5 s left, then the next 1 s";
}

TEST_F(PropShooterTest, DisposeLeavesNoCopyInTheScene) {
    Configure(R"({"_minInterval": 0.1, "_maxInterval": 0.1, "_props": [{"ref": "box"}, {"ref": "ball"}]})");
    shooter->SetActiveThrow(true);
    Frames(3, 0.25f);
    ASSERT_EQ(Thrown().size(), 3u);
    shooter->Dispose();
    Frame(0.25f);
    EXPECT_EQ(scene().FindObjectsOfType<Rigidbody>(true).size(), 0u);
    shooter->Dispose();  // a second one finds nothing to do
    Frame(0.25f);
    EXPECT_EQ(ThrownCount(), 0) << "and throws nothing";
}

TEST_F(PropShooterTest, ACopyDestroyedElsewhereAndTheShootersOwnDestructionAreSafe) {
    Configure(R"({"_minInterval": 0.1, "_maxInterval": 0.1, "_props": [{"ref": "box"}]})");
    shooter->SetActiveThrow(true);
    Frames(2, 0.25f);
    Destroy(Thrown().at(0)->sceneObject());
    Frame(0.25f);
    shooter->Dispose();
    Frame(0.25f);
    EXPECT_EQ(ThrownCount(), 0);
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();

    shooter->SetActiveThrow(true);
    Frames(2, 0.25f);
    Destroy(shooter->sceneObject());
    Frame(0.25f);
    EXPECT_EQ(scene().FindObjectsOfType<Rigidbody>(true).size(), 0u) << "the copies went with their shooter";
}

TEST_F(PropShooterTest, WithoutATemplateNothingIsThrownAndTheSceneIsToldOncePerSwitchOn) {
    Configure(R"({"_minInterval": 0.1, "_maxInterval": 0.1})");
    shooter->SetActiveThrow(true);
    Frames(5, 0.25f);
    EXPECT_EQ(ThrownCount(), 0);
    EXPECT_EQ(log.CountErrors(), 1) << log.Dump();
    EXPECT_TRUE(log.HasError("[PropShooter] throw skipped: 'Shooter' has no prop template")) << log.Dump();
    shooter->SetActiveThrow(true);
    Frames(5, 0.25f);
    EXPECT_EQ(log.CountErrors(), 1) << "still the same run";
    shooter->SetActiveThrow(false);
    shooter->SetActiveThrow(true);
    Frames(2, 0.25f);
    EXPECT_EQ(log.CountErrors(), 2) << log.Dump();
}

}  // namespace
