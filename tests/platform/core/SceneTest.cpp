// Scene-wide lookups and tear-down.

#include <gtest/gtest.h>

#include <chrono>

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class SceneTest : public sgtest::EngineTest {};

TEST_F(SceneTest, FindFollowsThePathThroughWhicheverTwinHoldsIt) {
    SceneObject& first = scene().CreateObject("Twin");
    SceneObject& other = scene().CreateObject("Other", &first);
    SceneObject& second = scene().CreateObject("Twin");
    SceneObject& child = scene().CreateObject("Child", &second);
    SceneObject& a = scene().CreateObject("Arm", &second);
    SceneObject& b = scene().CreateObject("Arm", &second);
    SceneObject& hand = scene().CreateObject("Hand", &b);
    (void)a;
    struct Case {
        const char* path;
        SceneObject* expected;
    };
    const Case cases[] = {
        {"Twin", &first},          {"Twin/Child", &child}, {"Twin/Other", &other}, {"Twin/Arm/Hand", &hand},
        {"Twin/Nothing", nullptr}, {"", nullptr},          {"Twin/", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scene().Find(c.path), c.expected) << c.path;
}

TEST_F(SceneTest, AParentFromAnotherSceneStopsDebugBuildsAndIsRefusedInOthers) {
    Scene other("Other", false);
    SceneObject& foreign = other.CreateObject("Foreign");
    // Debug builds stop at the broken precondition; other builds log and make a root object.
    EXPECT_DEBUG_DEATH(scene().CreateObject("Child", &foreign), "a parent from another scene");
#ifdef NDEBUG
    ASSERT_EQ(scene().roots().size(), 1u);
    EXPECT_EQ(scene().roots()[0]->name(), "Child");
    EXPECT_TRUE(foreign.children().empty());
    EXPECT_TRUE(log.HasError("belongs to another scene"));
#endif
}

double SecondsToClear(Scene& scene, int roots) {
    for (int i = 0; i < roots; ++i)
        scene.CreateObject("Root");
    const auto start = std::chrono::steady_clock::now();
    scene.Clear();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(SceneTest, ClearingGrowsLinearlyWithTheNumberOfObjects) {
    // Quadratic tear-down made 8x the objects cost 64x the time; linear costs about 8x (9-10x
    // here, as the large scene outgrows the caches). The best of five of each, taken in turn, so
    // that a busy machine must slow every large clear and no small one to fail it.
    double small = 1e9, large = 1e9;
    for (int attempt = 0; attempt < 5; ++attempt) {
        small = std::min(small, SecondsToClear(scene(), 10000));
        large = std::min(large, SecondsToClear(scene(), 80000));
    }
    EXPECT_TRUE(scene().roots().empty());
    EXPECT_LT(large / small, 24.0) << "small " << small << " s, large " << large << " s";
}

}  // namespace
