#pragma once
// A UI text element: a UTF-8 string in the UI font, laid out in the element's rectangle
// (alignment, wrapping, size in canvas units, line spacing) and tinted by the colour. Glyphs are
// rasterized at the size they take on screen. A character the font lacks draws as a hollow box.
// The layout is redone only when the text, a setting, the rectangle or the screen scale changes.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace platform {

class Text final : public Graphic {
public:
    Text() = default;

    const std::string& text() const { return _text; }
    void text(std::string value);
    int fontSize() const { return _fontSize; }
    void fontSize(int size);
    TextAnchor alignment() const { return _alignment; }
    void alignment(TextAnchor anchor);
    HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
    void horizontalOverflow(HorizontalWrapMode mode);
    float lineSpacing() const { return _lineSpacing; }
    void lineSpacing(float spacing);

    // The size the text takes without wrapping (width) and wrapped in its rectangle (height), in
    // canvas units; 0 when the UI font is not available.
    float preferredWidth() const;
    float preferredHeight() const;
    // The result of the last layout, for tests and tools.
    const TextLayout& layout() const { return _layout; }

    Texture* mainTexture() const override { return nullptr; }
    void PopulateMesh(UiVertexBuffer& vertices, UiMeshContext& context) override;

    static void RegisterFields(TypeBuilder<Text>& t);

private:
    void Changed();
    TextSettings Settings() const;
    const Font* UiFont() const;

    std::string _text;
    int _fontSize = 14;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    float _lineSpacing = 1;

    TextLayout _layout;
    bool _layoutDirty = true;
    Rect _layoutRect;
    float _layoutPixelsPerUnit = 0;
};

}  // namespace platform
