/*
 * Tests a trigger filter: a handler is given a target, trigger messages reach it, and the tests
 * read its enter, stay and exit flags, the collider it recorded and the callbacks it ran. Three
 * tests call the OnTrigger methods directly and read the callbacks back as strings that Watch
 * collects in calls. The last test moves a body into and out of a trigger box and leaves it to the
 * engine's step to deliver the contacts. A target must be set before a contact can be accepted,
 * and a flag once raised holds until ResetTriggerState.
 */
#include <gtest/gtest.h>

#include "kit/views/TriggerHandler.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using Corvix::Scripts::Views::ComponentType;
using Corvix::Scripts::Views::TriggerHandler;
using namespace platform;

namespace {

// Empty components that serve only as types to filter by. Marker gets attached to objects and
// OtherMarker never does, so a list naming both can match only through Marker.
class Marker : public Behaviour {};
class OtherMarker : public Behaviour {};

class TriggerHandlerTest : public sgtest::EngineTest {
protected:
    // Built anew with the fixture, so each test starts from a handler that has no target yet.
    TriggerHandler& handler = scene().CreateObject("Handler").AddComponent<TriggerHandler>();
    std::vector<std::string> calls;
    // Points the six callbacks at calls. The collider callbacks log the other object's name; the
    // typed ones log only whether a component came with the call, so a match by tag reads
    // "enterType none".
    void Watch() {
        handler.onEnter = [this](Collider& c) { calls.push_back("enter " + c.sceneObject().name()); };
        handler.onExit = [this](Collider& c) { calls.push_back("exit " + c.sceneObject().name()); };
        handler.onStay = [this](Collider& c) { calls.push_back("stay " + c.sceneObject().name()); };
        auto typed = [this](const char* what) {
            // The inner lambda keeps a bare pointer to the text. That holds after Watch returns
            // because the arguments are string literals, which live as long as the program.
            return [this, what](Ref<Component> c) {
                calls.push_back(std::string(what) + (c ? " found" : " none"));
            };
        };
        handler.onEnterType = typed("enterType");
        handler.onExitType = typed("exitType");
        handler.onStayType = typed("stayType");
    }
    // Creates a new object on each call, even for a name already in use, so colliders from earlier
    // rows stay in the scene beside the new one.
    BoxCollider& Other(const char* name, const char* tag = "Untagged") {
        SceneObject& o = scene().CreateObject(name);
        o.tag(tag);
        return o.AddComponent<BoxCollider>();
    }
};

TEST_F(TriggerHandlerTest, ANewHandlerRecordsTheColliderButAcceptsNothing) {
    Watch();
    BoxCollider& other = Other("Other");
    handler.OnTriggerEnter(other);
    // The collider is recorded whether or not the filter accepts it; only the flag and the
    // callbacks depend on the filter.
    EXPECT_EQ(handler.triggeredCollider().get(), &other);
    EXPECT_FALSE(handler.enter());
    EXPECT_TRUE(calls.empty());
}

TEST_F(TriggerHandlerTest, FilterModesAcceptWhatTheySayAndHandOverTheFoundComponent) {
    // accepted and componentFound are separate because a match by tag, or by Any, is accepted
    // while the typed callback receives an empty reference.
    struct Case {
        const char* name;
        std::function<void(TriggerHandler&)> configure;
        bool hasMarker;
        const char* tag;
        bool accepted;
        bool componentFound;
    };
    auto tags = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"Wall", "Prop"});
    // OtherMarker stands first so that the match has to come from the second entry: a search that
    // gave up after the first type would fail the row.
    auto types = std::make_shared<std::vector<ComponentType>>(
        std::vector<ComponentType>{ComponentType::Of<OtherMarker>(), ComponentType::Of<Marker>()});
    auto noTypes = std::make_shared<std::vector<ComponentType>>();
    const std::vector<Case> cases = {
        {"Type with the component", [](TriggerHandler& h) { h.SetTarget<Marker>(); }, true, "Untagged", true,
         true},
        {"Type without it", [](TriggerHandler& h) { h.SetTarget<Marker>(); }, false, "Untagged", false,
         false},
        {"Tag: second of two", [tags](TriggerHandler& h) { h.SetTarget(tags); }, true, "Prop", true, false},
        {"Tag: none equal", [tags](TriggerHandler& h) { h.SetTarget(tags); }, true, "Floor", false, false},
        {"one tag", [](TriggerHandler& h) { h.SetTarget("Floor"); }, false, "Floor", true, false},
        {"Types: second type matches", [types](TriggerHandler& h) { h.SetTarget(types); }, true, "Untagged",
         true, true},
        {"Types: empty list", [noTypes](TriggerHandler& h) { h.SetTarget(noTypes); }, true, "Untagged", false,
         false},
        {"Type then Any",
         [](TriggerHandler& h) {
             // The second call replaces the first. The object does carry a Marker, yet the typed
             // callback reports none, which shows that the type target is gone.
             h.SetTarget<Marker>();
             h.SetTarget();
         },
         true, "Untagged", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        // One handler serves all the rows, so an enter flag latched by an accepted row has to be
        // dropped here, or the next rejected row would still read true.
        handler.ResetTriggerState();
        c.configure(handler);
        Watch();
        BoxCollider& other = Other("Other", c.tag);
        // The marker has to be in place before the message is sent, because the filter searches
        // the object during that call.
        if (c.hasMarker)
            other.sceneObject().AddComponent<Marker>();
        handler.OnTriggerEnter(other);
        EXPECT_EQ(handler.enter(), c.accepted);
        if (c.accepted) {
            // The order counts too: the collider callback runs before the typed one.
            EXPECT_EQ(calls, (std::vector<std::string>{
                                 "enter Other", c.componentFound ? "enterType found" : "enterType none"}));
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
}

TEST_F(TriggerHandlerTest, ListsAreSharedAndFlagsLatchUntilReset) {
    auto tags = std::make_shared<std::vector<std::string>>();
    handler.SetTarget(tags);
    Watch();
    BoxCollider& wall = Other("Wall", "Wall");
    // The list is still empty here, so it matches no tag and this message adds nothing to calls.
    handler.OnTriggerStay(wall);
    EXPECT_FALSE(handler.stay());
    tags->push_back("Wall");  // seen by the filter
    handler.OnTriggerStay(wall);
    handler.OnTriggerExit(wall);
    EXPECT_TRUE(handler.stay());
    EXPECT_TRUE(handler.exit());
    EXPECT_EQ(calls, (std::vector<std::string>{"stay Wall", "stayType none", "exit Wall", "exitType none"}));
    BoxCollider& floor = Other("Floor", "Floor");
    handler.OnTriggerEnter(floor);  // rejected: recorded, flags untouched
    EXPECT_EQ(handler.triggeredCollider().get(), &floor);
    EXPECT_TRUE(handler.stay());
    handler.ResetTriggerState();
    EXPECT_FALSE(handler.stay() || handler.exit() || handler.enter());
    EXPECT_EQ(handler.triggeredCollider().get(), nullptr);
}

TEST_F(TriggerHandlerTest, RelaysTriggerContactsOfThePhysicsWorld) {
    handler.sceneObject().AddComponent<BoxCollider>().isTrigger(true);
    handler.SetTarget<Marker>();
    Ref<Component> got;
    handler.onEnterType = [&](Ref<Component> c) { got = c; };
    SceneObject& visitor = scene().CreateObject("Visitor");
    visitor.transform().position(Vector3(5, 0, 0));
    // A kinematic body is not moved by gravity or forces, so the visitor stays exactly where the
    // test puts it.
    visitor.AddComponent<Rigidbody>().isKinematic(true);
    visitor.AddComponent<BoxCollider>();
    Marker& marker = visitor.AddComponent<Marker>();
    // The first step runs with the visitor 5 units away, to show that no contact is reported
    // before the boxes overlap at 0.5.
    engine.Step(0.02f);
    EXPECT_FALSE(handler.enter());
    visitor.transform().position(Vector3(0.5f, 0, 0));
    engine.Step(0.02f);
    EXPECT_TRUE(handler.enter());
    // The callback receives the visitor's own Marker instance, not just one of the same type.
    EXPECT_EQ(got.get(), &marker);
    visitor.transform().position(Vector3(5, 0, 0));
    engine.Step(0.02f);
    EXPECT_TRUE(handler.exit());
}

}  // namespace
