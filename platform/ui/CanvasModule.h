#pragma once
// The UI's part of the frame: after every camera has drawn, each enabled canvas (by sorting
// order) is fitted to the screen, rebuilt when anything under any canvas changed since it last
// built, and drawn in one pass of batched draw calls. Owns what canvases share: the UI font, the
// glyph atlas and the UI material.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/SceneModule.h"
#include "platform/ui/UiVertexBuffer.h"

namespace platform {

class Scene;
class SceneObject;
class Canvas;
class Font;
class Material;
class UiAtlas;

class CanvasModule final : public SceneModule {
public:
    explicit CanvasModule(Scene& scene);
    ~CanvasModule() override;

    void Render() override;

    // Something a canvas draws changed (a rect, a graphic, a group, an activation).
    static void MarkChanged();
    static unsigned revision();

    void Add(Canvas& canvas);
    void Remove(Canvas& canvas);
    const std::vector<Canvas*>& canvases() const { return _canvases; }

    // The UI font, loaded on first use from Font::DefaultPath(); null (one error line) when the
    // file is missing or unreadable.
    const Font* font();
    UiAtlas& atlas();

    // Fits and rebuilds `canvas` now if it needs it (Render does this before drawing).
    void Prepare(Canvas& canvas);

private:
    void Rebuild(Canvas& canvas);
    void Collect(SceneObject& object, float alpha, Canvas& canvas, bool isRoot);
    void Draw(Canvas& canvas);

    Scene& _scene;
    std::vector<Canvas*> _canvases;
    std::vector<Canvas*> _order;
    std::unique_ptr<Font> _font;
    bool _fontTried = false;
    std::unique_ptr<UiAtlas> _atlas;
    std::unique_ptr<Material> _material;
    UiVertexBuffer _scratch;
};

}  // namespace platform
