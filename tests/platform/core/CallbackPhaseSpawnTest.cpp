// Components of every engine kind created and destroyed from inside every callback phase of the
// frame. Run under ASan this catches a module list, a behaviour list or a contact list changed
// while the frame walks it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BoxSetCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderModule.h"
#include "platform/routines/Routine.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

// The order matters: PhaseName uses the value as an index into its list of names.
enum class Phase {
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    CollisionEnter,
    TriggerEnter,
    Routine,
    Invoke,
    Tween,
    OnDisable,
    OnDestroy
};

// One component type reduced to plain function pointers, since a loop cannot pick a template
// argument at run time.
struct Kind {
    const char* name;
    void (*add)(SceneObject&);
    bool (*has)(const SceneObject&);
};

template <class T>
void AddKind(SceneObject& o) {
    o.AddComponent<T>();
}
template <class T>
bool HasKind(const SceneObject& o) {
    return static_cast<bool>(o.GetComponent<T>());
}

class Marker : public Behaviour {};

// The plan keeps a pointer to an entry, which stays valid because this array lives for the whole
// program.
const Kind kKinds[] = {
    {"Behaviour", AddKind<Marker>, HasKind<Marker>},
    {"Rigidbody", AddKind<Rigidbody>, HasKind<Rigidbody>},
    {"BoxCollider", AddKind<BoxCollider>, HasKind<BoxCollider>},
    {"SphereCollider", AddKind<SphereCollider>, HasKind<SphereCollider>},
    {"CapsuleCollider", AddKind<CapsuleCollider>, HasKind<CapsuleCollider>},
    {"BoxSetCollider", AddKind<BoxSetCollider>, HasKind<BoxSetCollider>},
    {"MeshFilter", AddKind<MeshFilter>, HasKind<MeshFilter>},
    {"MeshRenderer", AddKind<MeshRenderer>, HasKind<MeshRenderer>},
    {"Camera", AddKind<Camera>, HasKind<Camera>},
    {"Light", AddKind<Light>, HasKind<Light>},
    {"LineRenderer", AddKind<LineRenderer>, HasKind<LineRenderer>},
};

// What the spawner does, set before it is created (Awake runs inside AddComponent).
struct Plan {
    Phase phase = Phase::Update;
    const Kind* kind = nullptr;
    Ref<SceneObject> victim;  // made beforehand, destroyed at once by the spawner
    Ref<SceneObject> spawned;
    Ref<SceneObject> deferred;  // made and queued for destruction by the spawner
    // Counts the calls to Act, though only the first does the work; zero at the end means the
    // phase never came.
    int acted = 0;
};
// Global because AddComponent<Spawner>() passes no arguments, and Awake needs the plan before the
// caller gets the new component back.
Plan g_plan;

class Spawner : public Behaviour {
public:
    void Awake() override { On(Phase::Awake); }
    void OnEnable() override { On(Phase::OnEnable); }
    // Routine, invoke and tween callbacks do not come by themselves, so Start sets up the one the
    // plan asks for. The 0.05 s delays end well inside the 0.8 s that the test runs.
    void Start() override {
        On(Phase::Start);
        if (g_plan.phase == Phase::Routine)
            StartRoutine(CoAct());
        if (g_plan.phase == Phase::Invoke)
            Invoke([this] { Act(); }, 0.05f);
        if (g_plan.phase == Phase::Tween) {
            _tween = Tweens::Value(0, 1, 0.05f, [](float) {});
            _tween->OnComplete([this] { Act(); });
        }
    }
    // Carries the mover 0.25 along z each step. Its box reaches 0.5 ahead, so it meets the zone's
    // near face at 1.25 after 3 steps and the wall's at 2.75 after 9. Both are 0.5 thick, so a
    // step cannot jump over them.
    void FixedUpdate() override {
        On(Phase::FixedUpdate);
        transform().position(transform().position() + Vector3(0, 0, 0.25f));
    }
    void Update() override {
        On(Phase::Update);
        // The equality makes this happen once, about halfway through the 40 frames, which leaves
        // time afterwards for the queued destruction to take place.
        if (++_updates == 20) {
            if (g_plan.phase == Phase::OnDisable)
                sceneObject().SetActive(false);
            if (g_plan.phase == Phase::OnDestroy)
                Destroy(sceneObject());
        }
    }
    void LateUpdate() override { On(Phase::LateUpdate); }
    void OnCollisionEnter(const Collision&) override { On(Phase::CollisionEnter); }
    void OnTriggerEnter(Collider&) override { On(Phase::TriggerEnter); }
    void OnDisable() override { On(Phase::OnDisable); }
    void OnDestroy() override { On(Phase::OnDestroy); }

private:
    // The yields put Act in a later resume of the routine, not in the StartRoutine call inside
    // Start.
    Routine CoAct() {
        co_yield nullptr;
        co_yield nullptr;
        Act();
    }
    void On(Phase p) {
        if (p == g_plan.phase)
            Act();
    }
    // Creates and destroys objects of the planned kind while the callback's caller is still at
    // work. One stays alive, one is made and queued for destruction in the same call, and the
    // victim made beforehand goes at once.
    void Act() {
        // Update and similar phases come again every frame. The first call sees 0 and goes on;
        // later ones only raise the count.
        if (g_plan.acted++ > 0)
            return;
        Scene& s = *sceneObject().scene();
        SceneObject& made = s.CreateObject(std::string("Spawned ") + g_plan.kind->name);
        // Far from the zone at 1.5 and the wall at 3, so that a new collider does not meet them.
        made.transform().position(Vector3(0, 0, 40));
        g_plan.kind->add(made);
        g_plan.spawned = Ref<SceneObject>(&made);
        SceneObject& doomed = s.CreateObject("Deferred");
        g_plan.kind->add(doomed);
        g_plan.deferred = Ref<SceneObject>(&doomed);
        Destroy(doomed);
        if (g_plan.victim)
            DestroyImmediate(g_plan.victim.get());
    }
    int _updates = 0;
    std::shared_ptr<FloatTween> _tween;
};

class CallbackPhaseSpawnTest : public sgtest::EngineTest, public ::testing::WithParamInterface<Phase> {};

TEST_P(CallbackPhaseSpawnTest, EveryKindCanBeCreatedAndDestroyedInsideThePhase) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // Clear must come before the new plan. Callbacks it raises on the last Spawner then meet
        // the old plan, whose acted is above zero, and do nothing; with the new plan in place,
        // OnDestroy could act for the next kind.
        scene().Clear();
        g_plan = Plan{};
        g_plan.phase = GetParam();
        g_plan.kind = &kind;

        SceneObject& wall = scene().CreateObject("Wall");
        wall.transform().position(Vector3(0, 0, 3));
        wall.AddComponent<BoxCollider>().size(Vector3(4, 4, 0.5f));
        SceneObject& zone = scene().CreateObject("Zone");
        zone.transform().position(Vector3(0, 0, 1.5f));
        auto& zoneBox = zone.AddComponent<BoxCollider>();
        zoneBox.size(Vector3(4, 4, 0.5f));
        zoneBox.isTrigger(true);
        // The victim must exist before the Spawner, because in the Awake phase Act runs inside the
        // AddComponent call below.
        SceneObject& victim = scene().CreateObject("Victim");
        kind.add(victim);
        g_plan.victim = Ref<SceneObject>(&victim);

        SceneObject& mover = scene().CreateObject("Mover");
        mover.AddComponent<BoxCollider>().size(Vector3(1, 1, 1));
        // Kinematic, so FixedUpdate alone moves it, and gravity or the wall does not change how
        // far it gets.
        mover.AddComponent<Rigidbody>().isKinematic(true);
        mover.AddComponent<Spawner>();
        Frames(40, 0.02f);

        ASSERT_EQ(g_plan.acted > 0, true) << "the phase never ran";
        ASSERT_TRUE(g_plan.spawned);
        EXPECT_TRUE(kind.has(*g_plan.spawned));
        EXPECT_FALSE(g_plan.victim) << "destroyed at once inside the callback";
        EXPECT_FALSE(g_plan.deferred) << "destroyed at the end of that frame";
        EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    }
}

// GoogleTest takes only letters, digits and underscores in these names, so they are written
// without spaces.
std::string PhaseName(const ::testing::TestParamInfo<Phase>& info) {
    static const char* const names[] = {
        "Awake",        "OnEnable", "Start",  "FixedUpdate", "Update",    "LateUpdate", "CollisionEnter",
        "TriggerEnter", "Routine",  "Invoke", "Tween",       "OnDisable", "OnDestroy"};
    return names[static_cast<int>(info.param)];
}

// Thirteen phases, each run over the eleven kinds. A phase added to the enum is tested only once
// it is listed here, and it needs a name above.
INSTANTIATE_TEST_SUITE_P(Phases, CallbackPhaseSpawnTest,
                         ::testing::Values(Phase::Awake, Phase::OnEnable, Phase::Start, Phase::FixedUpdate,
                                           Phase::Update, Phase::LateUpdate, Phase::CollisionEnter,
                                           Phase::TriggerEnter, Phase::Routine, Phase::Invoke, Phase::Tween,
                                           Phase::OnDisable, Phase::OnDestroy),
                         PhaseName);

}  // namespace
