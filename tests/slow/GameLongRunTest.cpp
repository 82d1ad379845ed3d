// The shipped game scene played for hundreds of levels in one engine, the bot steering: every
// level's objects, material copies, imprints and thrown props go with it, the one shadow texture
// stays the one shadow texture, and nothing piles up.

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/autoplay/AutoplayBot.h"
#include "game/flow/GameScene.h"
#include "game/world/ShadowCamera.h"
#include "platform/assets/Resources.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

std::size_t CountObjects(const SceneObject& o) {
    std::size_t n = 1;
    for (const auto& child : o.children())
        n += CountObjects(*child);
    return n;
}

std::size_t CountSceneObjects(const Scene& scene) {
    std::size_t n = 0;
    for (const auto& root : scene.roots())
        n += CountObjects(*root);
    return n;
}

class GameLongRun : public sgtest::EngineTest {
protected:
    GameLongRun() {
        sgtest::RegisterAllTypes();
        Resources::SetRoot(SG_DEFAULT_RESOURCES);
    }
    ~GameLongRun() override { Resources::UnloadAll(); }
};

}  // namespace

TEST_F(GameLongRun, TwoHundredLevelsLeaveOneShadowTextureAndNoGrowth) {
    ASSERT_TRUE(LoadScene("Scenes/Game", scene())) << log.Dump();
    scene().CreateObject("Autoplay").AddComponent<AutoplayBot>();
    std::vector<Ref<ShadowCamera>> cameras = scene().FindObjectsOfType<ShadowCamera>();
    ASSERT_EQ(cameras.size(), 1u);
    std::vector<Ref<GameScene>> games = scene().FindObjectsOfType<GameScene>();
    ASSERT_EQ(games.size(), 1u);

    // Counted at each level's setup, the same point of its life every time, and set against the
    // same level's count on an earlier lap: once the ring is in its stride, a level set up again
    // must find exactly what it found before.
    Ref<RenderTexture> shadow;
    std::map<std::string, std::pair<std::size_t, std::size_t>> firstSeen;
    int setups = 0, compared = 0;
    bool wasSetUp = false;
    for (int frame = 0; frame < 400000 && setups < 200; ++frame) {
        Frame(0.02f);
        const Presenter* presenter = games[0]->presenter();
        if (!presenter)
            continue;
        if (!shadow)
            shadow = cameras[0]->shadowTexture();
        const bool setUp = presenter->setupLevel() && !presenter->started() && presenter->level();
        if (setUp && !wasSetUp) {
            ++setups;
            const std::string name = presenter->level()->sceneObject().name();
            const std::pair<std::size_t, std::size_t> counts{CountSceneObjects(scene()),
                                                             ObjectRegistry::count()};
            if (setups > 20) {
                auto [it, fresh] = firstSeen.emplace(name, counts);
                if (!fresh) {
                    ++compared;
                    EXPECT_EQ(counts.first, it->second.first)
                        << "scene objects of " << name << " at setup " << setups;
                    EXPECT_EQ(counts.second, it->second.second)
                        << "loose objects of " << name << " at setup " << setups;
                }
            }
        }
        wasSetUp = setUp;
    }
    ASSERT_EQ(setups, 200) << "the loop stalled";
    EXPECT_GT(compared, 100) << "levels were not set up again";
    ASSERT_TRUE(shadow);
    EXPECT_EQ(cameras[0]->shadowTexture().get(), shadow.get()) << "the shadow texture was replaced";
    EXPECT_EQ(scene().FindObjectsOfType<ShadowCamera>().size(), 1u);
}
