/*
 * Slides a camera so that its view ray hits a wanted point, keeping its height. The immediate,
 * eased and tracking moves all take their shift from CalcOffsetVectorFromCamera, which must only
 * be called once HasCamera has passed. The two routines also hold an OperationScope, which keeps
 * `operating` set while they run, and tracking counts time with the delta last stored by
 * ManualUpdate.
 */
#include "kit/presentations/CameraOperator.h"

#include <memory>

#include "kit/math/MPlane.h"
#include "kit/utils/MathUtil.h"
#include "platform/core/Log.h"
#include "platform/tween/Tweens.h"

namespace Corvix::Scripts::Presentations {

using platform::Vector3;

namespace {

// Runs when a routine's frame goes away, at its end or when it is stopped: a stopped move must
// not keep driving the camera, nor leave `operating` set.
struct OperationScope {
    bool& operating;
    // Stays empty for tracking, which writes the position itself and has nothing to kill.
    std::shared_ptr<platform::Tween> tween;
    explicit OperationScope(bool& flag) : operating(flag) { operating = true; }
    OperationScope(const OperationScope&) = delete;
    OperationScope& operator=(const OperationScope&) = delete;
    ~OperationScope() {
        if (tween)
            tween->Kill();
        operating = false;
    }
};

}  // namespace

CameraOperator::CameraOperator(const platform::Component& camera) : _camera(&camera.transform()) {}

void CameraOperator::ManualUpdate(float deltaTime) {
    _deltaTime = deltaTime;
}

bool CameraOperator::HasCamera(const char* operation) const {
    if (_camera)
        return true;
    platform::Log::Error(platform::Str("[CameraOperator] ", operation, " failed: the camera was destroyed"));
    return false;
}

Vector3 CameraOperator::GetPosition() const {
    if (!HasCamera("GetPosition"))
        return Vector3::zero();
    // The zero returned above for a destroyed camera looks the same as a real camera at the
    // origin.
    return _camera.get()->position();
}

Vector3 CameraOperator::CalcOffsetVectorFromCamera(Vector3 target) const {
    const platform::Transform& camera = *_camera.get();
    // Only the height matters, as the plane is level and endless; x and z may be 0.
    const Math::MPlane plane(Vector3(0, target.y, 0), Vector3(0, 1, 0));
    const Vector3 hit = Utils::MathUtil::CalcIntersectOnPlane(camera.position(), camera.forward(), plane);
    // Camera (0, 10, 0) looking 45 degrees down along +z hits height 0 at (0, 0, 10); for target
    // (3, 0, 4) the shift is (3, 0, -6).
    return target - hit;
}

void CameraOperator::FocusCameraImmediately(Vector3 targetPosition) {
    if (!HasCamera("FocusCameraImmediately"))
        return;
    platform::Transform& camera = *_camera.get();
    camera.position(camera.position() + CalcOffsetVectorFromCamera(targetPosition));
}

platform::Routine CameraOperator::CoTrackDownCamera(std::function<Vector3()> getPositionDelegate,
                                                    float duration) {
    OperationScope scope(_operating);
    if (!getPositionDelegate) {
        platform::Log::Error("[CameraOperator] CoTrackDownCamera failed: no position callback");
        co_return;
    }
    float remaining = duration;
    while (remaining >= 0) {
        if (!HasCamera("CoTrackDownCamera"))
            co_return;
        // Counted down before the move, so the pass that drops below zero still moves the camera,
        // at the full 15 %.
        remaining -= _deltaTime;
        const Vector3 target = getPositionDelegate();
        const Vector3 d = CalcOffsetVectorFromCamera(target);
        const Vector3 c = GetPosition();
        // A zero duration has no span to tighten over: it is treated as already over.
        const float r = duration > 0 ? platform::Mathf::Clamp01(remaining / duration) : 0.0f;
        // w is the share of the error that is kept: 0.925 at half time, so that pass closes 7.5 %.
        const float w = 0.85f + (1.0f - 0.85f) * r;
        _camera.get()->position((c + d) + (c - (c + d)) * w);
        co_yield nullptr;
    }
}

platform::Routine CameraOperator::CoFocusCamera(Vector3 targetPosition, float duration, platform::Ease ease) {
    OperationScope scope(_operating);
    if (!HasCamera("CoFocusCamera"))
        co_return;
    const Vector3 from = GetPosition();
    // Both ends are fixed here; a target that moves later is not followed.
    const Vector3 to = from + CalcOffsetVectorFromCamera(targetPosition);
    const platform::Ref<platform::Transform> camera = _camera;
    // Holds its own Ref and looks the transform up on each call, so a camera destroyed in mid-move
    // is skipped.
    scope.tween = platform::Tweens::Value(0, 1, duration, [camera, from, to](float v) {
        if (platform::Transform* t = camera.get())
            t->position(from + (to - from) * platform::Mathf::Clamp01(v));
    });
    scope.tween->SetEase(ease);
    co_yield scope.tween;
}

}  // namespace Corvix::Scripts::Presentations
