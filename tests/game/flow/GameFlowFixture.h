#pragma once
// The game flow over real views, as the game scene wires them: a ViewController whose groups
// reference the shipped character (player and five dancers), the shipped effects, a camera rig,
// a shadow camera, one prop shooter and a screen canvas with the drag surface, the completion
// panel and the debug image; a GameScene over a list of levels. The store is a scratch copy of
// the shipped resources with the small fixture levels of tests/fixtures/game/LevelViews added.
//
// Frames are 0.02 s, one physics step each, so walls move 0.08 m a frame once they run. Every
// game event of the run is kept, parsed, in `events`.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/flow/GameScene.h"
#include "game/flow/ViewController.h"
#include "platform/core/SceneObject.h"
#include "tests/support/PointerTest.h"

namespace sgtest {

class GameFlowFixture : public PointerTest {
protected:
    static constexpr float kStep = 0.02f;

    GameFlowFixture();
    ~GameFlowFixture() override;
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    // Builds the scene with a GameScene over these levels ("" for an empty entry; names of the
    // LevelViews folder otherwise). The game starts at the next frame.
    void Build(const std::vector<std::string>& levels);

    void Step(int frames = 1) { Frames(frames, kStep); }
    // Steps until `done` holds, at most `maxFrames`; false if it never did.
    template <class F>
    bool StepUntil(F&& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            Step();
        }
        return done();
    }

    const Presenter& presenter() const { return *gameScene->presenter(); }
    const GameViews& gameViews() const { return views->gameViews(); }
    const UiViews& uiViews() const { return views->uiViews(); }

    // Game events of the given kind (any kind when empty), in order.
    std::vector<nlohmann::json> Events(const std::string& kind = "") const;
    // The "level" events as "event name" strings, e.g. "setup Open4".
    std::vector<std::string> LevelEvents() const;
    // A scene object by path: "Name" for a root, "Root/Child/..." below one; null if none.
    platform::SceneObject* Find(const std::string& path) const;
    // Puts a contact of the player's body with `wall` into the player's collision handler, as the
    // physics engine reports one.
    void ReportContact(platform::SceneObject& wall);

    ViewController* views = nullptr;
    GameScene* gameScene = nullptr;
    platform::SceneObject* canvas = nullptr;
    platform::Ref<platform::SceneObject> player;
    platform::Ref<platform::SceneObject> cameraRig;
    std::vector<std::string> eventLines;

private:
    platform::Ref<platform::SceneObject> Place(const std::string& templatePath, const std::string& name,
                                               platform::SceneObject* parent);
    std::unordered_map<std::string, platform::SceneObject*> ids;
    static std::filesystem::path storeRoot;
};

}  // namespace sgtest
