/*
 * Plays position shakes frame by frame and checks the path they leave: its bounds, its exact
 * return to the origin, its fade, its dependence on the random seed and its snapping. Run makes a
 * new object for each call and collects one position per frame, with options filled in by
 * Settings. The random generator is shared state, so tests that compare paths seed it right before
 * each run. The last test destroys targets while their tweens are still running.
 */
#include "platform/tween/ShakePositionTween.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class ShakePositionTweenTest : public sgtest::EngineTest {
protected:
    // Runs a one-second shake at 60 fps from `origin` and returns the position after each frame.
    std::vector<Vector3> Run(const ShakeSettings& settings, Vector3 origin = {1, 2, 3}) {
        Transform& t = scene().CreateObject("shaken").transform();
        t.localPosition(origin);
        auto shake = Tweens::ShakePosition(t, 1.0f, settings);
        std::vector<Vector3> path;
        // The shake should take 60 frames; the limit of 70 ends the loop if it never finishes, and
        // the completion check below then fails.
        for (int i = 0; i < 70 && shake->IsActive(); ++i) {
            Frame(1.0f / 60.0f);
            path.push_back(t.localPosition());
        }
        // An ASSERT macro would not compile here, because it returns without a value and this
        // function returns the path.
        EXPECT_TRUE(shake->IsComplete());
        return path;
    }
};

ShakeSettings Settings(Vector3 strength, bool fadeOut, float randomness = 90, bool snapping = false) {
    ShakeSettings s;
    s.strength = strength;
    s.fadeOut = fadeOut;
    s.randomnessDegrees = randomness;
    s.snapping = snapping;
    return s;
}

TEST_F(ShakePositionTweenTest, StaysWithinStrengthAndEndsExactlyAtTheOrigin) {
    const Vector3 origin{1, 2, 3};
    // Different strengths per axis show up an axis scaled by another one's value.
    const Vector3 strength{0.5f, 2.0f, 0.0f};
    for (bool fadeOut : {true, false}) {
        auto path = Run(Settings(strength, fadeOut), origin);
        ASSERT_EQ(path.size(), 60u);
        EXPECT_EQ(path.back(), origin) << "fadeOut " << fadeOut;
        float maxY = 0;
        for (const Vector3& p : path) {
            EXPECT_LE(std::fabs(p.x - origin.x), strength.x + 1e-5f);
            EXPECT_LE(std::fabs(p.y - origin.y), strength.y + 1e-5f);
            EXPECT_EQ(p.z, origin.z) << "an axis of strength 0 stays put";
            maxY = std::max(maxY, std::fabs(p.y - origin.y));
        }
        // A shake that never moved would pass the bounds above, so one axis must be seen swinging.
        EXPECT_GT(maxY, 0.5f) << "it does shake, fadeOut " << fadeOut;
    }
}

// Largest offset, measured in units of strength, over the last quarter of the shake.
float LateAmplitude(const std::vector<Vector3>& path, Vector3 origin, Vector3 strength) {
    float m = 0;
    // With 60 positions this covers indexes 45 to 59. Each strength must be nonzero because it is
    // divided by; an empty path gives 0.
    for (std::size_t i = path.size() * 3 / 4; i < path.size(); ++i) {
        const Vector3 d = path[i] - origin;
        m = std::max(m, Vector3(d.x / strength.x, d.y / strength.y, d.z / strength.z).magnitude());
    }
    return m;
}

TEST_F(ShakePositionTweenTest, FadeOutShrinksTheLateSwings) {
    const Vector3 origin{1, 2, 3};
    const Vector3 strength{1, 1, 1};
    // Both runs start from the same seed, which leaves the fade as the only difference between
    // them.
    Random::InitState(5);
    const float faded = LateAmplitude(Run(Settings(strength, true), origin), origin, strength);
    Random::InitState(5);
    const float full = LateAmplitude(Run(Settings(strength, false), origin), origin, strength);
    EXPECT_LE(faded, 0.25f + 1e-4f);  // the points of the last quarter are at most 1/4 strong
    EXPECT_GT(full, 0.9f);
}

TEST_F(ShakePositionTweenTest, SameSeedSameShakeOtherSeedOtherShake) {
    const ShakeSettings s = Settings({1, 1, 1}, true);
    Random::InitState(11);
    auto a = Run(s);
    // Without seeding again, the second run would go on from where the first left the generator
    // and draw other numbers.
    Random::InitState(11);
    auto b = Run(s);
    Random::InitState(12);
    auto c = Run(s);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ShakePositionTweenTest, WithoutRandomnessItSwingsBackAndForthOnOneLine) {
    const Vector3 origin{0, 0, 0};
    auto path = Run(Settings({1, 1, 1}, false, 0), origin);
    // The position after the fourth frame gives the direction of the line, as the origin is zero.
    // It must not be tiny: the cross product with a near-zero vector is near zero for every
    // position and would prove nothing.
    const Vector3 first = path[3];
    ASSERT_GT(first.magnitude(), 0.1f);
    for (const Vector3& p : path)
        EXPECT_NEAR(Vector3::Cross(first, p).magnitude(), 0.0f, 1e-4f);
}

TEST_F(ShakePositionTweenTest, SnappingKeepsWholeUnits) {
    auto path = Run(Settings({3, 3, 3}, false, 90, true), {1, 2, 3});
    // Guards against a shake whose offsets all snap to zero, which would keep whole units without
    // moving.
    bool moved = false;
    for (const Vector3& p : path) {
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
        EXPECT_EQ(p.z, std::round(p.z));
        moved = moved || !(p == Vector3(1, 2, 3));
    }
    EXPECT_TRUE(moved);
}

TEST_F(ShakePositionTweenTest, KillingAfterTheTargetIsDestroyedIsSafe) {
    auto& object = scene().CreateObject("doomed");
    auto shake = Tweens::ShakePosition(object.transform(), 1.0f, Vector3(1, 1, 1));
    Frames(3);
    DestroyImmediate(object);
    // Asking for completion does not help once the target is gone: the tween ends, but does not
    // count as complete.
    shake->Kill(true);
    Frames(3);
    EXPECT_FALSE(shake->IsActive());
    EXPECT_FALSE(shake->IsComplete());

    auto& other = scene().CreateObject("doomed too");
    auto second = Tweens::ShakePosition(other.transform(), 1.0f, Vector3(1, 1, 1));
    Frames(3);
    DestroyImmediate(other);
    Frames(2);  // the runner notices on its own
    EXPECT_FALSE(second->IsActive());
    second->Kill();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
