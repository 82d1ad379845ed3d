// Contact messages reach exactly the behaviours that are there, enabled and take them at the time
// of each step, whatever the step before learned about who listens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/ContactRecorder.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

// Takes only the enter messages; every other contact hook is the base one.
class EnterOnly : public Behaviour {
public:
    const int* step = nullptr;
    std::vector<std::string> lines;
    void OnCollisionEnter(const Collision& c) override {
        lines.push_back(std::to_string(*step) + " CollisionEnter " + c.sceneObject->name());
    }
    void OnTriggerEnter(Collider& other) override {
        lines.push_back(std::to_string(*step) + " TriggerEnter " + other.sceneObject().name());
    }
};

struct Row {
    const char* name;
    bool trigger;
};

class ContactListeners : public sgtest::EngineTest, public ::testing::WithParamInterface<Row> {
protected:
    int step = 0;
    void Step() {
        ++step;
        engine.Step(0.02f);
    }
};

TEST_P(ContactListeners, ABehaviourAddedEnabledOrRemovedBetweenStepsHearsExactlyTheStepsItIsThereFor) {
    const bool trigger = GetParam().trigger;
    const std::string stay = trigger ? " TriggerStay " : " CollisionStay ";
    const std::string exit = trigger ? " TriggerExit " : " CollisionExit ";

    // A kinematic mover overlapping a static wall by 0.1 m: one pair that stays until moved.
    SceneObject& wall = scene().CreateObject("Wall");
    wall.AddComponent<BoxCollider>();
    SceneObject& mover = scene().CreateObject("Mover");
    mover.transform().position(Vector3(0.9f, 0, 0));
    mover.AddComponent<Rigidbody>().isKinematic(true);
    mover.AddComponent<BoxCollider>().isTrigger(trigger);
    auto& enterOnly = mover.AddComponent<EnterOnly>();
    enterOnly.step = &step;

    Step();  // 1: enter
    Step();  // 2: a stay that nobody takes
    auto* late = &mover.AddComponent<sgtest::ContactRecorder>();
    std::vector<std::string> moverLines;
    late->step = &step;
    late->out = &moverLines;
    Step();  // 3: the behaviour added after step 2 hears the stay
    late->enabled(false);
    Step();  // 4: disabled: nothing
    late->enabled(true);
    auto& wallSide = wall.AddComponent<sgtest::ContactRecorder>();
    wallSide.step = &step;
    Step();  // 5: both sides
    DestroyImmediate(late);
    Step();  // 6: only the wall's
    mover.transform().position(Vector3(5, 0, 0));
    Step();  // 7: the wall's exit

    EXPECT_EQ(enterOnly.lines,
              std::vector<std::string>{std::string("1 ") + (trigger ? "TriggerEnter" : "CollisionEnter") +
                                       " Wall"});
    EXPECT_EQ(moverLines, (std::vector<std::string>{"3" + stay + "Wall", "5" + stay + "Wall"}));
    EXPECT_EQ(wallSide.lines,
              (std::vector<std::string>{"5" + stay + "Mover", "6" + stay + "Mover", "7" + exit + "Mover"}));
    if (!trigger) {
        // The first record built for the pair after stays nobody took is a whole one.
        ASSERT_FALSE(wallSide.collisions.empty());
        const Collision& c = wallSide.collisions.front();
        EXPECT_EQ(c.sceneObject.get(), &mover);
        EXPECT_EQ(c.rigidbody.get(), mover.GetComponent<Rigidbody>().get());
        ASSERT_GT(c.contactCount, 0);
        EXPECT_EQ(c.GetContact(0).thisCollider.get(), wall.GetComponent<BoxCollider>().get());
        // Points away from the mover, which is on the +x side.
        EXPECT_LT(c.GetContact(0).normal.x, -0.9f);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ContactListeners,
                         ::testing::Values(Row{"Collision", false}, Row{"Trigger", true}),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
