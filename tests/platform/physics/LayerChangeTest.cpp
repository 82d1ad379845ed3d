// Changing layers while bodies are in the world re-adds them to Bullet; per-body settings must
// survive that.

#include <gtest/gtest.h>

#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

// Puts one floating body through two kinds of layer change, one to the global collision matrix and
// one to the object's own layer, and checks that neither makes it fall. Each case starts from a
// cleared scene, steps once, makes its change, then steps five more times.
class LayerChangeTest : public sgtest::EngineTest {};

TEST_F(LayerChangeTest, ABodyWithoutGravityStaysStillWhenTheLayersChange) {
    struct Case {
        const char* name;
        void (*change)(SceneObject&);
    };
    const Case cases[] = {
        {"layer matrix", [](SceneObject&) { Physics::IgnoreLayerCollision(3, 4, true); }},
        {"object layer", [](SceneObject& o) { o.layer(5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene().Clear();
        SceneObject& o = scene().CreateObject("Floating");
        o.transform().position(Vector3(0, 5, 0));
        o.AddComponent<SphereCollider>();
        auto& rb = o.AddComponent<Rigidbody>();
        rb.useGravity(false);
        // Stepped once before the change, so the body is already being simulated when its layers
        // change.
        engine.Step(0.02f);
        c.change(o);
        for (int i = 0; i < 5; ++i)
            engine.Step(0.02f);
        EXPECT_EQ(rb.velocity(), Vector3::zero());
        EXPECT_NEAR(o.transform().position().y, 5.0f, 1e-6f);
    }
}

}  // namespace
