/*
 * Holds the view settings and turns them into matrices and point conversions. Points go from world
 * to view by the inverse transform, through the projection to clip space, then to viewport and
 * pixels; the way back computes the view point directly instead of inverting the projection. While
 * enabled, the camera is registered with the scene's render module, whose list main searches.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderModule.h"

namespace platform {
namespace {
// View space looks along +z (left-handed); GL clip space wants -z. Flip z between the two.
Matrix4x4 FlipZ() {
    // Setting one entry is enough only because a default Matrix4x4 is taken to be the identity.
    Matrix4x4 m;
    m.m[2][2] = -1;
    return m;
}
}  // namespace

// _near and _far are registered under longer names than their members. _registered is left out,
// being runtime state.
void Camera::RegisterFields(TypeBuilder<Camera>& t) {
    t.Field("_orthographic", &Camera::_orthographic)
        .Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_orthographicSize", &Camera::_orthographicSize)
        .Field("_nearClipPlane", &Camera::_near)
        .Field("_farClipPlane", &Camera::_far)
        .Field("_clearFlags", &Camera::_clearFlags)
        .Field("_backgroundColor", &Camera::_backgroundColor)
        .Field("_cullingMask", &Camera::_cullingMask)
        .Field("_depth", &Camera::_depth)
        .Field("_rect", &Camera::_rect)
        .Field("_targetTexture", &Camera::_targetTexture)
        .Field("_depthTextureMode", &Camera::_depthTextureMode)
        .Field("_useReplacement", &Camera::_useReplacement)
        .Field("_replacementColor", &Camera::_replacementColor);
}

Ref<Camera> Camera::main() {
    Engine* e = Engine::current();
    if (!e)
        return {};
    RenderModule* m = e->scene().GetModule<RenderModule>();
    if (!m)
        return {};
    for (Camera* c : m->cameras())
        if (c->isActiveAndEnabled() && c->CompareTag("MainCamera"))
            return Ref<Camera>(c);
    return {};
}

void Camera::OnEnable() {
    // Stops a second Add. Without a module the flag stays false, so a later OnEnable tries again.
    if (_registered)
        return;
    if (RenderModule* m = RenderModule::Of(*this)) {
        m->Add(*this);
        _registered = true;
    }
}

void Camera::OnDisable() {
    if (!_registered)
        return;
    if (RenderModule* m = RenderModule::Of(*this))
        m->Remove(*this);
    _registered = false;
}

int Camera::pixelWidth() const {
    int w = _targetTexture ? _targetTexture->width() : Screen::width();
    // Rounds to the nearest pixel, 101 * 0.5 giving 51, and stays at least 1 so that aspect and
    // the screen conversions do not divide by zero.
    return std::max(1, static_cast<int>(w * _rect.width + 0.5f));
}

int Camera::pixelHeight() const {
    int h = _targetTexture ? _targetTexture->height() : Screen::height();
    return std::max(1, static_cast<int>(h * _rect.height + 0.5f));
}

float Camera::aspect() const {
    return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Scale is fixed at one so that the object's own scale does not distort the view.
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    Matrix4x4 p;
    if (_orthographic) {
        float h = _orthographicSize, w = h * aspect();
        p = Matrix4x4::Ortho(-w, w, -h, h, _near, _far);
    } else {
        p = Matrix4x4::Perspective(_fieldOfView, aspect(), _near, _far);
    }
    return p * FlipZ();
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint(world);
    Vector4 clip = projectionMatrix() * Vector4(view, 1);
    // Keeps the division defined for a perspective point at the camera's own depth, where w is 0.
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    // z is the view depth before the flip, positive in front, as ViewportToWorldPoint expects it
    // back.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Un-project the point at view depth z.
    float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1, z = viewport.z;
    Vector3 view;
    if (_orthographic) {
        view = {x * _orthographicSize * aspect(), y * _orthographicSize, z};
    } else {
        // Half the view's height at depth z: 60 degrees and z = 10 give tan(30) * 10, about 5.77.
        float halfH = std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f) * z;
        view = {x * halfH * aspect(), y * halfH, z};
    }
    return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

void Camera::ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const {
    // Two points one unit of depth apart give the direction in both projections; orthographic rays
    // come out parallel, each from its own point on the near plane.
    Vector3 nearP = ScreenToWorldPoint({screen.x, screen.y, _near});
    Vector3 farP = ScreenToWorldPoint({screen.x, screen.y, _near + 1});
    origin = nearP;
    direction = (farP - nearP).normalized();
}

}  // namespace platform
