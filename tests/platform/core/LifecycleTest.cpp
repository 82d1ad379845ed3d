/*
 * Checks when behaviours get their hooks as objects are created, switched on and off, and
 * destroyed. A recording behaviour appends "name:Hook" to one global list, and the tests compare
 * that list with the exact order expected. They clear it between steps, so each comparison covers
 * only the last action. Frame times are picked to include or leave out a physics step: 0.02 s
 * brings a FixedUpdate, 0.005 s is too short for one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {
// Global because Awake and OnEnable already run inside AddComponent, before a test could hand the
// new recorder a list of its own.
std::vector<std::string> g_events;

// Records every callback as "name:Hook".
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Asks the object for its name on each call, so the object must still be usable while
    // OnDisable and OnDestroy run.
    void Note(const char* hook) { g_events.push_back(sceneObject().name() + ":" + hook); }
};

class LifecycleTest : public sgtest::EngineTest {
protected:
    // The list outlives each test, so events left by an earlier one have to go before the next
    // begins.
    LifecycleTest() { g_events.clear(); }
};
}  // namespace

TEST_F(LifecycleTest, AddComponentAwakensAtOnceAndStartsBeforeFirstUpdate) {
    SceneObject& o = scene().CreateObject("a");
    o.AddComponent<Recorder>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    g_events.clear();
    // Start comes ahead of the first physics step, not just ahead of Update.
    Frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakensOnlyWhenActivated) {
    SceneObject& parent = scene().CreateObject("p");
    parent.SetActive(false);
    SceneObject& child = scene().CreateObject("c", &parent);
    child.AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(g_events.empty());
    // The child's own flag stays on; only the parent holds it inactive. That is why switching the
    // parent on is enough to wake it.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    // The hooks have run by the time SetActive returns, with no frame in between. Start is not
    // among them, as it waits for a frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    SceneObject& p = scene().CreateObject("p");
    SceneObject& c = scene().CreateObject("c", &p);
    SceneObject& g = scene().CreateObject("g", &c);
    c.AddComponent<Recorder>();
    g.AddComponent<Recorder>();
    g_events.clear();
    p.SetActive(false);
    // Parents come before their children, and each object gets the hook once.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:OnDisable", "g:OnDisable"}));
    g_events.clear();
    g.SetActive(false);  // already inactive in hierarchy: nothing runs
    p.SetActive(true);
    // g switched its own flag off in the meantime, so its parent's return does not enable it.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c:OnEnable"}));
    Frame();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "g:Update"), 0);
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdatesButKeepsItsObjectActive) {
    SceneObject& o = scene().CreateObject("a");
    auto& r = o.AddComponent<Recorder>();
    r.enabled(false);
    EXPECT_EQ(g_events.back(), "a:OnDisable");
    g_events.clear();
    // Too short for a physics step, and so are both such frames together (0.01 s against 0.02 s),
    // which keeps FixedUpdate out of the expected lists.
    Frame(0.005f);
    EXPECT_TRUE(g_events.empty());
    r.enabled(true);
    Frame(0.005f);
    // Start was still owed, because the behaviour was disabled before its first frame.
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnEnable", "a:Start", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildrenAlong) {
    SceneObject& p = scene().CreateObject("p");
    SceneObject& c = scene().CreateObject("c", &p);
    p.AddComponent<Recorder>();
    c.AddComponent<Recorder>();
    // The refs turn empty once their objects are gone, so they can be asked after the frame, when
    // p and c must no longer be used.
    Ref<SceneObject> parentRef(p), childRef(c);
    Frame();
    g_events.clear();
    Destroy(p);
    Destroy(p);  // harmless
    // Destroy only marks the object: it stays alive, and its hooks still run, until the frame
    // ends.
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(p.isDestroyRequested());
    Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // The object still ran this frame, then went in order: disable everything, then destroy.
    std::vector<std::string> tail(g_events.end() - 4, g_events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
    EXPECT_NE(std::find(g_events.begin(), g_events.end(), "p:Update"), g_events.end());
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(LifecycleTest, DestroyImmediateOfAComponentLeavesTheObject) {
    SceneObject& o = scene().CreateObject("a");
    auto& r = o.AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    g_events.clear();
    // Takes effect before it returns, so from here on only the ref may be asked about the
    // behaviour, not r.
    DestroyImmediate(r);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a:OnDisable", "a:OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(o.GetComponent<Recorder>());
    Frame();  // the freed behaviour is not updated
    EXPECT_EQ(g_events.size(), 2u);
}

TEST_F(LifecycleTest, UsingAnEmptyRefLogsAnErrorInsteadOfCrashing) {
    Ref<SceneObject> ref;
    {
        SceneObject& o = scene().CreateObject("gone");
        ref = Ref<SceneObject>(o);
        DestroyImmediate(o);
    }
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    // Each call through the empty ref logs an error and carries on. The second one also goes on to
    // use the transform it gets, so that has to accept a write too.
    ref->SetActive(false);
    ref->transform().position(Vector3(1, 2, 3));
    EXPECT_TRUE(log.HasError("empty reference"));
}

TEST_F(LifecycleTest, ComponentsAddedDuringUpdateStartNextFrame) {
    struct Spawner : Behaviour {
        void Update() override {
            // Without this flag each Update would add another recorder.
            if (!spawned)
                sceneObject().AddComponent<Recorder>();
            spawned = true;
        }
        bool spawned = false;
    };
    scene().CreateObject("s").AddComponent<Spawner>();
    Frame(0.005f);
    // Awake and OnEnable run inside Update, at once. The new behaviour gets no Start, Update or
    // LateUpdate in that frame, though LateUpdate was still to come.
    EXPECT_EQ(g_events, (std::vector<std::string>{"s:Awake", "s:OnEnable"}));
    g_events.clear();
    Frame(0.005f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"s:Start", "s:Update", "s:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentLookupFollowsHierarchyOrder) {
    SceneObject& root = scene().CreateObject("root");
    SceneObject& a = scene().CreateObject("a", &root);
    SceneObject& a1 = scene().CreateObject("a1", &a);
    SceneObject& b = scene().CreateObject("b", &root);
    // Added in an order unlike the hierarchy's, so a lookup that followed the order of adding
    // would give a different list.
    for (SceneObject* o : {&b, &a1, &root, &a})
        o->AddComponent<Recorder>();
    // An inactive object is skipped unless the call passes true, even when the search starts at
    // that object, as the last two checks show.
    b.SetActive(false);
    auto names = [](const std::vector<Ref<Recorder>>& list) {
        std::vector<std::string> out;
        for (auto& r : list)
            out.push_back(r->sceneObject().name());
        return out;
    };
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>()), (std::vector<std::string>{"root", "a", "a1"}));
    EXPECT_EQ(names(root.GetComponentsInChildren<Recorder>(true)),
              (std::vector<std::string>{"root", "a", "a1", "b"}));
    // The search begins with the object itself, before its children.
    EXPECT_EQ(&a.GetComponentInChildren<Recorder>()->sceneObject(), &a);
    EXPECT_EQ(&scene().FindObjectOfType<Recorder>()->sceneObject(), &root);
    EXPECT_FALSE(b.GetComponentInChildren<Recorder>());
    EXPECT_TRUE(b.GetComponentInChildren<Recorder>(true));
}

TEST_F(LifecycleTest, InvokeRunsAfterItsDelayByCallableOrByName) {
    struct Invoker : Behaviour {
        void Awake() override {
            // Done in Awake, which runs inside AddComponent, so the name is known by the time the
            // test invokes it.
            RegisterInvokable("Ping", [this] { pings.push_back(Time::frameCount()); });
        }
        std::vector<int> pings;
    };
    auto& inv = scene().CreateObject("i").AddComponent<Invoker>();
    int called = -1;
    inv.Invoke([&] { called = Time::frameCount(); }, 0.1f);
    inv.Invoke("Ping", 0.05f);
    // An unknown name is reported by this call and leaves nothing queued, so IsInvoking() is false
    // once the other two have run.
    inv.Invoke("Missing", 0.05f);
    EXPECT_TRUE(log.HasError("has no method 'Missing'"));
    EXPECT_TRUE(inv.IsInvoking("Ping"));
    Frames(10, 0.02f);
    EXPECT_EQ(called, 5);  // 0.1 s at 0.02 s a frame
    // Due at 0.05 s: frame 2 ends at 0.04 s and frame 3 at 0.06 s, so it runs in frame 3, once.
    EXPECT_EQ(inv.pings, std::vector<int>{3});
    EXPECT_FALSE(inv.IsInvoking());
}

TEST_F(LifecycleTest, ASwitchMadeInsideOnEnableOrOnDisableRunsWholeAndTheOuterSwitchStillReachesEveryObject) {
    // Switches `other` along with its own object, from inside the outer switch's walk.
    struct Switcher : Behaviour {
        // AddComponent runs this before the test has set other, so an empty ref must do nothing.
        void OnEnable() override {
            if (other)
                other->SetActive(true);
        }
        void OnDisable() override {
            if (other)
                other->SetActive(false);
        }
        Ref<SceneObject> other;  // the scene's tear-down may destroy it first
    };
    SceneObject& p = scene().CreateObject("p");
    SceneObject& c1 = scene().CreateObject("c1", &p);
    SceneObject& c2 = scene().CreateObject("c2", &p);
    SceneObject& x = scene().CreateObject("x");
    SceneObject& y = scene().CreateObject("y", &x);
    p.AddComponent<Recorder>();
    c1.AddComponent<Switcher>().other =
        Ref<SceneObject>(&x);  // before c1's recorder: the inner switch comes first
    c1.AddComponent<Recorder>();
    c2.AddComponent<Recorder>();
    x.AddComponent<Recorder>();
    y.AddComponent<Recorder>();

    g_events.clear();
    p.SetActive(false);
    // x is no child of p: it goes off because c1's switcher turns it off. That inner switch
    // finishes x and y before the outer one returns to c1's recorder, and c2 is still reached
    // after it.
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:OnDisable", "x:OnDisable", "y:OnDisable", "c1:OnDisable",
                                                  "c2:OnDisable"}));
    EXPECT_FALSE(y.activeInHierarchy());

    g_events.clear();
    p.SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"p:OnEnable", "x:OnEnable", "y:OnEnable", "c1:OnEnable",
                                                  "c2:OnEnable"}));
    // y's own flag was never touched; it follows x in both directions.
    EXPECT_TRUE(y.activeInHierarchy());
    EXPECT_TRUE(c2.activeInHierarchy());
}
