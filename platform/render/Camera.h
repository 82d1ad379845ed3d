#pragma once
// A camera: perspective or orthographic projection of what its culling mask lets through, into
// the screen or a render texture. Looks along its transform's +z. Cameras with a target texture
// draw before screen cameras; within each group lower depth draws first.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/render/RenderTexture.h"

namespace platform {

template <class T>
class TypeBuilder;

enum class CameraClearFlags { SolidColor, Depth, Nothing };
enum class DepthTextureMode { None, Depth };

class Camera final : public Component {
public:
    // The first enabled camera tagged "MainCamera" in the running scene.
    static Ref<Camera> main();

    bool orthographic() const { return _orthographic; }
    void orthographic(bool v) { _orthographic = v; }
    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return _fieldOfView; }
    void fieldOfView(float v) { _fieldOfView = v; }
    // Half the view height in world units (orthographic).
    float orthographicSize() const { return _orthographicSize; }
    void orthographicSize(float v) { _orthographicSize = v; }
    float nearClipPlane() const { return _near; }
    void nearClipPlane(float v) { _near = v; }
    float farClipPlane() const { return _far; }
    void farClipPlane(float v) { _far = v; }

    CameraClearFlags clearFlags() const { return _clearFlags; }
    void clearFlags(CameraClearFlags f) { _clearFlags = f; }
    Color backgroundColor() const { return _backgroundColor; }
    void backgroundColor(Color c) { _backgroundColor = c; }
    // Bit i set: objects on layer i are drawn.
    int cullingMask() const { return _cullingMask; }
    void cullingMask(int mask) { _cullingMask = mask; }
    float depth() const { return _depth; }
    void depth(float d) { _depth = d; }
    // Normalised viewport (0..1) inside the target.
    Rect rect() const { return _rect; }
    void rect(Rect r) { _rect = r; }
    Ref<RenderTexture> targetTexture() const { return _targetTexture; }
    void targetTexture(Ref<RenderTexture> t) { _targetTexture = std::move(t); }
    DepthTextureMode depthTextureMode() const { return _depthTextureMode; }
    void depthTextureMode(DepthTextureMode m) { _depthTextureMode = m; }

    // Replacement: every renderer the camera sees is drawn in this one flat colour.
    void SetReplacementColor(Color color) {
        _replacementColor = color;
        _useReplacement = true;
    }
    void ResetReplacement() { _useReplacement = false; }
    bool usesReplacement() const { return _useReplacement; }
    Color replacementColor() const { return _replacementColor; }

    // Size in pixels of what the camera draws into (viewport applied).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // Screen points are pixels from the bottom-left of the target, z the distance along forward.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // The ray from the camera through a screen point.
    void ScreenPointToRay(Vector2 screen, Vector3& origin, Vector3& direction) const;

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(TypeBuilder<Camera>& t);

private:
    bool _orthographic = false;
    float _fieldOfView = 60;
    float _orthographicSize = 5;
    float _near = 0.3f;
    float _far = 1000;
    CameraClearFlags _clearFlags = CameraClearFlags::SolidColor;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 0};
    int _cullingMask = -1;
    float _depth = 0;
    Rect _rect{0, 0, 1, 1};
    Ref<RenderTexture> _targetTexture;
    DepthTextureMode _depthTextureMode = DepthTextureMode::None;
    bool _useReplacement = false;
    Color _replacementColor = Color::black();
    bool _registered = false;
};

}  // namespace platform
