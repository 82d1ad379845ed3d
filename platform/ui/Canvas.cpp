/*
 * Sizes a root canvas to the screen and keeps the canvas listed in the scene's CanvasModule while
 * it is enabled. The layout setters only raise _fitDirty; the module calls FitToScreen before it
 * rebuilds or draws, and there the scale is computed and the rect written. The mesh and batches
 * live here but are filled by the module.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/ui/CanvasModule.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void Canvas::RegisterFields(TypeBuilder<Canvas>& t) {
    t.Field("_sortingOrder", &Canvas::_sortingOrder)
        .Property("_referenceResolution", &Canvas::referenceResolution, &Canvas::referenceResolution)
        .Property("_matchWidthOrHeight", &Canvas::matchWidthOrHeight, &Canvas::matchWidthOrHeight)
        .Property("_scaleFactor", &Canvas::scaleFactor, &Canvas::scaleFactor);
}

Canvas::Canvas() : _mesh(std::make_unique<Mesh>()) {
    _mesh->name("Canvas Mesh");
    _batches.reserve(8);
}

Canvas::~Canvas() = default;

void Canvas::referenceResolution(Vector2 size) {
    _referenceResolution = size;
    _fitDirty = true;
}
void Canvas::matchWidthOrHeight(float match) {
    _matchWidthOrHeight = match;
    _fitDirty = true;
}
// Lasts only without a reference resolution; with one, the next fit overwrites it.
void Canvas::scaleFactor(float factor) {
    _scaleFactor = factor;
    _fitDirty = true;
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    // Keeps zero and negative sizes out of the division and the logarithm.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    const float m = match < 0 ? 0 : (match > 1 ? 1 : match);
    // Blending the logarithms keeps a half-way match fair: 2x wider and 0.5x taller gives 1.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // With ratios 2 (width) and 1 (height) the logarithms are 1 and 0: match 0 gives 2, match 1
    // gives 1, and 0.5 gives about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

bool Canvas::isRootCanvas() const {
    for (const SceneObject* o = sceneObject().parentObject(); o; o = o->parentObject())
        for (auto& c : o->components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->enabled())
                return false;
    return true;
}

void Canvas::FitToScreen(int width, int height) {
    if (!_fitDirty && width == _fittedWidth && height == _fittedHeight)
        return;
    // Returns with _fitDirty untouched, so a nested canvas that was never fitted is sized once it
    // becomes a root.
    if (!isRootCanvas())
        return;
    auto* rt = dynamic_cast<RectTransform*>(&transform());
    // This exit also leaves the fit pending, so later calls come back here; _reportedTransform
    // limits the log to one line.
    if (!rt) {
        if (!_reportedTransform)
            Log::Error(Str("[UI] Canvas '", sceneObject().name(),
                           "' cannot lay out: its object has a plain transform (give it \"rectTransform\")"));
        _reportedTransform = true;
        return;
    }
    _fittedWidth = width;
    _fittedHeight = height;
    _fitDirty = false;
    if (_referenceResolution.x > 0 && _referenceResolution.y > 0)
        _scaleFactor = ScaleFor(Vector2(static_cast<float>(width), static_cast<float>(height)),
                                _referenceResolution, _matchWidthOrHeight);
    const float s = _scaleFactor > 0 ? _scaleFactor : 1;
    rt->localScale(Vector3(s, s, 1));
    // The size is divided by s because localScale multiplies it back: 1080x1920 pixels at s = 2
    // become 540x960 units, positioned at (540, 960).
    rt->SetLayout(Vector2(0, 0), Vector2(0, 0), Vector2(0.5f, 0.5f),
                  Vector2(static_cast<float>(width) / s, static_cast<float>(height) / s),
                  Vector2(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f));
}

void Canvas::OnEnable() {
    Scene* scene = sceneObject().scene();
    if (CanvasModule* m = scene ? scene->GetModule<CanvasModule>() : nullptr)
        m->Add(*this);
    // A canvas above stops drawing this subtree once this one is enabled, so it must rebuild too.
    CanvasModule::MarkChanged();
}

void Canvas::OnDisable() {
    Scene* scene = sceneObject().scene();
    if (CanvasModule* m = scene ? scene->GetModule<CanvasModule>() : nullptr)
        m->Remove(*this);
    CanvasModule::MarkChanged();
}

}  // namespace platform
