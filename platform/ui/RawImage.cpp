/*
 * Draws one quad with a texture that is either set directly or taken from a source camera. Both
 * enabling the element and setting the camera while it is active lead to ConnectCamera, which
 * gives the camera a render texture if it has none and then shows whatever target it has.
 */
#include "platform/ui/RawImage.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Application.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiVertexBuffer.h"

namespace platform {

void RawImage::RegisterFields(TypeBuilder<RawImage>& t) {
    t.Inherit<Graphic>()
        .Property("_uvRect", &RawImage::uvRect, &RawImage::uvRect)
        .Field("_sourceCamera", &RawImage::_sourceCamera);
}

RawImage::RawImage() = default;

RawImage::~RawImage() = default;

void RawImage::OnDestroy() {
    Graphic::OnDestroy();
    // Set only when ConnectCamera made the target; one the camera already had is left alone.
    if (_ownTarget)
        Destroy(_ownTarget.get());
}

void RawImage::texture(Ref<Texture> value) {
    _texture = std::move(value);
    SetMaterialDirty();
}

void RawImage::uvRect(Rect value) {
    _uvRect = value;
    SetVerticesDirty();
}

void RawImage::sourceCamera(Ref<Camera> camera) {
    _sourceCamera = std::move(camera);
    // On an inactive element the camera is just stored, and OnEnable connects it later.
    if (isActiveAndEnabled())
        ConnectCamera();
}

void RawImage::OnEnable() {
    Graphic::OnEnable();
    ConnectCamera();
}

void RawImage::ConnectCamera() {
    if (!_sourceCamera)
        return;
    // Enabling again finds the target in place and reuses it, so its size stays as first computed.
    if (!_sourceCamera->targetTexture()) {
        // Sized in screen pixels, so the canvas's scale must be known before its first frame.
        if (Canvas* c = canvas())
            c->FitToScreen(Screen::width(), Screen::height());
        RectTransform* rt = rectTransform();
        const Vector3 scale = transform().lossyScale();
        // A rectangle 200 wide at scale 1.5 gives 300 pixels; the minimum of 1 covers a collapsed
        // rectangle, and 256 a plain transform.
        const int w = rt ? std::max(1, static_cast<int>(std::lround(rt->rect().width * scale.x))) : 256;
        const int h = rt ? std::max(1, static_cast<int>(std::lround(rt->rect().height * scale.y))) : 256;
        _ownTarget = New<RenderTexture>(w, h, 24);
        _sourceCamera->targetTexture(_ownTarget);
    }
    texture(_sourceCamera->targetTexture());
}

void RawImage::PopulateMesh(UiVertexBuffer& vertices, UiMeshContext& context) {
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    vertices.AddQuad(rt->rect(), _texture ? _uvRect : context.atlas.whiteUv(), _color);
}

}  // namespace platform
