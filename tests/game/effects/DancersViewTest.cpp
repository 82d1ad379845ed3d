#include "game/effects/DancersView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/views/FxView.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/routines/Routine.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

namespace {

using namespace platform;
using Corvix::Scripts::Views::FxView;

// The shipped character five times under three part roots, as the game scene has them: the
// part-3 pair stands at x = -1 and x = +1 (z = 3), turned 90 degrees, and slides 2 m outwards.
// Each popper is a view with one system that keeps emitting.
class DancersViewTest : public sgtest::EngineTest {
protected:
    DancersViewTest() {
        Resources::SetRoot(SG_DEFAULT_RESOURCES);
        character = Resources::Load<SceneObject>("Characters/Player");
        SceneObject& root = scene().CreateObject("Dancers");
        view = &root.AddComponent<DancersView>();
        part1 = &scene().CreateObject("Part1", &root);
        part2 = &scene().CreateObject("Part2", &root);
        part3 = &scene().CreateObject("Part3", &root);
        d11 = Dancer("d11", *part1, {0, 0, 2});
        d21 = Dancer("d21", *part2, {-0.6f, 0, 2.5f});
        d22 = Dancer("d22", *part2, {0.6f, 0, 2.5f});
        d31 = Dancer("d31", *part3, {-1, 0, 3});
        d32 = Dancer("d32", *part3, {1, 0, 3});
        popper1 = Popper("Popper1", root);
        popper2 = Popper("Popper2", root);
        ids["part1"] = part1;
        ids["part2"] = part2;
        ids["part3"] = part3;
        ids["popper1"] = &popper1->sceneObject();
        ids["popper2"] = &popper2->sceneObject();
        EXPECT_TRUE(sgtest::SetFields(*view, R"({
            "_part1Root": {"ref": "part1"}, "_dancer1_1": {"ref": "d11", "component": "Animator"},
            "_part2Root": {"ref": "part2"}, "_dancer2_1": {"ref": "d21", "component": "Animator"},
            "_dancer2_2": {"ref": "d22", "component": "Animator"},
            "_part3Root": {"ref": "part3"}, "_dancer3_1": {"ref": "d31", "component": "Animator"},
            "_dancer3_2": {"ref": "d32", "component": "Animator"},
            "_popperFx1": {"ref": "popper1", "component": "FxView"},
            "_popperFx2": {"ref": "popper2", "component": "FxView"}})",
                                      ids));
    }

    Ref<Animator> Dancer(const std::string& id, SceneObject& part, Vector3 position) {
        Ref<SceneObject> dancer =
            character ? Instantiate(*character, position, Quaternion::Euler(0, 90, 0), &part.transform())
                      : Ref<SceneObject>();
        if (!dancer)
            return {};
        ids[id] = dancer.get();
        return dancer->GetComponent<Animator>();
    }

    FxView* Popper(const std::string& name, SceneObject& root) {
        SceneObject& o = scene().CreateObject(name, &root);
        FxView& fx = o.AddComponent<FxView>();
        SceneObject& child = scene().CreateObject("Confetti", &o);
        ParticleSystem& ps = child.AddComponent<ParticleSystem>();
        ps.main().playOnAwake = false;
        ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps.emission().rateOverTime = 20.0f;
        EXPECT_TRUE(sgtest::SetFields(fx, R"({"_particles": [{"ref": "c", "component": "ParticleSystem"}]})",
                                      {{"c", &child}}));
        return &fx;
    }

    bool Shown(const SceneObject* part) const { return part->activeSelf(); }
    float X(const Ref<Animator>& dancer) const { return dancer->transform().position().x; }
    static bool InState(const Ref<Animator>& dancer, const char* state) {
        return dancer->GetCurrentAnimatorStateInfo(0).IsName(state);
    }

    Ref<SceneObject> character;
    std::unordered_map<std::string, SceneObject*> ids;
    DancersView* view = nullptr;
    SceneObject* part1 = nullptr;
    SceneObject* part2 = nullptr;
    SceneObject* part3 = nullptr;
    Ref<Animator> d11, d21, d22, d31, d32;
    FxView* popper1 = nullptr;
    FxView* popper2 = nullptr;
};

TEST_F(DancersViewTest, TheNumberSelectsTheShow) {
    ASSERT_TRUE(d32) << log.Dump();
    view->Initialize();
    struct Row {
        int number;
        bool show;  // a routine at all
        bool part1, part2, part3;
    };
    const Row rows[] = {
        {-5, false, false, false, false}, {0, false, false, false, false}, {1, false, false, false, false},
        {2, true, true, false, false},    {3, true, false, true, false},   {4, true, false, true, true},
        {10, true, false, true, true},
    };
    for (const Row& row : rows) {
        view->Setup();
        Routine show = view->CoPlay(row.number);
        ASSERT_EQ(show.valid(), row.show) << "number " << row.number;
        if (show.valid()) {
            EXPECT_TRUE(show.MoveNext()) << "number " << row.number;
        }
        EXPECT_EQ(Shown(part1), row.part1) << "number " << row.number;
        EXPECT_EQ(Shown(part2), row.part2) << "number " << row.number;
        EXPECT_EQ(Shown(part3), row.part3) << "number " << row.number;
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(DancersViewTest, InitializeHidesThePartsAndSetupRestoresTheRecordedPoses) {
    ASSERT_TRUE(d32) << log.Dump();
    view->Setup();  // before Initialize: nothing recorded, only the parts hidden
    EXPECT_FALSE(Shown(part1) || Shown(part2) || Shown(part3));
    part3->SetActive(true);
    view->Initialize();
    EXPECT_FALSE(Shown(part3));
    d31->transform().position({7, 7, 7});
    d22->transform().rotation(Quaternion::identity());
    part2->SetActive(true);
    view->Setup();
    EXPECT_FALSE(Shown(part2));
    EXPECT_NEAR(Vector3::Distance(d31->transform().position(), {-1, 0, 3}), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Angle(d22->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 1e-2f);
}

// The part-3 slide, pass by pass, worked by hand: each pass moves the dancer by the fraction
// k of the way left; k = 2t while t <= 0.5 (fade-in), k = t - 3.5 while 3.5 <= t <= 4.5
// (fade-out), with a snap to the target in the first pass after each window.
TEST_F(DancersViewTest, TheThirdShowSlidesThePairOutAndBackByTheFrameClock) {
    ASSERT_TRUE(d32) << log.Dump();
    struct Row {
        const char* name;
        float frameSeconds;
        int passes;  // passes that yield; the next step ends the show
        // Offset of d31 from its start, after the given pass (1-based); d32 mirrors it.
        std::vector<std::pair<int, float>> offsets;
        bool dancing4;  // a "Dancing4" request was made
    };
    const Row rows[] = {
        {"1/8 s frames",
         0.125f,
         40,
         {{1, -0.5f},      // t 0.125, k 0.25 of 2
          {2, -1.25f},     // t 0.25, k 0.5 of 1.5
          {3, -1.8125f},   // t 0.375, k 0.75 of 0.75
          {4, -2.0f},      // t 0.5, k 1
          {5, -2.0f},      // snapped
          {28, -2.0f},     // t 3.5, k 0
          {29, -1.75f},    // t 3.625, k 0.125 of 2
          {30, -1.3125f},  // t 3.75, k 0.25 of 1.75
          {36, 0.0f},      // t 4.5, k 1
          {40, 0.0f}},
         true},
        // The first pass already lies past the fade-in window: a snap and no "Dancing4".
        {"0.6 s frames",
         0.6f,
         9,
         {{1, -2.0f},   // t 0.6
          {5, -2.0f},   // t 3.0
          {6, -1.8f},   // t 3.6, k 0.1 of 2
          {7, -0.54f},  // t 4.2, k 0.7 of 1.8
          {8, 0.0f}},   // t 4.8, snapped
         false},
    };
    Time::maximumDeltaTime(1.0f);
    view->Initialize();
    for (const Row& row : rows) {
        Frame(row.frameSeconds);  // the frame whose delta time the first pass reads
        d31->Play("Dancing");
        d32->Play("Dancing");
        Routine show = view->CoPlay(10);
        std::size_t next = 0;
        for (int pass = 1; pass <= row.passes; ++pass) {
            ASSERT_TRUE(show.MoveNext()) << row.name << ": pass " << pass;
            if (next < row.offsets.size() && row.offsets[next].first == pass) {
                const float offset = row.offsets[next].second;
                EXPECT_NEAR(X(d31), -1 + offset, 1e-4f) << row.name << ": pass " << pass;
                EXPECT_NEAR(X(d32), 1 - offset, 1e-4f) << row.name << ": pass " << pass;
                ++next;
            }
            Frame(row.frameSeconds);
        }
        EXPECT_EQ(next, row.offsets.size()) << row.name;
        EXPECT_FALSE(show.MoveNext()) << row.name << ": 5 s of frame time";
        EXPECT_EQ(InState(d31, "Dancing4"), row.dancing4) << row.name;
        EXPECT_EQ(InState(d32, "Dancing4"), row.dancing4) << row.name;
        EXPECT_TRUE(InState(d21, "Dancing") && InState(d22, "Dancing")) << row.name;
        EXPECT_TRUE(Shown(part2) && Shown(part3)) << row.name << ": left shown";
        EXPECT_FALSE(Shown(part1)) << row.name;
    }
}

TEST_F(DancersViewTest, TheSecondDancerAndPopperFollowAQuarterSecondLater) {
    ASSERT_TRUE(d32) << log.Dump();
    view->Initialize();
    Frame(0.125f);
    Routine show = view->CoPlay(10);
    ASSERT_TRUE(show.MoveNext());  // t 0.125
    EXPECT_TRUE(popper1->playing());
    EXPECT_FALSE(popper2->playing());
    Frame(0.125f);
    ASSERT_TRUE(show.MoveNext());  // t 0.25
    EXPECT_TRUE(popper2->playing());
}

TEST_F(DancersViewTest, PlayStopsTheRunningShowAndTheNextStartsFromTheRecordedPoses) {
    ASSERT_TRUE(d32) << log.Dump();
    view->Initialize();
    Frame(0.125f);
    view->Play(10);
    Frames(8, 0.125f);  // fade-in done: d31 at x = -3
    ASSERT_NEAR(X(d31), -3.0f, 1e-4f);
    view->Play(1);  // stops the show and starts none
    Frames(40, 0.125f);
    EXPECT_NEAR(X(d31), -3.0f, 1e-4f) << "stopped where it was: no fade-out";
    EXPECT_TRUE(Shown(part3)) << "nothing reset";

    view->Play(10);
    EXPECT_NEAR(X(d31), -1.5f, 1e-4f) << "back at -1, then the first pass: k 0.25 of 2";
    view->Play(3);
    EXPECT_NEAR(X(d31), -1.0f, 1e-4f) << "the second show resets the poses and leaves part 3 alone";
    EXPECT_FALSE(Shown(part3));
    EXPECT_TRUE(Shown(part2));
    Frames(60, 0.125f);
    EXPECT_NEAR(X(d31), -1.0f, 1e-4f) << "the stopped third show moves nobody";
}

}  // namespace
