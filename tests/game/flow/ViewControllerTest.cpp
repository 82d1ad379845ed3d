// The registry as a scene file sets it: every group and field by its underscore name, a list of
// prop shooters in file order, and the game scene's own fields beside it.

#include "game/flow/ViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "tests/game/flow/GameFlowFixture.h"

namespace {

using namespace platform;

// Loads scene files into the fixture's scene and checks how the registry component is filled from
// them. The first case compares each reference with the object found by its path, so a field wired
// to the wrong object fails even though it is set. The second writes a scene with a misspelled
// field and expects the load to fail with errors that lead back to the mistake.
class ViewControllerTest : public sgtest::GameFlowFixture {
protected:
    const SceneObject* Named(const std::string& path) const { return Find(path); }
};

TEST_F(ViewControllerTest, ASceneFileSetsEveryGroupAndField) {
    ASSERT_TRUE(LoadScene("Scenes/ViewRegistry", scene())) << log.Dump();
    const SceneObject* root = Named("Views");
    ASSERT_NE(root, nullptr);
    Ref<ViewController> vc = root->GetComponent<ViewController>();
    ASSERT_TRUE(vc);
    const GameViews& g = vc->gameViews();
    const UiViews& u = vc->uiViews();
    // The references have different component types, so the table holds them through their common
    // Object base, and one loop can check them all.
    struct Row {
        const char* field;
        const Object* got;
        const char* object;
    };
    const Row rows[] = {
        {"_camera", g.camera().get(), "CameraRig"},
        {"_levelRoot", g.levelRoot().get(), "LevelRoot"},
        {"_fxRoot", g.fxRoot().get(), "FxRoot"},
        {"_completeFx", g.completeFx().get(), "CompleteFx"},
        {"_debugLevelView", g.debugLevelView().get(), "DebugLevel"},
        {"_playerView", g.playerView().get(), "Player"},
        {"_shadowCamera", g.shadowCamera().get(), "ShadowCamera"},
        {"_passFx", g.passFx().get(), "PassFx"},
        {"_dancers", g.dancers().get(), "Dancers"},
        {"_hitFx", g.hitFx().get(), "HitFx"},
        {"_canvasRoot", u.canvasRoot().get(), "Canvas"},
        {"_playerInput", u.playerInput().get(), "Canvas/PlayerInput"},
        {"_levelCompleteView", u.levelCompleteView().get(), "Canvas/LevelComplete"},
        {"_debugImage", u.debugImage().get(), "Canvas/DebugImage"},
    };
    for (const Row& row : rows) {
        ASSERT_NE(row.got, nullptr) << row.field;
        // Object has to be narrowed to Component to reach the owner. The owner is then compared by
        // address, so a like-named object elsewhere in the scene does not pass.
        const auto* component = dynamic_cast<const Component*>(row.got);
        ASSERT_NE(component, nullptr) << row.field;
        EXPECT_EQ(&component->sceneObject(), Named(row.object)) << row.field;
    }
    // Asserted rather than expected, because the next lines index both entries.
    ASSERT_EQ(g.propShooters().size(), 2u);
    EXPECT_EQ(g.propShooters()[0]->sceneObject().name(), "ShooterB") << "file order, not scene order";
    EXPECT_EQ(g.propShooters()[1]->sceneObject().name(), "ShooterA");
    // Comparing addresses shows that the getter hands out one stored group, which is what lets g
    // and u above be kept as references.
    EXPECT_EQ(&vc->gameViews(), &vc->gameViews()) << "the same group on every call";
    EXPECT_EQ(&vc->environments(), &vc->environments());
    EXPECT_EQ(&vc->templates(), &vc->templates());
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

TEST_F(ViewControllerTest, AnUnknownFieldInAGroupNamesTheGroupAndTheField) {
    // Written below the resource root, so LoadScene can find it by the same kind of relative name
    // as other scenes.
    const std::string file =
        (std::filesystem::path(Resources::root()) / "Scenes" / "BadRegistry.json").string();
    {
        // The stream lives in its own block: its destructor flushes and closes the file before
        // LoadScene reads it.
        std::ofstream out(file);
        out << R"({"objects": [{"name": "Views", "components": [{"type": "ViewController",
                  "fields": {"_gameViews": {"_cameraa": null}}}]}]})";
    }
    // The value is null, yet the unknown name alone must fail the load instead of being skipped.
    EXPECT_FALSE(LoadScene("Scenes/BadRegistry", scene()));
    EXPECT_TRUE(log.HasError("_gameViews._cameraa")) << log.Dump();
    EXPECT_TRUE(log.HasError("unknown field of GameViews")) << log.Dump();
    EXPECT_TRUE(log.HasError("BadRegistry.json")) << log.Dump();
}

}  // namespace
