// Begin / stay / end of contacts for every kind of pair, and who hears about them.

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/ContactRecorder.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

// Which body a side carries: Static has none, so its collider sits on the root object. Dynamic and
// Kinematic get a Rigidbody, with the collider on a child.
enum class Kind { Static, Dynamic, Kinematic };
// What happens to B halfway through the contact; A is never the one switched off or destroyed.
enum class Action { None, DisableB, DeactivateB, DestroyB };

struct Side {
    Kind kind;
    bool trigger;
};

// One scenario: the two sides, the disturbance, and the complete message lists A's and B's root
// objects must end up with.
struct Row {
    const char* name;
    Side a, b;
    Action action;  // at step 5, before the simulation
    std::vector<std::string> expectA, expectB;
};

// Moves A into B for steps 3..5 and away again from step 6, every step before the simulation,
// so dynamic bodies stay where the test puts them whatever the solver does.
class Driver : public Behaviour {
public:
    int step = 0;
    // Must be set before the first step, since FixedUpdate dereferences it unconditionally. onStep
    // may stay empty.
    Transform* a = nullptr;
    std::function<void(int)> onStep;
    void FixedUpdate() override {
        ++step;
        bool together = step >= 3 && step <= 5;
        // The boxes are 1 m wide and B stands at the origin, so a centre distance of 0.9 overlaps
        // them by 0.1 m, while -5 leaves them far apart.
        a->position(together ? Vector3(0.9f, 0, 0) : Vector3(-5, 0, 0));
        // A static A has no Rigidbody. For the others, speed gained from the solver or from being
        // pushed out of B is wiped, so that it does not carry into the next step.
        if (a->GetComponent<Rigidbody>()) {
            a->GetComponent<Rigidbody>()->velocity(Vector3::zero());
            a->GetComponent<Rigidbody>()->angularVelocity(Vector3::zero());
        }
        // Runs after A has been placed, so in step 5 A still overlaps B and an exit in that step
        // can only come from what the hook did to B.
        if (onStep)
            onStep(step);
    }
};

class ContactPairs : public sgtest::EngineTest {
protected:
    // A body side keeps its collider on a child, so the test sees that messages go to the body.
    SceneObject& MakeSide(const char* name, Side side, Vector3 at, sgtest::ContactRecorder*& recorder,
                          sgtest::ContactRecorder*& childRecorder, BoxCollider*& collider) {
        SceneObject& root = scene().CreateObject(name);
        root.transform().position(at);
        SceneObject* holder = &root;
        if (side.kind != Kind::Static) {
            auto& rb = root.AddComponent<Rigidbody>();
            // Without this a dynamic B would fall away from the origin during steps 1 and 2,
            // before A arrives.
            rb.useGravity(false);
            rb.isKinematic(side.kind == Kind::Kinematic);
            holder = &scene().CreateObject(std::string(name) + "-part", &root);
        }
        collider = &holder->AddComponent<BoxCollider>();
        collider->isTrigger(side.trigger);
        recorder = &root.AddComponent<sgtest::ContactRecorder>();
        // Null for a static side, where the collider's object and the root are the same and a
        // second recorder would hear the same messages.
        childRecorder = holder != &root ? &holder->AddComponent<sgtest::ContactRecorder>() : nullptr;
        return root;
    }
};

// Builds the expected lines for one solid contact. Touch("B", 3, 5, 6) gives enter at 3, stay at 4
// and 5, exit at 6; with (3, 4, 5) the exit takes the place of the stay in step 5.
std::vector<std::string> Touch(const char* other, int from, int to, int exitAt) {
    std::vector<std::string> out{std::to_string(from) + " CollisionEnter " + other};
    for (int s = from + 1; s <= to; ++s)
        out.push_back(std::to_string(s) + " CollisionStay " + other);
    out.push_back(std::to_string(exitAt) + " CollisionExit " + other);
    return out;
}

// Same pattern as Touch, for pairs in which at least one collider is a trigger.
std::vector<std::string> Trigger(const char* other, int from, int to, int exitAt) {
    std::vector<std::string> out{std::to_string(from) + " TriggerEnter " + other};
    for (int s = from + 1; s <= to; ++s)
        out.push_back(std::to_string(s) + " TriggerStay " + other);
    out.push_back(std::to_string(exitAt) + " TriggerExit " + other);
    return out;
}

TEST_F(ContactPairs, BeginStayEndInTheRightStepsToTheRightObjects) {
    const Side dyn{Kind::Dynamic, false}, kin{Kind::Kinematic, false}, stat{Kind::Static, false},
        statTrigger{Kind::Static, true}, kinTrigger{Kind::Kinematic, true};
    const std::vector<Row> rows = {
        {"dynamic-static", dyn, stat, Action::None, Touch("B", 3, 5, 6), Touch("A", 3, 5, 6)},
        {"dynamic-dynamic", dyn, dyn, Action::None, Touch("B", 3, 5, 6), Touch("A", 3, 5, 6)},
        {"kinematic-static", kin, stat, Action::None, Touch("B", 3, 5, 6), Touch("A", 3, 5, 6)},
        {"kinematic-kinematic", kin, kin, Action::None, Touch("B", 3, 5, 6), Touch("A", 3, 5, 6)},
        // A trigger message names the other collider, whose object is A's child here.
        {"body-static trigger", kin, statTrigger, Action::None, Trigger("B", 3, 5, 6),
         Trigger("A-part", 3, 5, 6)},
        {"trigger on a body-static", kinTrigger, stat, Action::None, Trigger("B", 3, 5, 6),
         Trigger("A-part", 3, 5, 6)},
        {"dynamic-static trigger", dyn, statTrigger, Action::None, Trigger("B", 3, 5, 6),
         Trigger("A-part", 3, 5, 6)},
        // Two colliders without a body never report.
        {"static-static", stat, stat, Action::None, {}, {}},
        {"static-static trigger", stat, statTrigger, Action::None, {}, {}},
        // Leaving ends the pair at once: the exit comes in step 5, before its simulation.
        {"collider disabled", dyn, stat, Action::DisableB, Touch("B", 3, 4, 5), Touch("A", 3, 4, 5)},
        // B's own behaviours are inactive by the time its collider leaves: only A hears the exit.
        {"object deactivated",
         kin,
         stat,
         Action::DeactivateB,
         Touch("B", 3, 4, 5),
         {"3 CollisionEnter A", "4 CollisionStay A"}},
        {"collider destroyed", kin, dyn, Action::DestroyB, Touch("B", 3, 4, 5), Touch("A", 3, 4, 5)},
        {"trigger disabled", kin, statTrigger, Action::DisableB, Trigger("B", 3, 4, 5),
         Trigger("A-part", 3, 4, 5)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Every row reuses the names A and B at the same places, so the previous row's objects
        // must be gone first. The new Driver also restarts the count at 0.
        scene().Clear();
        sgtest::ContactRecorder *recA, *recB, *partA, *partB;
        BoxCollider *colA, *colB;
        SceneObject& a = MakeSide("A", row.a, Vector3(-5, 0, 0), recA, partA, colA);
        SceneObject& b = MakeSide("B", row.b, Vector3(0, 0, 0), recB, partB, colB);
        auto& driver = scene().CreateObject("Driver").AddComponent<Driver>();
        driver.a = &a.transform();
        // All recorders read the driver's counter, which FixedUpdate raises before the hook runs.
        // An exit caused by the hook in step 5 is therefore stamped 5.
        recA->step = recB->step = &driver.step;
        if (partA)
            partA->step = &driver.step;
        if (partB)
            partB->step = &driver.step;
        // Kept outside the recorders because DestroyB takes B's recorder, and its own lines, away
        // before the lists are compared.
        std::vector<std::string> linesA, linesB;
        recA->out = &linesA;
        recB->out = &linesB;
        Ref<SceneObject> bRef(&b);
        Ref<BoxCollider> bCollider(colB);
        const Action action = row.action;
        // The lambda holds its own Refs and a copy of the action, as it is called from inside
        // engine.Step.
        driver.onStep = [bRef, bCollider, action](int step) {
            if (step != 5)
                return;
            // Only the collider goes off; B's recorder stays enabled and still hears the exit.
            if (action == Action::DisableB)
                bCollider->enabled(false);
            if (action == Action::DeactivateB)
                bRef->SetActive(false);
            if (action == Action::DestroyB)
                DestroyImmediate(bRef.get());
        };
        // Steps 1 and 2 are apart, 3 to 5 together, 6 to 8 apart. The last two would show a
        // repeated exit or a late stay.
        for (int i = 0; i < 8; ++i)
            engine.Step(0.02f);
        // Whole lists are compared, so an extra, missing, misplaced or wrongly numbered message
        // fails the row.
        EXPECT_EQ(linesA, row.expectA);
        EXPECT_EQ(linesB, row.expectB);
        if (partA) {
            EXPECT_TRUE(partA->lines.empty()) << "messages go to the body's object, not the collider's";
        }
        // After DestroyB the raw partB pointer is still non-null but its object is gone with B, so
        // bRef has to be checked before reading it.
        if (partB && bRef) {
            EXPECT_TRUE(partB->lines.empty()) << "messages go to the body's object, not the collider's";
        }
    }
}

TEST_F(ContactPairs, CollisionRecordNamesTheOtherSideAndPointsAwayFromIt) {
    SceneObject& floor = scene().CreateObject("Floor");
    floor.AddComponent<BoxCollider>().size(Vector3(10, 1, 10));
    auto& floorRec = floor.AddComponent<sgtest::ContactRecorder>();
    SceneObject& ball = scene().CreateObject("Ball");
    ball.transform().position(Vector3(0, 1.5f, 0));
    auto& ballBody = ball.AddComponent<Rigidbody>();
    auto& ballCollider = ball.AddComponent<BoxCollider>();
    auto& ballRec = ball.AddComponent<sgtest::ContactRecorder>();
    // The box's underside starts at 1.0 and the floor's top is at 0.5. Falling 0.5 m takes about
    // 0.32 s, some 16 steps, so 40 is only an upper bound.
    for (int i = 0; i < 40 && ballRec.collisions.empty(); ++i)
        engine.Step(0.02f);
    ASSERT_FALSE(ballRec.collisions.empty());
    ASSERT_FALSE(floorRec.collisions.empty());

    const platform::Collision& seenByBall = ballRec.collisions.front();
    EXPECT_EQ(seenByBall.sceneObject.get(), &floor);
    // The floor has a collider but no body, so the record carries a null rigidbody.
    EXPECT_EQ(seenByBall.rigidbody.get(), nullptr);
    EXPECT_EQ(seenByBall.collider.get(), floor.GetComponent<BoxCollider>().get());
    ASSERT_GT(seenByBall.contactCount, 0);
    // The normal points from the other side towards the receiver: up for the ball here, and down
    // in the floor's record of the same contact.
    EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.5f, 0.05f);
    EXPECT_EQ(seenByBall.GetContact(0).thisCollider.get(), &ballCollider);

    const platform::Collision& seenByFloor = floorRec.collisions.front();
    EXPECT_EQ(seenByFloor.sceneObject.get(), &ball);
    EXPECT_EQ(seenByFloor.rigidbody.get(), &ballBody);
    ASSERT_GT(seenByFloor.contactCount, 0);
    EXPECT_NEAR(seenByFloor.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(ContactPairs, IgnoredLayersNeitherTouchNorReport) {
    Physics::IgnoreLayerCollision(8, 9);
    SceneObject& floor = scene().CreateObject("Floor");
    floor.layer(9);
    floor.AddComponent<BoxCollider>().size(Vector3(10, 1, 10));
    SceneObject& ball = scene().CreateObject("Ball");
    ball.layer(8);
    ball.transform().position(Vector3(0, 1.5f, 0));
    ball.AddComponent<Rigidbody>();
    ball.AddComponent<BoxCollider>();
    auto& rec = ball.AddComponent<sgtest::ContactRecorder>();
    // One second of free fall covers about 5 m, from 1.5 to roughly -3.5, well past the -1 limit
    // below.
    for (int i = 0; i < 50; ++i)
        engine.Step(0.02f);
    EXPECT_TRUE(rec.lines.empty());
    EXPECT_LT(ball.transform().position().y, -1.0f) << "fell through the ignored floor";

    // Turns the pair of layers back on, so the second half can use the same objects.
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    ball.transform().position(Vector3(0, 1.5f, 0));
    // The fall left the box at nearly 10 m/s; it must start the second drop from rest.
    ball.GetComponent<Rigidbody>()->velocity(Vector3::zero());
    for (int i = 0; i < 100; ++i)
        engine.Step(0.02f);
    // The list was empty after the first fall, so these lines come from the second.
    EXPECT_FALSE(rec.lines.empty());
    // Half the floor's height plus half the box's: 0.5 + 0.5.
    EXPECT_NEAR(ball.transform().position().y, 1.0f, 0.03f) << "rests on the floor again";
}

}  // namespace
