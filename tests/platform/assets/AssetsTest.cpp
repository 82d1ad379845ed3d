/*
 * Loads JSON scenes, templates and data assets from a temporary store and checks the objects that
 * come out, the logged errors and the order of lifecycle calls. The fixture registers the types
 * and sets the store root before a test body runs, and its destructor unloads the assets and
 * deletes the directory. A probe component appends its callbacks to a call list shared by the
 * tests, so both wake order and the absence of calls can be checked. Refusal tests also require a
 * scene without roots, which lets one test try several bad files in a row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/flow/LevelModel.h"
#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
// Callbacks in the order they ran, one "name:callback" entry each. The list outlives a single
// test, so the fixture constructor empties it; leftover entries would break the exact comparisons.
std::vector<std::string> g_calls;

enum class Mood { Calm, Angry };

// Registered as a plain type, so a file writes it as a nested object with its own "color" and
// "weight" keys.
struct Tint {
    Color color;
    float weight = 0;
    static void RegisterFields(TypeBuilder<Tint>& t) {
        t.Field("color", &Tint::color).Field("weight", &Tint::weight);
    }
};

// A component with one field of every kind a file can set.
class Probe : public Behaviour {
public:
    // These names are the keys a file may use under "fields". A key that is not listed, such as
    // "sped", gets the whole file refused.
    static void RegisterFields(TypeBuilder<Probe>& t) {
        t.Field("speed", &Probe::speed)
            .Field("count", &Probe::count)
            .Field("label", &Probe::label)
            .Field("on", &Probe::on)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("mood", &Probe::mood)
            .Field("steps", &Probe::steps)
            .Field("target", &Probe::target)
            .Field("buddy", &Probe::buddy)
            .Field("level", &Probe::level);
    }
    // Records the object's current name, so a clone shows up as "Pair(Clone)" and can be told from
    // its template.
    void Awake() override { g_calls.push_back(sceneObject().name() + ":Awake"); }
    void OnEnable() override { g_calls.push_back(sceneObject().name() + ":OnEnable"); }
    void Start() override { g_calls.push_back(sceneObject().name() + ":Start"); }

    // The initial values written out in this block differ from those in kGoodScene, so a field the
    // reader skipped would fail its check.
    float speed = 0;
    int count = 0;
    std::string label;
    bool on = false;
    Vector3 offset;
    Tint tint;
    Mood mood = Mood::Calm;
    std::vector<float> steps;
    // target and buddy are written as the id of an object in the same file, level as a store path
    // under "asset".
    Ref<SceneObject> target;
    Ref<Probe> buddy;
    Ref<LevelModel> level;
};

class AssetsTest : public sgtest::EngineTest {
protected:
    AssetsTest() {
        TypeRegistry::RegisterPlain<Tint>("Tint");
        TypeRegistry::RegisterEnum<Mood>({{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        TypeRegistry::RegisterComponent<Probe>("Probe");
        _root = sgtest::TestTempDir("sg-assets");
        // Starts from an empty directory, so files left at this path by an earlier run cannot be
        // picked up.
        fs::remove_all(_root);
        fs::create_directories(_root / "Scenes");
        Resources::SetRoot(_root.string());
        // kGoodScene and the Pair template both refer to this asset; without it their loads would
        // be refused.
        Write("Levels/First.json", R"({ "type": "LevelModel", "fields": { "templateName": "Level01" } })");
        g_calls.clear();
    }
    ~AssetsTest() override {
        Resources::UnloadAll();
        fs::remove_all(_root);
    }
    // Replaces a file that already exists, which the malformed-file loop relies on. The temporary
    // stream closes at the end of its statement, so the text is written out before the caller goes
    // on to load it.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((_root / rel).parent_path());
        std::ofstream(_root / rel) << text;
    }
    fs::path _root;
};

// A refers to "b", which appears later in the file, so references can only be resolved after the
// objects exist. C is inactive, to show that its Probe is loaded but not woken.
const char* kGoodScene = R"({ "objects": [
  { "id": "a", "name": "A", "tag": "Player", "layer": 3,
    "transform": { "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2] },
    "components": [ { "type": "Probe", "fields": {
        "speed": 1.5, "count": 4, "label": "hi", "on": true, "offset": [0, 1, 0],
        "tint": { "color": [1, 0, 0], "weight": 0.5 }, "mood": "Angry", "steps": [1, 2, 3],
        "target": { "ref": "b" }, "buddy": { "ref": "b", "component": "Probe" },
        "level": { "asset": "Levels/First" } } } ],
    "children": [
      { "id": "b", "name": "B", "components": [ { "type": "Probe" } ] } ] },
  { "name": "C", "active": false, "components": [ { "type": "Probe" } ] } ] })";
}  // namespace

TEST_F(AssetsTest, SceneFileSetsEveryFieldKindAndResolvesReferences) {
    Write("Scenes/Good.json", kGoodScene);
    ASSERT_TRUE(LoadScene("Scenes/Good", scene())) << log.Dump();
    SceneObject* a = scene().Find("A");
    ASSERT_NE(a, nullptr);
    auto p = a->GetComponent<Probe>();
    EXPECT_EQ(a->tag(), "Player");
    EXPECT_EQ(a->layer(), 3);
    // Rotation is in degrees: a quarter turn about Y points forward along +X, with 1e-5 allowed
    // for rounding.
    EXPECT_NEAR(a->transform().forward().x, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p->speed, 1.5f);
    EXPECT_EQ(p->count, 4);
    EXPECT_EQ(p->label, "hi");
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->offset, Vector3(0, 1, 0));
    // The file gives three numbers, [1, 0, 0]; the missing alpha is expected to be 1.
    EXPECT_EQ(p->tint.color, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(p->tint.weight, 0.5f);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->steps, (std::vector<float>{1, 2, 3}));
    SceneObject* b = scene().Find("A/B");
    EXPECT_EQ(p->target.get(), b);
    // Compares addresses: the reference must lead to B's own Probe, not to an equal copy.
    EXPECT_EQ(p->buddy.get(), b->GetComponent<Probe>().get());
    ASSERT_TRUE(p->level);
    EXPECT_EQ(p->level->templatePath(), "LevelViews/Level01");
    EXPECT_EQ(p->level.get(), Resources::Load<LevelModel>("Levels/First").get());  // cached
}

TEST_F(AssetsTest, LoadedSceneAwakensEveryComponentInFileOrderBeforeAnyStart) {
    Write("Scenes/Good.json", kGoodScene);
    ASSERT_TRUE(LoadScene("Scenes/Good", scene()));
    // Each object is woken and enabled before the next one, parent first. C adds nothing because
    // it is inactive, and no Start appears until a frame has run.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
    Frame();
    // The frame adds one Start each for A and B, so 4 + 2 = 6.
    EXPECT_EQ(g_calls.size(), 6u);
    EXPECT_EQ(g_calls[4], "A:Start");
    EXPECT_EQ(g_calls[5], "B:Start");
    EXPECT_FALSE(scene().Find("C")->GetComponent<Probe>()->isAwake());
}

TEST_F(AssetsTest, MalformedFilesAreRefusedWithOneErrorAndLeaveNothingBehind) {
    struct Row {
        const char* name;
        std::string text;
        std::string expectedFragment;
    };
    // Each row breaks one rule. Where the fragment starts with an object path, as in "A/B
    // (Probe)", the error must also name the nested object and the component.
    const std::vector<Row> rows = {
        {"truncated", R"({ "objects": [ { "name": "A", )", "malformed JSON"},
        {"unknown type", R"({ "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
         "A: unknown component type 'Nope'"},
        {"unknown field",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "fields": { "sped": 1 } } ] } ] })",
         "A (Probe): field 'sped': unknown field of Probe"},
        {"wrong value type",
         R"({ "objects": [ { "name": "A", "children": [ { "name": "B", "components": [ { "type": "Probe", "fields": { "speed": "fast" } } ] } ] } ] })",
         "A/B (Probe): field 'speed': expected a number, got a string"},
        {"vector of wrong size", R"({ "objects": [ { "name": "A", "transform": { "position": [1, 2] } } ] })",
         "A: field 'transform.position': expected a 3-vector"},
        {"dangling reference",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "fields": { "target": { "ref": "zz" } } } ] } ] })",
         "field 'target': dangling reference 'zz'"},
        {"unknown enum",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "fields": { "mood": "Sad" } } ] } ] })",
         "field 'mood': unknown value 'Sad'"},
        {"missing asset",
         R"({ "objects": [ { "name": "A", "components": [ { "type": "Probe", "fields": { "level": { "asset": "Levels/None" } } } ] } ] })",
         "field 'level': asset 'Levels/None' could not be loaded"},
        {"unknown object member", R"({ "objects": [ { "name": "A", "colour": 1 } ] })",
         "unknown member 'colour'"},
        {"duplicate id", R"({ "objects": [ { "id": "x", "name": "A" }, { "id": "x", "name": "B" } ] })",
         "duplicate id 'x'"},
    };
    for (const Row& row : rows) {
        // Without this the count below would include the errors of earlier rows.
        log.Clear();
        Write("Scenes/Bad.json", row.text);
        EXPECT_FALSE(LoadScene("Scenes/Bad", scene())) << row.name;
        EXPECT_TRUE(log.HasError(row.expectedFragment)) << row.name << "\n" << log.Dump();
        EXPECT_TRUE(log.HasError("Bad.json")) << row.name;
        EXPECT_EQ(log.CountErrors(), 1) << row.name << "\n" << log.Dump();
        // Objects built before the failure must be gone too: in the duplicate id row the first
        // object is valid by itself. The empty call list shows that no Probe was woken before the
        // whole file was accepted.
        EXPECT_TRUE(scene().roots().empty()) << row.name;
        EXPECT_TRUE(g_calls.empty()) << row.name;
    }
}

TEST_F(AssetsTest, PathsOutsideTheStoreAreRefused) {
    // A readable, well-formed scene, so that "Link/Evil" can only fail because of where it leads.
    fs::create_directories(_root.parent_path() / "outside-sg");
    std::ofstream(_root.parent_path() / "outside-sg" / "Evil.json")
        << R"({ "objects": [ { "name": "E" } ] })";
    fs::create_symlink(_root.parent_path() / "outside-sg", _root / "Link");
    // "Scenes/../../x" starts inside the store, but its second ".." steps above the root.
    // "Link/Evil" contains no ".." at all and leaves the store only through the symlink.
    for (const char* path : {"../../etc/passwd", "/etc/passwd", "Scenes/../../x", "Link/Evil", ""}) {
        log.Clear();
        EXPECT_FALSE(LoadScene(path, scene())) << path;
        EXPECT_TRUE(log.HasError("refused path")) << path << "\n" << log.Dump();
        EXPECT_FALSE(Resources::LoadTemplate(path)) << path;
    }
    EXPECT_TRUE(scene().roots().empty());
    // This directory lies beside the root, so the fixture's destructor does not remove it.
    fs::remove_all(_root.parent_path() / "outside-sg");
}

TEST_F(AssetsTest, TemplatesAreCachedAndNeverPartOfTheScene) {
    Write(
        "Things/Box.json",
        R"({ "objects": [ { "name": "Box", "components": [ { "type": "Probe", "fields": { "count": 7 } } ] } ] })");
    // Asking for a component type loads the template and yields the component on its root object.
    auto probe = Resources::Load<Probe>("Things/Box");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(Resources::Load<Probe>("Things/Box").get(), probe.get());
    EXPECT_TRUE(g_calls.empty());
    EXPECT_TRUE(scene().roots().empty());
    // Running frames must not wake or start the template's Probe either.
    Frames(2);
    EXPECT_TRUE(g_calls.empty());
    Write("Things/Two.json", R"({ "objects": [ { "name": "A" }, { "name": "B" } ] })");
    // Two roots are fine in a scene, but a template has to be a single object.
    EXPECT_FALSE(Resources::LoadTemplate("Things/Two"));
    EXPECT_TRUE(log.HasError("exactly one root object"));
}

TEST_F(AssetsTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    Write("Things/Pair.json", R"({ "objects": [ { "id": "r", "name": "Pair",
        "components": [ { "type": "Probe", "fields": { "target": { "ref": "c" }, "buddy": { "ref": "c" },
                                                        "level": { "asset": "Levels/First" }, "count": 3 } } ],
        "children": [ { "id": "c", "name": "Child", "transform": { "position": [0, 1, 0] },
                        "components": [ { "type": "Probe", "fields": { "target": { "ref": "r" } } } ] } ] } ] })");
    auto original = Resources::LoadTemplate("Things/Pair");
    ASSERT_TRUE(original);
    SceneObject& outside = scene().CreateObject("Outside");
    // Replaces the reference to "c" that came from the file.
    original->GetComponent<Probe>()->target = Ref<SceneObject>(outside);  // a reference leaving the subtree
    SceneObject& parent = scene().CreateObject("Parent");
    parent.transform().position(Vector3(10, 0, 0));

    auto clone = Instantiate(*original, &parent.transform());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->name(), "Pair(Clone)");
    auto rootProbe = clone->GetComponent<Probe>();
    SceneObject* child = &clone->transform().GetChild(0)->sceneObject();
    auto childProbe = child->GetComponent<Probe>();
    EXPECT_EQ(rootProbe->count, 3);
    EXPECT_EQ(rootProbe->target.get(), &outside);         // outside: kept
    EXPECT_EQ(rootProbe->buddy.get(), childProbe.get());  // inside: remapped
    EXPECT_EQ(childProbe->target.get(), clone.get());     // back to the clone's root
    EXPECT_EQ(rootProbe->level.get(), original->GetComponent<Probe>()->level.get());  // asset: kept
    // The parent is at x = 10 and neither the clone's root nor the child adds to x, so the world
    // position is 10.
    EXPECT_NEAR(child->transform().position().x, 10.0f, 1e-5f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Pair(Clone):Awake", "Pair(Clone):OnEnable", "Child:Awake",
                                                 "Child:OnEnable"}));

    // Cloning through a component copies the object that owns it and returns the matching
    // component of the copy. No parent is passed, so the copy becomes a root.
    auto second = Instantiate(*original->GetComponent<Probe>());
    ASSERT_TRUE(second);
    EXPECT_NE(second.get(), rootProbe.get());
    EXPECT_EQ(second->sceneObject().transform().parent(), nullptr);
    EXPECT_EQ(original->GetComponent<Probe>()->buddy->sceneObject().name(), "Child");  // original untouched
}
