#include "game/world/ShadowCamera.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"

using namespace platform;

void ShadowCamera::RegisterFields(TypeBuilder<ShadowCamera>& t) {
    t.Field("_camera", &ShadowCamera::_camera);
}

void ShadowCamera::Initialize() {
    // A silhouette is one flat colour, the same whichever surface is in front: it needs no depth
    // buffer, which would be cleared and tested every frame for nothing.
    const bool flat = _camera && _camera->usesReplacement();
    shadowTexture(New<RenderTexture>(_size, _size, flat ? 0 : 24));
    _shadowTexture->name("ShadowTexture");
    if (_camera) {
        _camera->targetTexture(_shadowTexture);
    } else {
        Log::Error("[ShadowCamera] Initialize: no camera is set; the shadow texture stays empty");
    }
}

Ref<Texture2D> ShadowCamera::Copy() {
    Ref<RenderTexture> previous = RenderTexture::active();
    RenderTexture::active(_shadowTexture);
    Ref<Texture2D> copy = New<Texture2D>(_size, _size);
    copy->name("HitSilhouette");
    copy->ReadPixels(Rect(0, 0, static_cast<float>(_size), static_cast<float>(_size)), 0, 0);
    copy->Apply();
    RenderTexture::active(previous);
    return copy;
}

void ShadowCamera::Dispose() {
    if (_shadowTexture)
        Destroy(_shadowTexture.get());
}
