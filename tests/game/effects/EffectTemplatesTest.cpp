// The shipped effect templates: each loads as an effect view whose systems all sit on objects of
// their own that start switched off, plays something visible, and dies out on its own within a
// few seconds, switching its systems off again.

#include <gtest/gtest.h>

#include "kit/views/FxView.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/support/EngineTest.h"

using namespace platform;
using Corvix::Scripts::Views::FxView;

namespace {

class EffectTemplatesTest : public sgtest::EngineTest {};

TEST_F(EffectTemplatesTest, EveryEffectPlaysAndDiesOutOnItsOwn) {
    Resources::SetRoot(SG_DEFAULT_RESOURCES);
    struct Row {
        const char* path;
        float longestSeconds;  // the slowest particle's lifetime plus its start delay, rounded up
    };
    const Row rows[] = {{"Effects/PassBurst", 1.0f},  {"Effects/ColorfulBurst", 1.1f},
                        {"Effects/PopperLeft", 2.4f}, {"Effects/PopperRight", 2.4f},
                        {"Effects/HitEffect", 1.0f},  {"Effects/CompleteFireworks", 2.4f}};
    for (const Row& row : rows) {
        const Ref<FxView> original = Resources::Load<FxView>(row.path);
        ASSERT_TRUE(original) << row.path << "\n" << log.Dump();
        const Ref<FxView> fx = Instantiate(*original.get());
        ASSERT_TRUE(fx) << row.path;
        const auto systems = fx->GetComponentsInChildren<ParticleSystem>(true);
        ASSERT_FALSE(systems.empty()) << row.path;
        for (const auto& system : systems) {
            EXPECT_FALSE(system->sceneObject().activeSelf()) << row.path << ": hidden until played";
            EXPECT_NE(&system->sceneObject(), &fx->sceneObject()) << row.path << ": on an object of its own";
        }
        fx->Initialize();
        fx->Play();
        int mostParticles = 0;
        int frames = 0;
        const int limit = static_cast<int>(row.longestSeconds * 60) + 3;
        while (fx->playing() && frames < limit) {
            Frame();
            ++frames;
            int count = 0;
            for (const auto& system : systems)
                count += system->particleCount();
            mostParticles = std::max(mostParticles, count);
        }
        EXPECT_FALSE(fx->playing()) << row.path << ": still playing after " << frames << " frames";
        EXPECT_GE(frames, static_cast<int>(row.longestSeconds * 0.5f * 60))
            << row.path << ": too short to see";
        EXPECT_GE(mostParticles, 20) << row.path;
        for (const auto& system : systems)
            EXPECT_FALSE(system->sceneObject().activeSelf()) << row.path << ": switched off again";
        Destroy(fx->sceneObject());
        Frame();
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
