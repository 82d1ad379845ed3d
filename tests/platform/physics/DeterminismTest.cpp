// The same scene, stepped the same way, gives bit-identical trajectories.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/LogCapture.h"

using namespace platform;

namespace {

// Folds one float into the running hash by its bit pattern, so even 0.0 and -0.0 count as
// different. The multiplication makes the order of the values matter, and unsigned overflow simply
// wraps.
void Mix(std::uint64_t& h, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
}

// A pile of boxes and spheres dropped on a floor, knocked by a kinematic paddle; the hash covers
// every body's pose after every step.
std::uint64_t RunPile(std::vector<float>* firstBodyHeights) {
    // Each run builds its own engine and drops it on return, so the two runs share no scene.
    Engine engine(EngineOptions{7, kDefaultScreenWidth, kDefaultScreenHeight});
    Scene& scene = engine.scene();
    SceneObject& floor = scene.CreateObject("Floor");
    floor.AddComponent<BoxCollider>().size(Vector3(20, 1, 20));
    floor.transform().position(Vector3(0, -0.5f, 0));
    std::vector<Transform*> bodies;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = scene.CreateObject("Body" + std::to_string(i));
        // Unit shapes stacked 1.05 m apart start with small gaps; the x and z shifts keep the
        // stack from being perfectly balanced.
        o.transform().position(Vector3(0.13f * static_cast<float>(i % 3),
                                       0.6f + 1.05f * static_cast<float>(i),
                                       0.07f * static_cast<float>(i % 2)));
        o.transform().rotation(Quaternion::Euler(0, 7.0f * static_cast<float>(i), 0));
        // Bodies 2, 5, 8 and 11 are spheres, the rest boxes.
        if (i % 3 == 2) {
            o.AddComponent<SphereCollider>();
        } else {
            o.AddComponent<BoxCollider>();
        }
        o.AddComponent<Rigidbody>();
        bodies.push_back(&o.transform());
    }
    SceneObject& paddle = scene.CreateObject("Paddle");
    paddle.AddComponent<BoxCollider>().size(Vector3(0.5f, 1, 3));
    paddle.AddComponent<Rigidbody>().isKinematic(true);
    std::uint64_t h = 1469598103934665603ull;
    for (int step = 0; step < 300; ++step) {
        // Moves from x -4 to 4.97 over the 300 steps, crossing the pile's place near step 133.
        paddle.transform().position(Vector3(-4 + 0.03f * static_cast<float>(step), 0.5f, 0));
        engine.Step(0.02f);
        for (Transform* t : bodies) {
            Vector3 p = t->position();
            Quaternion q = t->rotation();
            for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
                Mix(h, v);
        }
        // Records body 5, a sphere that starts at 0.6 + 5 * 1.05 = 5.85.
        if (firstBodyHeights)
            firstBodyHeights->push_back(bodies[5]->position().y);
    }
    return h;
}

TEST(PhysicsDeterminism, TwoRunsGiveTheSameTrajectories) {
    sgtest::LogCapture log;
    std::vector<float> first, second;
    std::uint64_t a = RunPile(&first);
    std::uint64_t b = RunPile(&second);
    EXPECT_EQ(a, b);
    // The hash only tells that something differed; the heights show at which step body 5 did.
    EXPECT_EQ(first, second);
    // Not a still picture: the pile fell and was knocked about.
    ASSERT_FALSE(first.empty());
    // Below its starting height of 5.85, so the body has really dropped.
    EXPECT_LT(first.back(), 5.0f);
}

}  // namespace
