/*
 * Loads scenes whose entries name a template file and checks the instances built from it. An
 * entry's name, transform, components and children are laid over a copy of the template, and
 * references are resolved inside that copy or, by id and path, from elsewhere in the scene.
 * Pointer records whether its reference was filled by the time of Awake, which shows the order of
 * building. The refused cases check the message and that the scene stays empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "tests/platform/assets/StoreFixture.h"

using namespace platform;

namespace {

class Pointer : public Behaviour {
public:
    static void RegisterFields(TypeBuilder<Pointer>& t) { t.Field("target", &Pointer::target); }
    // Keeps what Awake saw, since target on its own cannot tell a test afterwards when it was
    // filled.
    void Awake() override { awakeSawTarget = static_cast<bool>(target); }
    Ref<SceneObject> target;
    bool awakeSawTarget = false;
};

// A toy with an arm and a hand; its root points at its own hand.
const char* kToy = R"({ "objects": [ { "name": "Toy", "components": [
    { "type": "Pointer", "fields": { "target": { "ref": "hand" } } } ],
  "children": [ { "name": "Arm", "transform": { "position": [0, 1, 0] },
    "children": [ { "id": "hand", "name": "Hand", "transform": { "position": [0.5, 0, 0] } } ] } ] } ] })";

class TemplateInstanceTest : public sgtest::StoreTest {
protected:
    TemplateInstanceTest() { TypeRegistry::RegisterComponent<Pointer>("Pointer"); }
};

// Looks through the scene's roots only and gives the first with that name, or null. The scene
// keeps the object, so the pointer is good only while it lives there.
SceneObject* RootNamed(Scene& scene, const std::string& name) {
    for (auto& r : scene.roots())
        if (r->name() == name)
            return r.get();
    return nullptr;
}

}  // namespace

TEST_F(TemplateInstanceTest, SceneEntryBuildsTheTemplateWithItsOwnSettingsOnTop) {
    Write("Toys/Toy.json", kToy);
    // Here "ref" picks an object by its id and "path" goes down from it by child names, so toy
    // with Arm/Hand reaches an object that this scene file never spells out.
    Write("Scenes/Room.json", R"({ "objects": [
      { "id": "toy", "template": "Toys/Toy", "name": "Toy1", "transform": { "position": [3, 0, 0] },
        "components": [ { "type": "Pointer", "fields": { "target": { "ref": "toy", "path": "Arm" } } } ],
        "children": [ { "name": "Hat" } ] },
      { "name": "Watcher", "components": [
        { "type": "Pointer", "fields": { "target": { "ref": "toy", "path": "Arm/Hand" } } } ] } ] })");
    ASSERT_TRUE(LoadScene("Scenes/Room", scene())) << log.Dump();

    SceneObject* toy = RootNamed(scene(), "Toy1");
    ASSERT_NE(toy, nullptr);
    Transform* handTransform = toy->transform().Find("Arm/Hand");
    ASSERT_NE(handTransform, nullptr);
    SceneObject* hand = &handTransform->sceneObject();
    EXPECT_NE(toy->transform().Find("Hat"), nullptr);
    // The entry puts the root at x 3, Arm adds y 1 and Hand adds x 0.5, so the world position is
    // (3.5, 1, 0).
    EXPECT_EQ(hand->transform().position(), Vector3(3.5f, 1, 0));

    // The template's own reference now points inside the instance, and the entry's extra
    // component and the other object reach into the instance by path.
    std::vector<Ref<Pointer>> own = toy->GetComponents<Pointer>();
    // The template's Pointer comes first and the entry's is added after it, not merged into it,
    // though both have the same type.
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->target.get(), hand);
    EXPECT_EQ(own[1]->target.get(), &toy->transform().Find("Arm")->sceneObject());
    Ref<Pointer> watcher = RootNamed(scene(), "Watcher")->GetComponent<Pointer>();
    EXPECT_EQ(watcher->target.get(), hand);
    // The instance went live with the rest of the file: references were in place at Awake.
    EXPECT_TRUE(own[0]->awakeSawTarget);
    EXPECT_TRUE(watcher->awakeSawTarget);
    // The cached template itself is untouched.
    EXPECT_EQ(Resources::LoadTemplate("Toys/Toy")->GetComponents<Pointer>().size(), 1u);
}

TEST_F(TemplateInstanceTest, InstanceKeepsTheTemplateNameUnlessTheEntryGivesOne) {
    Write("Toys/Toy.json", kToy);
    Write("Scenes/Room.json", R"({ "objects": [ { "template": "Toys/Toy" } ] })");
    ASSERT_TRUE(LoadScene("Scenes/Room", scene())) << log.Dump();
    // The entry gives no name, so Toy can only come from the template file.
    EXPECT_NE(RootNamed(scene(), "Toy"), nullptr);
}

TEST_F(TemplateInstanceTest, BadInstancesAreRefusedNamingThePlace) {
    Write("Toys/Toy.json", kToy);
    struct Row {
        const char* scene;
        const char* expected;
    };
    // The rows go from a template that is missing or not a path, to a transform kind that differs
    // from the template's, to reference paths that lead nowhere or are not text.
    const std::vector<Row> rows = {
        {R"({ "objects": [ { "name": "A", "template": "Toys/Missing" } ] })",
         "field 'template': template 'Toys/Missing' could not be loaded"},
        {R"({ "objects": [ { "name": "A", "template": 3 } ] })",
         "field 'template': expected a template path"},
        {R"({ "objects": [ { "name": "A", "template": "Toys/Toy", "rectTransform": {} } ] })",
         "takes the template's own transform kind"},
        {R"({ "objects": [ { "id": "t", "template": "Toys/Toy" }, { "name": "W", "components": [
            { "type": "Pointer", "fields": { "target": { "ref": "t", "path": "Arm/Foot" } } } ] } ] })",
         "reference 't' has no descendant 'Arm/Foot'"},
        {R"({ "objects": [ { "name": "W", "components": [
            { "type": "Pointer", "fields": { "target": { "ref": "W", "path": 4 } } } ] } ] })",
         "a reference path must be a string"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scene);
        log.Clear();
        Write("Scenes/Bad.json", row.scene);
        EXPECT_FALSE(LoadScene("Scenes/Bad", scene()));
        EXPECT_TRUE(log.HasError("Bad.json")) << log.Dump();
        EXPECT_TRUE(log.HasError(row.expected)) << log.Dump();
        // In the fourth row the instance t is valid and only W is at fault, yet t must not stay in
        // the scene either.
        EXPECT_TRUE(scene().roots().empty());
    }
}
