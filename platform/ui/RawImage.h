#pragma once
// A rectangle showing any texture, a camera's render texture included, through a uv rectangle.
// Given a source camera instead, it shows what that camera draws: a camera without a target
// texture gets one the size of this image's rectangle in screen pixels when the image starts.

#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Camera;
class RenderTexture;

class RawImage final : public Graphic {
public:
    RawImage();
    ~RawImage() override;

    Ref<Texture> texture() const { return _texture; }
    void texture(Ref<Texture> value);
    // The part of the texture shown, in uv (0..1 from the bottom-left).
    Rect uvRect() const { return _uvRect; }
    void uvRect(Rect value);
    Ref<Camera> sourceCamera() const { return _sourceCamera; }
    void sourceCamera(Ref<Camera> camera);

    Texture* mainTexture() const override { return _texture.get(); }
    void PopulateMesh(UiVertexBuffer& vertices, UiMeshContext& context) override;
    void OnEnable() override;
    void OnDestroy() override;

    static void RegisterFields(TypeBuilder<RawImage>& t);

private:
    void ConnectCamera();
    Ref<Texture> _texture;
    Rect _uvRect{0, 0, 1, 1};
    Ref<Camera> _sourceCamera;
    Ref<RenderTexture> _ownTarget;
};

}  // namespace platform
