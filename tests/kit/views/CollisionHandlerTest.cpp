/*
 * Checks which collisions a CollisionHandler passes on to its callbacks and what it remembers
 * afterwards. Two tests call OnCollisionEnter with records made by hand, while the last one lets
 * physics steps produce them from moving boxes. An accepted collision reaches onEnter and
 * onEnterComponent and sets the enter latch; the latest record is kept whether it was accepted or
 * not. The Setup calls made beforehand decide what is accepted, and a new handler accepts nothing.
 */
#include <gtest/gtest.h>

#include "kit/views/CollisionHandler.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using Corvix::Scripts::Views::CollisionHandler;
using Corvix::Scripts::Views::ComponentType;
using namespace platform;

namespace {

class GateLike : public Behaviour {};

class CollisionHandlerTest : public sgtest::EngineTest {
protected:
    // Belongs to the scene, so it must not be used after scene().Clear(). The table test clears
    // the scene for each row and therefore makes its own handler each time.
    CollisionHandler& handler = scene().CreateObject("Player").AddComponent<CollisionHandler>();
    std::vector<std::string> calls;
    void Watch() {
        handler.onEnter = [this](const Collision& c) { calls.push_back("enter " + c.sceneObject->name()); };
        handler.onEnterComponent = [this](Ref<Component> c) {
            calls.push_back(c ? "component found" : "component none");
        };
    }
    // Fills in just the object of the record, which is enough for the tag and type checks. The
    // object is created in the scene and has to exist for as long as the record is used.
    Collision With(const char* name, const char* tag, bool gate) {
        SceneObject& o = scene().CreateObject(name);
        o.tag(tag);
        if (gate)
            o.AddComponent<GateLike>();
        Collision c;
        c.sceneObject = Ref<SceneObject>(&o);
        return c;
    }
};

TEST_F(CollisionHandlerTest, TagsAreTriedBeforeTypesAndAcceptAllWins) {
    struct Case {
        const char* name;
        std::function<void(CollisionHandler&)> configure;
        const char* tag;
        bool gate;
        std::vector<std::string> expected;
    };
    // "component none" means that onEnterComponent was called with an empty reference. This
    // happens when a tag or accept-all decided, even though the object does carry a GateLike; a
    // component is passed when the type made the match.
    const std::vector<Case> cases = {
        {"new handler", [](CollisionHandler&) {}, "Wall", true, {}},
        {"tag and type both match: tag wins",
         [](CollisionHandler& h) {
             h.Setup("Wall");
             h.Setup<GateLike>();
         },
         "Wall",
         true,
         {"enter Other", "component none"}},
        {"type only",
         [](CollisionHandler& h) { h.Setup<GateLike>(); },
         "Untagged",
         true,
         {"enter Other", "component found"}},
        {"floor without the type", [](CollisionHandler& h) { h.Setup<GateLike>(); }, "Floor", false, {}},
        {"accept all beats tags and types",
         [](CollisionHandler& h) {
             h.Setup<GateLike>();
             h.SetupForAll();
         },
         "Untagged",
         true,
         {"enter Other", "component none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene().Clear();
        CollisionHandler& h = scene().CreateObject("Player").AddComponent<CollisionHandler>();
        calls.clear();
        c.configure(h);
        h.onEnter = [this](const Collision& r) { calls.push_back("enter " + r.sceneObject->name()); };
        h.onEnterComponent = [this](Ref<Component> r) {
            calls.push_back(r ? "component found" : "component none");
        };
        Collision record = With("Other", c.tag, c.gate);
        h.OnCollisionEnter(record);
        EXPECT_EQ(calls, c.expected);
        // The latch is set exactly in the rows that expect calls.
        EXPECT_EQ(h.enter(), !c.expected.empty());
        ASSERT_TRUE(h.collision().has_value()) << "recorded even when rejected";
        EXPECT_EQ(h.collision()->sceneObject.get(), record.sceneObject.get());
    }
}

TEST_F(CollisionHandlerTest, TwoBeginsCallTwiceAndTheLatchSurvivesARejection) {
    handler.Setup<GateLike>();
    Watch();
    Collision gate = With("Gate", "Untagged", true);
    handler.OnCollisionEnter(gate);
    // The same object begins again with no reset in between: the latch does not suppress the
    // second round of calls.
    handler.OnCollisionEnter(gate);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"enter Gate", "component found", "enter Gate", "component found"}));
    Collision floor = With("Floor", "Untagged", false);
    // The rejected floor replaces the stored record but leaves the latch set by the gate, so the
    // two can refer to different collisions until the reset clears both.
    handler.OnCollisionEnter(floor);
    EXPECT_TRUE(handler.enter());
    EXPECT_EQ(handler.collision()->sceneObject->name(), "Floor");
    handler.ResetTriggerState();
    EXPECT_FALSE(handler.enter());
    EXPECT_FALSE(handler.collision().has_value());
}

TEST_F(CollisionHandlerTest, AKinematicPlayerHearsTheWallItsLimbTouches) {
    // The player view's use: types = {GateView}, walls moved by their transform, no body.
    auto types = std::make_shared<std::vector<ComponentType>>(1, ComponentType::Of<GateLike>());
    handler.Setup(types);
    std::vector<Component*> hitGates;
    handler.onEnterComponent = [&](Ref<Component> c) { hitGates.push_back(c.get()); };
    handler.sceneObject().AddComponent<Rigidbody>().isKinematic(true);
    // The limb has the collider while the body and the handler are on its parent, so the contact
    // must be reported to the parent's object.
    SceneObject& limb = scene().CreateObject("Limb", &handler.sceneObject());
    limb.AddComponent<BoxCollider>();
    SceneObject& floor = scene().CreateObject("Floor");
    floor.AddComponent<BoxCollider>().size(Vector3(10, 1, 10));
    // The floor's top is at -0.9 + 0.5 = -0.4, above the limb's bottom at -0.5, so they touch from
    // the first step.
    floor.transform().position(Vector3(0, -0.9f, 0));
    SceneObject& wall = scene().CreateObject("Wall");
    wall.AddComponent<BoxCollider>().size(Vector3(4, 4, 0.2f));
    GateLike& gate = wall.AddComponent<GateLike>();
    wall.transform().position(Vector3(0, 0, 2));
    engine.Step(0.02f);
    EXPECT_TRUE(hitGates.empty()) << "the floor is not a gate";
    EXPECT_EQ(handler.collision()->sceneObject.get(), &floor);
    // The wall's near face starts at z = 1.9 and the limb's is at 0.5. The gap of 1.4 closes in
    // about 18 steps of 0.08, well within the limit of 40, and the loop stops at the first hit.
    for (int i = 0; i < 40 && hitGates.empty(); ++i) {
        wall.transform().position(wall.transform().position() + Vector3(0, 0, -0.08f));
        engine.Step(0.02f);
    }
    ASSERT_EQ(hitGates.size(), 1u);
    EXPECT_EQ(hitGates[0], &gate);
}

}  // namespace
