/*
 * Draws one quad over the element's rectangle, textured by the sprite if there is one.
 */
#include "platform/ui/Image.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiVertexBuffer.h"

namespace platform {

void Image::RegisterFields(TypeBuilder<Image>& t) {
    t.Inherit<Graphic>().Property("_sprite", &Image::sprite, &Image::sprite);
}

void Image::sprite(Ref<Texture2D> texture) {
    _sprite = std::move(texture);
    SetMaterialDirty();
}

void Image::PopulateMesh(UiVertexBuffer& vertices, UiMeshContext& context) {
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    // This choice must match mainTexture: without a sprite that is null, the atlas is sampled, and
    // the uv has to lie on its white block.
    vertices.AddQuad(rt->rect(), _sprite ? Rect(0, 0, 1, 1) : context.atlas.whiteUv(), _color);
}

}  // namespace platform
