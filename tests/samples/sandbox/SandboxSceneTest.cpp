// The physics sandbox scene runs headless: the stack settles, the paddle knocks it over and the
// trigger zone logs what passes through it; a fixed run of it always ends in the same poses.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class SandboxScene : public sgtest::EngineTest {};

// FNV-1a over the poses rounded to 1e-4 (0.1 mm, 1e-4 of a quaternion component): bit-level
// differences that do not grow, such as a different rounding between optimisation levels, leave
// it alone; a changed result of the simulation does not.
class PoseHash {
public:
    void Add(float v) {
        const auto q = static_cast<std::int64_t>(std::llround(static_cast<double>(v) * 1e4));
        auto bits = static_cast<std::uint64_t>(q);
        for (int i = 0; i < 8; ++i) {
            _h = (_h ^ (bits & 0xFFu)) * 1099511628211ull;
            bits >>= 8;
        }
    }
    void Add(const Transform& t) {
        const Vector3 p = t.position();
        const Quaternion r = t.rotation();
        for (float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w})
            Add(v);
    }
    std::uint64_t value() const { return _h; }
    std::string hex() const {
        std::ostringstream out;
        out << "0x" << std::hex << std::setw(16) << std::setfill('0') << _h << "ull";
        return out.str();
    }

private:
    std::uint64_t _h = 1469598103934665603ull;
};

TEST_F(SandboxScene, SettlesKnocksAndLogsContacts) {
    ASSERT_TRUE(LoadScene("Scenes/Sandbox", scene())) << log.Dump();
    SceneObject* bottom = scene().Find("Box0");
    SceneObject* top = scene().Find("Box3");
    ASSERT_TRUE(bottom && top);
    // 1.5 s: before the paddle (from x = -6 at 2 m/s, 0.5 thick) reaches the stack at x ≈ 0.
    Frames(90);
    EXPECT_NEAR(bottom->transform().position().y, 0.5f, 0.03f) << "the bottom box rests on the floor";
    EXPECT_NEAR(top->transform().position().y, 3.5f, 0.1f) << "the stack stands";
    Frames(510);
    EXPECT_TRUE(log.HasInfo("[Sandbox] Paddle collision enter Box0")) << log.Dump();
    EXPECT_TRUE(log.HasInfo("[Sandbox] TriggerZone trigger enter Paddle"));
    EXPECT_TRUE(log.HasInfo("[Sandbox] TriggerZone trigger exit Paddle"));
    EXPECT_GT(bottom->transform().position().x, 1.0f) << "knocked along the paddle's way";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    if (getenv("SG_DUMP"))
        std::cerr << log.Dump();
}

// The stored hash of a fixed run: Scenes/Sandbox, engine seed 1, 300 frames of exactly one 0.02 s
// physics step each (paddle across, stack knocked over, balls bounced), every body's pose hashed
// after every 10th step. It catches changed physics results between builds and commits; the
// ci (RelWithDebInfo), debug and asan builds give the same value.
// To regenerate after a change that is meant to move the bodies (Bullet, the solver settings,
// the step order, the scene file): build, run
//   build/ci/tests/game_tests --gtest_filter=SandboxScene.AFixedRunEndsInTheStoredPoses
// check in the failure message that only the hash differs, and copy the printed value here.
constexpr std::uint64_t kStoredSandboxHash = 0x6ecb676136aa4f09ull;

TEST_F(SandboxScene, AFixedRunEndsInTheStoredPoses) {
    ASSERT_TRUE(LoadScene("Scenes/Sandbox", scene())) << log.Dump();
    std::vector<Ref<Rigidbody>> bodies = scene().FindObjectsOfType<Rigidbody>();
    ASSERT_EQ(bodies.size(), 7u) << "four boxes, two balls and the paddle";
    PoseHash hash;
    int steps = 0;
    for (int frame = 1; frame <= 300; ++frame) {
        Frame(0.02f);
        steps += engine.physicsStepsLastFrame();
        if (frame % 10 == 0)
            for (const Ref<Rigidbody>& body : bodies)
                hash.Add(body->transform());
    }
    ASSERT_EQ(steps, 300) << "one physics step per frame";
    EXPECT_EQ(hash.value(), kStoredSandboxHash) << "new hash: " << hash.hex();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
}

}  // namespace
