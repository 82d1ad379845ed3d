/*
 * Builds a small camera rig and drives a CameraTracker through the CameraView on its root,
 * checking that following moves the root while shaking moves only the child between root and
 * camera.
 */
#include "game/effects/CameraView.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/presentations/CameraTracker.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/SetFields.h"

using Corvix::Scripts::Presentations::CameraTracker;
using namespace platform;

namespace {

// The rig as a scene sets it up: the view on the root, the shake root below it, the main camera
// below that, both named through the view's fields.
class CameraViewTest : public sgtest::EngineTest {
protected:
    CameraViewTest() {
        SceneObject& root = scene().CreateObject("CameraRig");
        shake = &scene().CreateObject("ShakeRoot", &root);
        SceneObject& main = scene().CreateObject("Main Camera", shake);
        camera = &main.AddComponent<Camera>();
        view = &root.AddComponent<CameraView>();
        // The 30 degree pitch matters: it turns the root's forward axis to (0, -0.5, 0.866), which
        // times the shake strength 0.15 gives the per-axis limits checked below.
        root.transform().SetPositionAndRotation({0, 6, -10}, Quaternion::Euler(30, 0, 0));
        target = &scene().CreateObject("Target").transform();
        EXPECT_TRUE(sgtest::SetFields(*view, R"({"_main": {"ref": "main"}, "_shakeRoot": {"ref": "shake"}})",
                                      {{"main", &main}, {"shake", shake}}));
    }
    SceneObject* shake = nullptr;
    Camera* camera = nullptr;
    CameraView* view = nullptr;
    Transform* target = nullptr;
};

TEST_F(CameraViewTest, OffersItsMainCameraAndShakeRoot) {
    EXPECT_EQ(view->main().get(), camera);
    EXPECT_EQ(view->shakeRoot().get(), &shake->transform());
}

TEST_F(CameraViewTest, ATrackerOverTheViewMovesItsOwnTransformAndShakesItsShakeRoot) {
    CameraTracker tracker(*view, *target);
    tracker.Setup({0, 6, -10});
    tracker.SetSpeed(3);
    // Moved after Setup, so the expected root position is the target plus the offset: (0, 1, 0) +
    // (0, 6, -10) = (0, 7, -10), reached without any ManualUpdate.
    target->position({0, 1, 0});
    tracker.FocusImmediately();
    EXPECT_EQ(view->transform().position(), Vector3(0, 7, -10));
    tracker.SetFOV(50);
    EXPECT_EQ(camera->fieldOfView(), 50.0f);

    tracker.Shake(0.15f, 0.2f);
    bool shook = false;
    // Fourteen passes outlast the 0.2 s shake on either clock: 14 x 0.02 = 0.28 s of updates, 14 /
    // 60 = 0.23 s of frames.
    for (int i = 0; i < 14; ++i) {
        Frame(1.0f / 60.0f);
        tracker.ManualUpdate(0.02f);
        const Vector3 offset = shake->transform().localPosition();
        // Pitched 30 degrees: strength (0, -0.075, 0.1299) per axis; nothing sideways.
        EXPECT_EQ(offset.x, 0.0f) << i;
        EXPECT_LE(std::fabs(offset.y), 0.075f + 1e-5f) << i;
        EXPECT_LE(std::fabs(offset.z), 0.1299039f + 1e-5f) << i;
        // Without this the limits above would also hold for a shake that never moved anything.
        shook = shook || offset != Vector3::zero();
        EXPECT_EQ(view->transform().position(), Vector3(0, 7, -10)) << i;
    }
    EXPECT_TRUE(shook);
    EXPECT_EQ(shake->transform().localPosition(), Vector3::zero()) << "settled after 0.2 s";
}

}  // namespace
