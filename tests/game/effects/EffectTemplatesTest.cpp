// The shipped effect templates: each loads as an effect view whose systems all sit on objects of
// their own that start switched off, plays something visible, and dies out on its own within a
// few seconds, switching its systems off again; the poppers' confetti spins.

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST_F(EffectTemplatesTest, PopperConfettiSpinsAsItFalls) {
    Resources::SetRoot(SG_DEFAULT_RESOURCES);
    for (const char* path : {"Effects/PopperLeft", "Effects/PopperRight"}) {
        const Ref<FxView> original = Resources::Load<FxView>(path);
        ASSERT_TRUE(original) << path << "\n" << log.Dump();
        const Ref<FxView> fx = Instantiate(*original.get());
        ASSERT_TRUE(fx) << path;
        fx->Initialize();
        fx->Play();
        Frames(10);
        for (const auto& system : fx->GetComponentsInChildren<ParticleSystem>(true)) {
            const std::string name = std::string(path) + " " + system->sceneObject().name();
            std::vector<float> before;
            for (int i = 0; i < system->particleCount(); ++i)
                before.push_back(system->particles()[i].rotation);
            ASSERT_GE(before.size(), 20u) << name;
            Frame();  // long before the first piece dies, so the pieces keep their places
            ASSERT_EQ(system->particleCount(), static_cast<int>(before.size())) << name;
            int turned = 0;
            for (int i = 0; i < system->particleCount(); ++i)
                turned += system->particles()[i].rotation != before[static_cast<std::size_t>(i)] ? 1 : 0;
            EXPECT_GE(turned * 10, system->particleCount() * 9) << name << ": " << turned << " pieces turned";
        }
        Destroy(fx->sceneObject());
        Frame();
    }
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
