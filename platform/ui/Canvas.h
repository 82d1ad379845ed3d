#pragma once
// A screen-space canvas: the root of a UI tree, drawn over everything the cameras drew. Its rect
// transform is sized to the screen in canvas units: with a reference resolution the canvas scales
// like a phone layout, by the screen's width (match 0), its height (match 1) or between them
// (the geometric blend of the two ratios); without one, a unit is a pixel times scaleFactor.
// Canvases draw in sortingOrder, each in as few draw calls as its textures allow.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"

namespace platform {

class Mesh;
template <class T>
class TypeBuilder;

class Canvas final : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder() const { return _sortingOrder; }
    void sortingOrder(int order) { _sortingOrder = order; }
    // (0, 0): no reference, the canvas uses scaleFactor as it is.
    Vector2 referenceResolution() const { return _referenceResolution; }
    void referenceResolution(Vector2 size);
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void matchWidthOrHeight(float match);
    // Screen pixels per canvas unit: computed from the reference resolution when there is one.
    float scaleFactor() const { return _scaleFactor; }
    void scaleFactor(float factor);

    // Screen pixels per canvas unit for a `screen` of pixels laid out for `reference`.
    static float ScaleFor(Vector2 screen, Vector2 reference, float matchWidthOrHeight);

    // Sizes the canvas's rect transform for a screen of `width` x `height` pixels; a no-op when
    // nothing changed since the last call, and for a nested canvas, which keeps the layout its
    // parent gives it (it only draws on its own, after its parent).
    void FitToScreen(int width, int height);
    // No enabled canvas above this one.
    bool isRootCanvas() const;

    // Draw calls of the last frame this canvas drew (0 without a GL context).
    int drawCalls() const { return _drawCalls; }
    // Batches of the last rebuild: runs of quads sharing one texture.
    int batchCount() const { return static_cast<int>(_batches.size()); }
    // Times the batches were rebuilt, for tests of "only when something changed".
    int rebuildCount() const { return _rebuilds; }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(TypeBuilder<Canvas>& t);

private:
    friend class CanvasModule;
    struct Batch {
        // Empty for the atlas; a texture destroyed since the rebuild reads empty too, which
        // `textured` tells apart.
        Ref<Texture> texture;
        bool textured;
        int firstIndex;
        int indexCount;
    };

    int _sortingOrder = 0;
    Vector2 _referenceResolution;
    float _matchWidthOrHeight = 0;
    float _scaleFactor = 1;

    int _fittedWidth = -1;
    int _fittedHeight = -1;
    bool _fitDirty = true;
    std::unique_ptr<Mesh> _mesh;
    std::vector<Batch> _batches;
    unsigned _builtRevision = 0;
    std::uint64_t _builtOrder = 0;
    bool _built = false;
    int _drawCalls = 0;
    int _rebuilds = 0;
    bool _reportedTransform = false;
};

}  // namespace platform
