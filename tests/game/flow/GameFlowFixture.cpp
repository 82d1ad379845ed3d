/*
 * Builds a playable game scene in code and reads back what the game reports while it runs. The
 * suite prepares one scratch resource folder, each test's constructor points Resources at it and
 * starts collecting event lines, and Build then creates the objects and fills the components'
 * private fields from JSON. The ids map links the two halves: an object is entered under a name,
 * and a "ref" in the JSON finds it by that name, so objects have to be registered before the
 * SetFields call that mentions them. Events, LevelEvents, Find and ReportContact work on the scene
 * once it is built.
 */
#include "tests/game/flow/GameFlowFixture.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/flow/LevelModel.h"
#include "kit/views/CollisionHandler.h"
#include "kit/views/ui/ScreenInputPoller.h"
#include "platform/assets/Resources.h"
#include "platform/core/EventLog.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/SetFields.h"
#include "tests/support/TempDir.h"

namespace sgtest {

using namespace platform;
namespace fs = std::filesystem;

// Shared by all tests of the suite. SetUpTestSuite sets it before the first fixture is
// constructed, and the constructor relies on that.
fs::path GameFlowFixture::storeRoot;

void GameFlowFixture::SetUpTestSuite() {
    storeRoot = TestTempDir("gameflow");
    std::error_code ec;
    // The first copy below does not overwrite, so files left from an earlier run would make it
    // fail. Only the copies' errors are checked, as each call sets ec anew.
    fs::remove_all(storeRoot, ec);
    fs::copy(SG_DEFAULT_RESOURCES, storeRoot, fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << "copying the shipped resources: " << ec.message();
    // Laid over the shipped resources, so a fixture file with the same relative path replaces the
    // shipped one in the scratch folder only.
    fs::copy(fs::path(SG_TEST_FIXTURES) / "game", storeRoot,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << "copying the game fixtures: " << ec.message();
}

void GameFlowFixture::TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(storeRoot, ec);
}

GameFlowFixture::GameFlowFixture() {
    Resources::SetRoot(storeRoot.string());
    // The callback gets a view of the line, so the text is copied into eventLines. It also
    // captures this fixture, which is why the destructor has to close the log before eventLines
    // goes away.
    EventLog::Open([this](std::string_view line) { eventLines.emplace_back(line); });
}

GameFlowFixture::~GameFlowFixture() {
    EventLog::Close();
}

// Loads a template, places a copy and enters it in ids under the given name, which makes the name
// usable as a "ref" in the JSON. A repeated name replaces the earlier entry. If the template is
// missing, the test is marked failed, nothing is registered and an empty Ref comes back, so
// callers that go on to use the object check it first.
Ref<SceneObject> GameFlowFixture::Place(const std::string& templatePath, const std::string& name,
                                        SceneObject* parent) {
    Ref<SceneObject> original = Resources::Load<SceneObject>(templatePath);
    if (!original) {
        ADD_FAILURE() << "missing template " << templatePath << "\n" << log.Dump();
        return {};
    }
    Ref<SceneObject> placed = Instantiate(*original, parent ? &parent->transform() : nullptr);
    placed->name(name);
    ids[name] = placed.get();
    return placed;
}

// Works from the inside out: single views first, then the ViewController that refers to them, and
// the GameScene last, since it refers to the controller. All of it has to be done before the next
// frame, when the game starts.
void GameFlowFixture::Build(const std::vector<std::string>& levels) {
    SceneObject& root = scene().CreateObject("Views");
    views = &root.AddComponent<ViewController>();

    cameraRig = SceneObject::Create("CameraRig");
    cameraRig->transform().SetPositionAndRotation({0, 3, -6}, Quaternion::Euler(15, 0, 0));
    cameraRig->AddComponent<CameraView>();
    SceneObject& shakeRoot = scene().CreateObject("ShakeRoot", cameraRig.get());
    SceneObject& mainCamera = scene().CreateObject("MainCamera", &shakeRoot);
    mainCamera.AddComponent<Camera>();
    // Uses a small map of its own instead of ids, so these two names stay local to the camera rig.
    EXPECT_TRUE(
        SetFields(*cameraRig->GetComponent<CameraView>(),
                  R"({"_main": {"ref": "main", "component": "Camera"}, "_shakeRoot": {"ref": "shake"}})",
                  {{"main", &mainCamera}, {"shake", &shakeRoot}}));
    ids["camera"] = cameraRig.get();
    ids["levelRoot"] = &scene().CreateObject("LevelRoot");
    ids["fxRoot"] = &scene().CreateObject("FxRoot");

    player = Place("Characters/Player", "Player", nullptr);
    // The code below reaches into the player at once. On this early return gameScene is still
    // null, so presenter() cannot be used; Place has already recorded the failure.
    if (!player)
        return;
    PlayerView& playerView = player->AddComponent<PlayerView>();
    // The components named here have to be on the character template already, as only PlayerView
    // is added in code. The template also needs a Hips/Spine child, because the result of Find is
    // used directly.
    EXPECT_TRUE(
        SetFields(playerView,
                  R"({"_animator": {"ref": "p", "component": "Animator"},
                              "_rigidbody": {"ref": "p", "component": "Rigidbody"},
                              "_trigger": {"ref": "p", "component": "TriggerHandler"},
                              "_collisionHandler": {"ref": "p", "component": "CollisionHandler"},
                              "_spine": {"ref": "spine"}})",
                  {{"p", player.get()}, {"spine", &player->transform().Find("Hips/Spine")->sceneObject()}}));

    SceneObject& shadow = scene().CreateObject("ShadowCamera");
    shadow.transform().position({0, 1, -5});
    shadow.AddComponent<Camera>();
    EXPECT_TRUE(SetFields(shadow.AddComponent<ShadowCamera>(),
                          R"({"_camera": {"ref": "s", "component": "Camera"}})", {{"s", &shadow}}));
    ids["shadow"] = &shadow;

    SceneObject& passFx = scene().CreateObject("PassFx");
    passFx.transform().position({0.5f, 0, 0.2f});
    // The names given to Place double as the "ref" names in the JSON below, so the two have to be
    // changed together.
    Place("Effects/PassBurst", "colorFx", &passFx);
    Place("Effects/ColorfulBurst", "colorfulFx", &passFx);
    EXPECT_TRUE(SetFields(passFx.AddComponent<PassFxView>(),
                          R"({"_colorFx": {"ref": "colorFx", "component": "FxView"},
                              "_colorfulFx": {"ref": "colorfulFx", "component": "FxView"}})",
                          ids));
    ids["passFx"] = &passFx;
    Place("Effects/CompleteFireworks", "completeFx", nullptr);
    Place("Effects/HitEffect", "hitFx", nullptr);

    SceneObject& dancers = scene().CreateObject("Dancers");
    const char* parts[] = {"part1", "part2", "part3"};
    // The parts have to exist before the dancers are placed. Reading a missing name with ids[...]
    // would insert a null entry, and Place would then put the dancer at the top level instead of
    // under its part.
    for (const char* part : parts)
        ids[part] = &scene().CreateObject(part, &dancers);
    struct Dancer {
        const char* id;
        const char* part;
        Vector3 at;
    };
    // One dancer in the first part and two in each of the others, mirrored about x = 0 and set
    // further back from part to part. The digits give part and place, so d21 becomes _dancer2_1.
    // They are copies of the player's template, moved after placing so that they do not stand on
    // one spot.
    for (const Dancer& d : {Dancer{"d11", "part1", {0, 0, 2}}, Dancer{"d21", "part2", {-0.6f, 0, 2.5f}},
                            Dancer{"d22", "part2", {0.6f, 0, 2.5f}}, Dancer{"d31", "part3", {-1, 0, 3}},
                            Dancer{"d32", "part3", {1, 0, 3}}})
        if (Ref<SceneObject> dancer = Place("Characters/Player", d.id, ids[d.part]))
            dancer->transform().position(d.at);
    Place("Effects/PopperLeft", "popper1", &dancers);
    Place("Effects/PopperRight", "popper2", &dancers);
    EXPECT_TRUE(SetFields(dancers.AddComponent<DancersView>(), R"({
        "_part1Root": {"ref": "part1"}, "_dancer1_1": {"ref": "d11", "component": "Animator"},
        "_part2Root": {"ref": "part2"}, "_dancer2_1": {"ref": "d21", "component": "Animator"},
        "_dancer2_2": {"ref": "d22", "component": "Animator"},
        "_part3Root": {"ref": "part3"}, "_dancer3_1": {"ref": "d31", "component": "Animator"},
        "_dancer3_2": {"ref": "d32", "component": "Animator"},
        "_popperFx1": {"ref": "popper1", "component": "FxView"},
        "_popperFx2": {"ref": "popper2", "component": "FxView"}})",
                          ids));
    ids["dancers"] = &dancers;

    SceneObject& shooter = scene().CreateObject("PropShooter");
    shooter.transform().SetPositionAndRotation({3, 1, 2}, Quaternion::Euler(0, -90, 0));
    Ref<SceneObject> ball = Resources::Load<SceneObject>("Props/Ball");
    EXPECT_TRUE(ball) << log.Dump();
    // The reference goes to the loaded template itself rather than to a placed copy, so Build adds
    // no ball to the scene.
    EXPECT_TRUE(SetFields(shooter.AddComponent<PropShooter>(),
                          R"({"_props": [{"ref": "ball", "component": "Rigidbody"}]})",
                          {{"ball", ball.get()}}));
    ids["shooter"] = &shooter;
    ids["debugLevel"] = &scene().CreateObject("DebugLevelView");
    ids["debugLevel"]->AddComponent<DebugLevelView>();

    canvas = &AddCanvas();
    AddFullArea(*canvas, "PlayerInput").AddComponent<Corvix::Scripts::Views::Ui::ScreenInputPoller>();
    ids["canvas"] = canvas;
    // Found again by the name given to AddFullArea two lines up; the strings have to match because
    // the result is used unchecked.
    ids["input"] = &canvas->transform().Find("PlayerInput")->sceneObject();
    SceneObject& panel = scene().CreateObjectWith<RectTransform>("LevelComplete", canvas);
    panel.AddComponent<CanvasGroup>();
    ids["panel"] = &panel;
    SceneObject& image = scene().CreateObjectWith<RectTransform>("DebugImage", canvas);
    // With raycastTarget off, the image does not catch pointer hits meant for the PlayerInput area
    // on the same canvas.
    image.AddComponent<RawImage>().raycastTarget(false);
    ids["image"] = &image;

    // Fills the controller's groups in one go, after every object named here has been registered.
    // Most names were set by hand above, while "Player", "completeFx" and "hitFx" come from the
    // Place calls.
    EXPECT_TRUE(SetFields(*views, R"({
        "_gameViews": {
            "_camera": {"ref": "camera", "component": "CameraView"},
            "_levelRoot": {"ref": "levelRoot"},
            "_fxRoot": {"ref": "fxRoot"},
            "_completeFx": {"ref": "completeFx", "component": "FxView"},
            "_debugLevelView": {"ref": "debugLevel", "component": "DebugLevelView"},
            "_playerView": {"ref": "Player", "component": "PlayerView"},
            "_shadowCamera": {"ref": "shadow", "component": "ShadowCamera"},
            "_passFx": {"ref": "passFx", "component": "PassFxView"},
            "_dancers": {"ref": "dancers", "component": "DancersView"},
            "_propShooters": [{"ref": "shooter", "component": "PropShooter"}],
            "_hitFx": {"ref": "hitFx", "component": "FxView"}},
        "_uiViews": {
            "_canvasRoot": {"ref": "canvas"},
            "_playerInput": {"ref": "input", "component": "ScreenInputPoller"},
            "_levelCompleteView": {"ref": "panel", "component": "CanvasGroup"},
            "_debugImage": {"ref": "image", "component": "RawImage"}},
        "_environments": {},
        "_templates": {}})",
                          ids));

    // Becomes the inside of the JSON array of level models. For the levels "Open4" and "" it reads
    // {"asset": "Levels/Open4"}, null. An empty entry adds the text null, so the test for a
    // separating comma also works when the first level is empty.
    std::string list;
    for (const std::string& level : levels) {
        if (!list.empty())
            list += ", ";
        if (level.empty()) {
            list += "null";
            continue;
        }
        const std::string path = "Levels/" + level;
        std::string missing;
        // A level model found in the store is used as it is. Otherwise one is made whose template
        // name is the level name, so that "Open4" leads to the view LevelViews/Open4, and it is
        // added under the same path the JSON refers to. Not finding one is expected for fixture
        // levels, so the text in missing is not read.
        if (!Resources::LoadAsset(path, typeid(LevelModel), missing)) {
            auto model = std::make_unique<LevelModel>();
            model->templateName(level);
            Resources::AddAsset(path, std::move(model));
        }
        list += R"({"asset": ")" + path + R"("})";
    }
    SceneObject& entry = scene().CreateObject("GameScene");
    gameScene = &entry.AddComponent<GameScene>();
    ids["views"] = &root;
    EXPECT_TRUE(SetFields(*gameScene,
                          R"({"_viewController": {"ref": "views", "component": "ViewController"},
                              "_levelModels": [)" +
                              list + R"(], "_adManager": null, "_debugParameters": {}})",
                          ids));
}

std::vector<nlohmann::json> GameFlowFixture::Events(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const std::string& line : eventLines) {
        // The last argument turns parse exceptions off. A broken line then gives a discarded
        // value, which fails the test with the line's text while the remaining lines are still
        // read.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded()) {
            ADD_FAILURE() << "not JSON: " << line;
            continue;
        }
        // A record without a "kind" compares as null here, so it is left out when a kind is asked
        // for and kept when none is.
        if (kind.empty() || j["kind"] == kind)
            out.push_back(std::move(j));
    }
    return out;
}

std::vector<std::string> GameFlowFixture::LevelEvents() const {
    std::vector<std::string> out;
    // Each "level" event has to carry "event" and "level" as strings, since both are read without
    // a check.
    for (const nlohmann::json& e : Events("level"))
        out.push_back(e["event"].get<std::string>() + " " + e["level"].get<std::string>());
    return out;
}

SceneObject* GameFlowFixture::Find(const std::string& path) const {
    // "Root/Child/Leaf" splits at 4 into the root name "Root" and the rest "Child/Leaf". Without a
    // slash, substr takes the whole path as the root name.
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (const auto& root : const_cast<GameFlowFixture*>(this)->scene().roots()) {
        // Roots waiting to be destroyed are passed over, so a lookup does not return an object
        // that is about to go, and a live root with the same name can still be found.
        if (root->name() != rootName || root->isDestroyRequested())
            continue;
        if (slash == std::string::npos)
            return root.get();
        Transform* t = root->transform().Find(path.substr(slash + 1));
        // The search ends at the first live root with that name, even if the rest of the path is
        // not below it. Another root of the same name is not tried.
        return t ? &t->sceneObject() : nullptr;
    }
    return nullptr;
}

// Calls the handler directly, so its reaction has happened when this returns and no physics step
// or real overlap is needed. Build must have placed the player first. The collider is looked up on
// the wall object itself, so pass the object that carries it.
void GameFlowFixture::ReportContact(SceneObject& wall) {
    Collision contact;
    contact.sceneObject = Ref<SceneObject>(&wall);
    contact.collider = wall.GetComponent<Collider>();
    contact.transform = Ref<Transform>(&wall.transform());
    player->GetComponent<Corvix::Scripts::Views::CollisionHandler>()->OnCollisionEnter(contact);
}

}  // namespace sgtest
