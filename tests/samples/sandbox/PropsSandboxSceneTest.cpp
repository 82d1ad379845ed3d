// The prop sandbox scene runs headless: both shooters throw from the first frame, the props fly
// along the shooters' forward directions, the camera rig holds its place while its shake root
// shakes and settles, and disposing the shooters clears every prop.

#include <gtest/gtest.h>

#include "game/effects/CameraView.h"
#include "game/effects/PropShooter.h"
#include "platform/assets/Resources.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/EngineTest.h"

using namespace platform;

namespace {

class PropsSandboxScene : public sgtest::EngineTest {};

TEST_F(PropsSandboxScene, ShootersThrowAndTheCameraRigHolds) {
    ASSERT_TRUE(LoadScene("Scenes/PropsSandbox", scene())) << log.Dump();
    const auto shooters = scene().FindObjectsOfType<PropShooter>();
    ASSERT_EQ(shooters.size(), 2u);
    const Ref<CameraView> rig = scene().FindObjectOfType<CameraView>();
    ASSERT_TRUE(rig);
    const Vector3 rigStart = rig->transform().position();

    Frames(60);
    for (const auto& shooter : shooters) {
        // 1 s at intervals of at most 0.2 s: at least five throws after the one in frame 1.
        const auto props = shooter->GetComponentsInChildren<Rigidbody>();
        EXPECT_GE(props.size(), 6u) << shooter->sceneObject().name();
        // The latest copy is still on its way out: it moves along the shooter's forward (upward
        // and inward), not back towards the shooter.
        const Vector3 v = props.back()->velocity();
        EXPECT_GT(Vector3::Dot(v, shooter->transform().forward()), 1.0f) << shooter->sceneObject().name();
    }
    EXPECT_LT(Vector3::Distance(rig->transform().position(), rigStart), 1e-4f)
        << "a still target keeps the rig";
    EXPECT_EQ(rig->shakeRoot()->localPosition(), Vector3::zero()) << "the 0.1 s start shake has settled";
    EXPECT_EQ(log.CountErrors(), 0) << log.Dump();

    for (const auto& shooter : shooters)
        shooter->Dispose();
    Frame();
    EXPECT_EQ(scene().FindObjectsOfType<Rigidbody>().size(), 0u);
    Frames(30);
    EXPECT_EQ(scene().FindObjectsOfType<Rigidbody>().size(), 0u) << "throwing stays off";
}

}  // namespace
