// Pixel tests of the particle renderer on the offscreen backend: a 64 x 64 screen, an
// orthographic camera at z = -5 looking along +z (half height 5, so 6.4 pixels a metre and
// the world origin at pixel 32, 32).

#include <gtest/gtest.h>

#include "platform/core/ObjectRegistry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "tests/platform/render/RenderFixture.h"

using namespace platform;

namespace {

class ParticleRenderTest : public sgtest::RenderTest {
protected:
    // A quiet system at the origin (see ParticleFixture.h) drawn with `shader`.
    ParticleSystem& AddDrawnSystem(const std::string& shader, Color tint = Color::white()) {
        Ref<SceneObject> o = SceneObject::Create("Particles");
        ParticleSystem& ps = o->AddComponent<ParticleSystem>();
        ps.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
        ps.main().playOnAwake = false;
        ps.main().startLifetime = 100.0f;
        ps.main().startSpeed = 0.0f;
        ps.main().startSize = 2.0f;
        ps.emission().rateOverTime = 0.0f;
        ps.shape().enabled = false;
        Ref<Material> m = New<Material>(Shader::Find(shader));
        m->color(tint);
        o->AddComponent<ParticleSystemRenderer>().sharedMaterial(m);
        return ps;
    }
    static int Px(float metres) { return static_cast<int>(32.0f + metres * 6.4f); }
};

TEST_F(ParticleRenderTest, ABurstDrawsAndIsGoneWhenItsParticlesDie) {
    AddCamera(Vector3(0, 0, -5), Color::black(), true);
    ParticleSystem& ps = AddDrawnSystem("Engine/Particle");
    ps.main().startColor = Color::green();
    ps.main().startLifetime = 0.05f;
    Burst b;
    b.count = 1.0f;
    ps.emission().bursts.push_back(b);
    Draw();
    EXPECT_TRUE(sgtest::SameRgb(Color::black(), ScreenPixel(32, 32))) << "before Play";
    ps.Play();
    Draw();
    EXPECT_TRUE(sgtest::SameRgb(Color::green(), ScreenPixel(32, 32)));
    EXPECT_TRUE(sgtest::SameRgb(Color::green(), ScreenPixel(Px(-0.9f), Px(0.9f)))) << "a 2 m square";
    EXPECT_TRUE(sgtest::SameRgb(Color::black(), ScreenPixel(Px(-1.2f), 32)));
    EXPECT_TRUE(sgtest::SameRgb(Color::black(), ScreenPixel(4, 4)));
    for (int i = 0; i < 4; ++i)
        Draw();  // 4 / 60 s: older than its 0.05 s
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_TRUE(sgtest::SameRgb(Color::black(), ScreenPixel(32, 32))) << "after the particle died";
}

TEST_F(ParticleRenderTest, AlphaAndAdditiveMaterialsBlendWithWhatIsBehind) {
    struct Row {
        const char* shader;
        Color expected;  // half-transparent red over mid grey
    };
    const Row rows[] = {
        {"Engine/Particle", Color(0.75f, 0.25f, 0.25f)},       // red × 0.5 + grey × 0.5
        {"Engine/ParticleAdditive", Color(1.0f, 0.5f, 0.5f)},  // grey + red × 0.5
    };
    AddCamera(Vector3(0, 0, -5), Color(0.5f, 0.5f, 0.5f, 1), true);
    for (const Row& row : rows) {
        ParticleSystem& ps = AddDrawnSystem(row.shader);
        ps.main().startColor = Color(1, 0, 0, 0.5f);
        ps.Emit(1);
        Draw();
        EXPECT_TRUE(sgtest::SameRgb(row.expected, ScreenPixel(32, 32), 2.5f / 255.0f)) << row.shader;
        DestroyImmediate(&ps.sceneObject());
    }
}

TEST_F(ParticleRenderTest, AlphaBlendedParticlesAreDrawnBackToFront) {
    AddCamera(Vector3(0, 0, -5), Color::black(), true);
    ParticleSystem& ps = AddDrawnSystem("Engine/Particle");
    ps.main().startSpeed = -1.0f;  // towards the camera
    ps.main().startColor = Color(1, 0, 0, 0.5f);
    ps.Emit(1);
    ps.Simulate(2);  // the red one is now 2 m nearer the camera, and first in the buffer
    ps.main().startColor = Color(0, 0, 1, 0.5f);
    ps.Emit(1);
    Draw();
    // Blue first, then red over it: red × 0.5 + blue × 0.5 × 0.5. In buffer order it would be
    // (0.25, 0, 0.5).
    EXPECT_TRUE(sgtest::SameRgb(Color(0.5f, 0, 0.25f), ScreenPixel(32, 32), 2.5f / 255.0f));
}

TEST_F(ParticleRenderTest, BillboardsAreDrawnTurnedByTheirRotation) {
    struct Row {
        const char* name;
        float startRotation;
        float spin;         // degrees per second
        float spinSeconds;  // simulated before drawing
        bool turned;        // a 2 m square turned 45 degrees: a diamond reaching 1.41 m along x
    };
    const Row rows[] = {
        {"unturned", 0, 0, 0, false},
        {"start rotation", 45, 0, 0, true},
        {"spun for half a second", 0, 90, 0.5f, true},
    };
    AddCamera(Vector3(0, 0, -5), Color::black(), true);
    for (const Row& row : rows) {
        ParticleSystem& ps = AddDrawnSystem("Engine/Particle");
        ps.main().startRotation = row.startRotation;
        ps.rotationOverLifetime().enabled = true;
        ps.rotationOverLifetime().angularVelocity = row.spin;
        ps.Emit(1);
        ps.Simulate(row.spinSeconds);
        Draw();
        EXPECT_EQ(ScreenPixel(Px(0.9f), Px(0.9f)).r > 0.5f, !row.turned)
            << row.name << ": the square's corner";
        EXPECT_EQ(ScreenPixel(Px(1.2f), 32).r > 0.5f, row.turned) << row.name << ": the diamond's tip";
        EXPECT_TRUE(ScreenPixel(32, 32).r > 0.5f) << row.name;
        DestroyImmediate(&ps.sceneObject());
    }
}

TEST_F(ParticleRenderTest, StretchedBillboardsTrailBehindAlongTheVelocity) {
    struct Row {
        ParticleSystemRenderMode mode;
        bool tailLit;   // 2 m behind the particle
        bool aheadLit;  // 0.4 m ahead of it
    };
    const Row rows[] = {
        {ParticleSystemRenderMode::Billboard, false, true},
        {ParticleSystemRenderMode::Stretch, true, false},
    };
    AddCamera(Vector3(0, 0, -5), Color::black(), true);
    for (const Row& row : rows) {
        ParticleSystem& ps = AddDrawnSystem("Engine/Particle");
        ps.transform().eulerAngles(Vector3(0, 90, 0));  // the shape's +z is the world's +x
        ps.main().simulationSpace = ParticleSystemSimulationSpace::World;
        ps.main().startSpeed = 0.001f;
        ps.main().startSize = 1.0f;
        ps.main().startColor = Color::white();
        auto& renderer = *ps.GetComponent<ParticleSystemRenderer>();
        renderer.renderMode(row.mode);
        renderer.lengthScale(4);  // a streak 4 sizes long: x from -4 to 0
        ps.Emit(1);
        Draw();
        const char* name = row.mode == ParticleSystemRenderMode::Stretch ? "stretch" : "billboard";
        EXPECT_EQ(ScreenPixel(Px(-2), 32).r > 0.5f, row.tailLit) << name;
        EXPECT_EQ(ScreenPixel(Px(0.4f), 32).r > 0.5f, row.aheadLit) << name;
        EXPECT_FALSE(ScreenPixel(32, Px(0.8f)).r > 0.5f) << name << ": one size wide";
        DestroyImmediate(&ps.sceneObject());
    }
}

}  // namespace
