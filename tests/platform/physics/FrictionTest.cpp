// Sliding friction against the closed form: a box pushed along a floor at v stops after
// v² / (2·μ·g) − v·dt / 2, μ being the two surfaces' combined friction. The second term is the
// semi-implicit step: friction takes its share of the velocity before the first move, so the
// distance is dt·Σ(v − k·μ·g·dt) over k = 1..v/(μ·g·dt).

#include <gtest/gtest.h>

#include "platform/core/ObjectRegistry.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "tests/platform/physics/BoxOnFloor.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class FrictionTest : public sgtest::EngineTest {
protected:
    static constexpr float kNoMaterial = -1;
    static constexpr float kNewMaterial = -2;  // made and left as it comes

    Ref<PhysicMaterial> Surface(float friction) {
        if (friction == kNoMaterial)
            return {};
        Ref<PhysicMaterial> m = New<PhysicMaterial>();
        if (friction != kNewMaterial) {
            m->dynamicFriction(friction);
            m->staticFriction(friction);
        }
        return m;
    }

    // Metres the box travels after a 3 m/s shove along x, once it has stopped.
    float SlideDistance(Ref<PhysicMaterial> boxSurface, Ref<PhysicMaterial> floorSurface) {
        const sgtest::BoxOnFloor made = sgtest::MakeBoxOnFloor(scene(), floorSurface, boxSurface);
        SceneObject& box = made.box;
        Rigidbody& rb = made.body;
        for (int i = 0; i < 25; ++i)
            engine.Step(0.02f);
        const float start = box.transform().position().x;
        rb.AddForce(Vector3(3, 0, 0), ForceMode::VelocityChange);
        for (int i = 0; i < 200; ++i)
            engine.Step(0.02f);
        return box.transform().position().x - start;
    }
};

TEST_F(FrictionTest, ABoxSlidesAsFarAsItsCombinedFrictionAllows) {
    struct Row {
        const char* name;
        float boxFriction;
        float floorFriction;
        float expectedMetres;
    };
    // v = 3, g = 9.81, dt = 0.02: d = 9 / (2·9.81·μ) − 0.03.
    const Row rows[] = {
        {"no materials: the default surface, mu 0.6", kNoMaterial, kNoMaterial, 0.7345f},
        {"new materials on both: mu 0.6", kNewMaterial, kNewMaterial, 0.7345f},
        {"slippery box on a floor without material: mu (0.2 + 0.6) / 2", 0.2f, kNoMaterial, 1.1168f},
        {"new material on the box, slippery floor: mu (0.6 + 0.2) / 2", kNewMaterial, 0.2f, 1.1168f},
        {"slippery on slippery: mu 0.2", 0.2f, 0.2f, 2.2636f},
    };
    for (const Row& r : rows) {
        scene().Clear();
        EXPECT_NEAR(SlideDistance(Surface(r.boxFriction), Surface(r.floorFriction)), r.expectedMetres, 0.005f)
            << r.name;
    }
}

}  // namespace
