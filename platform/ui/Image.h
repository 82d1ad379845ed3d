#pragma once
// A rectangle of colour, or of a whole texture tinted by the colour. Without a sprite it samples
// the canvas atlas, so plain panels batch with text.

#include "platform/core/Ref.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Graphic.h"

namespace platform {

class Image final : public Graphic {
public:
    Image() = default;

    Ref<Texture2D> sprite() const { return _sprite; }
    void sprite(Ref<Texture2D> texture);

    Texture* mainTexture() const override { return _sprite.get(); }
    void PopulateMesh(UiVertexBuffer& vertices, UiMeshContext& context) override;

    static void RegisterFields(TypeBuilder<Image>& t);

private:
    Ref<Texture2D> _sprite;
};

}  // namespace platform
