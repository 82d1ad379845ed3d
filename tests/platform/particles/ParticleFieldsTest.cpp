// Particle systems described in files: every shape a setting may take, the shipped sandbox
// scene, and bad values refused with the file, the object and the field named.

#include <gtest/gtest.h>

#include <string>

#include "platform/assets/Resources.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "tests/platform/assets/StoreFixture.h"

using namespace platform;

namespace {

// Writes small JSON files into the fixture's store, loads them through Resources and compares the
// resulting particle system, or the logged error, with what the text said. WriteSystem supplies
// the object around the two components, so a test spells out only their fields. The sandbox test
// at the end does not use this fixture: it builds its own engine over the default resources, loads
// the scene and runs it for one second.
class ParticleFieldsTest : public sgtest::StoreTest {
protected:
    // The path comes without its extension, in the same form the tests later pass to Load. Both
    // field strings are pasted in as they are, so each must be a complete JSON object; the default
    // "{}" sets nothing on the renderer. The object is called Fx, which is the name the error
    // texts below expect.
    void WriteSystem(const std::string& path, const std::string& systemFields,
                     const std::string& rendererFields = "{}") {
        Write(path + ".json", R"({ "objects": [ { "name": "Fx", "components": [
            { "type": "ParticleSystem", "fields": )" +
                                  systemFields + R"( },
            { "type": "ParticleSystemRenderer", "fields": )" +
                                  rendererFields + R"( } ] } ] })");
    }
};

TEST_F(ParticleFieldsTest, EveryFormOfASettingIsRead) {
    WriteSystem("Fx/All", R"({
        "_main": { "duration": 2, "loop": false, "playOnAwake": false,
                   "startLifetime": 1.5,
                   "startSpeed": { "mode": "TwoConstants", "constantMin": 1, "constantMax": 3 },
                   "startSize": { "mode": "Curve", "curve": [[0, 1], [1, 3]], "curveMultiplier": 2 },
                   "startColor": [1, 0, 0, 0.5],
                   "simulationSpace": "World", "maxParticles": 64 },
        "_emission": { "rateOverTime": 12, "bursts": [ { "time": 0.5, "count": 7, "cycleCount": 2, "repeatInterval": 0.25 } ] },
        "_shape": { "shapeType": "Hemisphere", "radius": 0.5 },
        "_colorOverLifetime": { "enabled": true, "color": { "mode": "Gradient",
            "gradient": { "colorKeys": [[0, 1, 1, 1], [1, 0, 0, 0]], "alphaKeys": [[0, 1], [1, 0]] } } },
        "_rotationOverLifetime": { "enabled": true,
            "angularVelocity": { "mode": "TwoConstants", "constantMin": -90, "constantMax": 270 } },
        "_randomSeed": 17, "_useAutoRandomSeed": false })",
                R"({ "_renderMode": "Stretch", "_lengthScale": 3 })");
    // Asking for the component type gives the system itself rather than its object; the renderer
    // beside it is then reached through GetComponent.
    Ref<ParticleSystem> ps = Resources::Load<ParticleSystem>("Fx/All");
    ASSERT_TRUE(ps) << log.Dump();
    const MainModule& m = ps->main();
    EXPECT_EQ(m.duration, 2);
    EXPECT_FALSE(m.loop);
    EXPECT_FALSE(m.playOnAwake);
    EXPECT_EQ(m.startLifetime.mode, ParticleSystemCurveMode::Constant);
    EXPECT_EQ(m.startLifetime.constant, 1.5f);
    // The second argument picks the place between the two constants: 1 + (3 - 1) × 0.5 = 2. The
    // first, the time, plays no part in this mode.
    EXPECT_EQ(m.startSpeed.Evaluate(0, 0.5f), 2.0f);
    EXPECT_EQ(m.startSize.Evaluate(0.5f, 0), 4.0f) << "(1 + 3) / 2 × 2";
    // A bare array of four numbers is read as one constant colour, alpha last.
    EXPECT_EQ(m.startColor.Evaluate(0, 0), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m.simulationSpace, ParticleSystemSimulationSpace::World);
    EXPECT_EQ(m.maxParticles, 64);
    EXPECT_EQ(m.startDelay.constant, 0.0f) << "omitted settings keep their defaults";
    EXPECT_EQ(ps->emission().rateOverTime.constant, 12.0f);
    ASSERT_EQ(ps->emission().bursts.size(), 1u);
    EXPECT_EQ(ps->emission().bursts[0].count.constant, 7.0f);
    EXPECT_EQ(ps->emission().bursts[0].cycleCount, 2);
    EXPECT_EQ(ps->shape().shapeType, ParticleSystemShapeType::Hemisphere);
    EXPECT_EQ(ps->shape().angle, 25.0f) << "a default inside a group that was given";
    // A colour key is [time, r, g, b] and an alpha key [time, alpha]. White fades to black while
    // alpha goes from 1 to 0, so all four channels are 0.5 at the middle.
    const Color mid = ps->colorOverLifetime().color.Evaluate(0.5f, 0);
    EXPECT_EQ(mid, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_TRUE(ps->rotationOverLifetime().enabled);
    EXPECT_EQ(ps->rotationOverLifetime().angularVelocity.Evaluate(0, 0.5f), 90.0f) << "halfway, -90 to 270";
    EXPECT_EQ(ps->randomSeed(), 17u);
    Ref<ParticleSystemRenderer> r = ps->GetComponent<ParticleSystemRenderer>();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->renderMode(), ParticleSystemRenderMode::Stretch);
    EXPECT_EQ(r->lengthScale(), 3.0f);
}

TEST_F(ParticleFieldsTest, AnInstantiatedSystemCarriesItsSettingsAndPlaysOnAwake) {
    // playOnAwake and the burst's time are left out, so the test leans on their defaults. With a
    // rate of 0 the burst is the only source of particles, which makes the count exactly 5.
    WriteSystem("Fx/Burst", R"({ "_main": { "duration": 1, "startColor": [0, 1, 0, 1] },
        "_emission": { "rateOverTime": 0, "bursts": [ { "count": 5 } ] } })");
    Ref<SceneObject> original = Resources::Load<SceneObject>("Fx/Burst");
    ASSERT_TRUE(original) << log.Dump();
    Ref<SceneObject> copy = Instantiate(*original);
    ASSERT_TRUE(copy);
    Ref<ParticleSystem> ps = copy->GetComponent<ParticleSystem>();
    // The copy is already emitting before any frame has run; its particles are counted only after
    // the frame below.
    EXPECT_TRUE(ps->isEmitting());
    Frame();
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_EQ(ps->particles()[0].color, Color(0, 1, 0, 1));
}

TEST_F(ParticleFieldsTest, BadSettingsAreRefusedNamingTheField) {
    // `expected` is a fragment of the logged message. Only the first row spells out the file, the
    // object and the component; the others check the part that differs.
    struct Row {
        const char* name;
        const char* fields;
        const char* expected;
    };
    // Two keys at the same time (0 and 0) are refused just like a key that goes back (0.5, then
    // 0.2), and the index in the message is that of the later key of the pair.
    const Row rows[] = {
        {"unknown setting", R"({ "_main": { "startSpeeed": 1 } })",
         "Bad.json: Fx (ParticleSystem): field '_main.startSpeeed': unknown field of ParticleMainModule"},
        {"curve keys out of order",
         R"({ "_main": { "startSize": { "mode": "Curve", "curve": [[0, 1], [0, 2]] } } })",
         "field '_main.startSize.curve[1]': keys out of order"},
        {"curve key of one number",
         R"({ "_sizeOverLifetime": { "size": { "mode": "Curve", "curve": [[0]] } } })",
         "field '_sizeOverLifetime.size.curve[0]': expected [time, value]"},
        {"colour as a word", R"({ "_main": { "startColor": "red" } })",
         "field '_main.startColor': expected a colour or a group of fields (an object), got a string"},
        {"curve as a word", R"({ "_emission": { "rateOverTime": "fast" } })",
         "field '_emission.rateOverTime': expected a number or a group of fields (an object), got a string"},
        {"unknown mode", R"({ "_main": { "startLifetime": { "mode": "Sometimes" } } })", "'Sometimes'"},
        {"unknown shape", R"({ "_shape": { "shapeType": "Torus" } })", "'Torus'"},
        {"misspelt spin", R"({ "_rotationOverLifetime": { "angularVelocty": 90 } })",
         "field '_rotationOverLifetime.angularVelocty': unknown field of ParticleRotationOverLifetimeModule"},
        {"alpha key out of order", R"({ "_colorOverLifetime": { "color": { "mode": "Gradient",
              "gradient": { "alphaKeys": [[0.5, 1], [0.2, 0]] } } } })",
         "gradient.alphaKeys[1]': keys out of order"},
    };
    // The rows share one path. The log is cleared so that an error can only come from this row's
    // load, and everything is unloaded at the end so that the next row starts from its own text.
    for (const Row& row : rows) {
        WriteSystem("Fx/Bad", row.fields);
        log.Clear();
        EXPECT_FALSE(Resources::Load<SceneObject>("Fx/Bad")) << row.name;
        EXPECT_TRUE(log.HasError(row.expected)) << row.name << "\n" << log.Dump();
        Resources::UnloadAll();
    }
}

TEST(ParticleSandboxScene, LoadsWithItsSystemsAndTheirRenderers) {
    sgtest::LogCapture log;
    // The types are registered and the root is set before LoadScene, which needs both to find the
    // file and build its components.
    Engine engine(EngineOptions{1, kDefaultScreenWidth, kDefaultScreenHeight});
    sgtest::RegisterAllTypes();
    Resources::SetRoot(SG_DEFAULT_RESOURCES);
    ASSERT_TRUE(LoadScene("Scenes/ParticlesSandbox", engine.scene())) << log.Dump();
    std::vector<Ref<ParticleSystem>> systems = engine.scene().FindObjectsOfType<ParticleSystem>();
    // Tied to the content of the scene file: adding or removing a system there means changing this
    // number.
    ASSERT_EQ(systems.size(), 4u);
    for (auto& ps : systems) {
        EXPECT_TRUE(ps->GetComponent<ParticleSystemRenderer>()) << ps->sceneObject().name();
        EXPECT_TRUE(ps->GetComponent<ParticleSystemRenderer>()->sharedMaterial()) << ps->sceneObject().name();
    }
    // Sixty steps of 1/60 s make one second, by which time each system must have live particles.
    engine.RunFrames(60, 1.0f / 60.0f);
    for (auto& ps : systems)
        EXPECT_GT(ps->particleCount(), 0) << ps->sceneObject().name();
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();
    engine.scene().Clear();
    Resources::UnloadAll();
}

}  // namespace
