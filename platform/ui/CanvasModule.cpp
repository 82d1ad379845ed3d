#include "platform/ui/CanvasModule.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAtlas.h"

// One process-wide revision instead of each graphic finding its canvas on every change: a change
// costs one increment, and a canvas that sees a new revision rebuilds all of its quads. Finer
// tracking would pay off only for canvases far larger than a phone game's.

namespace platform {
namespace {

const bool kRegistered = ModuleCatalog::Register<CanvasModule>("Canvas", ModuleOrder::Canvas);
unsigned gRevision = 1;

}  // namespace

CanvasModule::CanvasModule(Scene& scene) : _scene(scene) {
    (void)kRegistered;
    _canvases.reserve(8);
    _order.reserve(8);
}

CanvasModule::~CanvasModule() = default;

void CanvasModule::MarkChanged() {
    ++gRevision;
}

unsigned CanvasModule::revision() {
    return gRevision;
}

void CanvasModule::Add(Canvas& canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end())
        _canvases.push_back(&canvas);
}

void CanvasModule::Remove(Canvas& canvas) {
    _canvases.erase(std::remove(_canvases.begin(), _canvases.end(), &canvas), _canvases.end());
}

const Font* CanvasModule::font() {
    if (!_fontTried) {
        _fontTried = true;
        std::string error;
        _font = Font::Load(Font::DefaultPath(), error);
        if (!_font)
            Log::Error("[UI] UI font not loaded: " + error +
                       " (install fonts-dejavu-core or set SG_UI_FONT to a .ttf file); text draws nothing");
    }
    return _font.get();
}

UiAtlas& CanvasModule::atlas() {
    if (!_atlas)
        _atlas = std::make_unique<UiAtlas>();
    return *_atlas;
}

void CanvasModule::Render() {
    _order.clear();
    for (Canvas* c : _canvases)
        if (c->isActiveAndEnabled())
            _order.push_back(c);
    // Insertion sort: stable and, unlike std::stable_sort, free of a temporary buffer each frame.
    for (std::size_t i = 1; i < _order.size(); ++i)
        for (std::size_t j = i; j > 0 && _order[j]->sortingOrder() < _order[j - 1]->sortingOrder(); --j)
            std::swap(_order[j], _order[j - 1]);
    for (Canvas* c : _order) {
        Prepare(*c);
        Draw(*c);
    }
}

namespace {

// The order of the canvas's objects: the one change that reaches no hook of a transform or a
// graphic (SetSiblingIndex moves nothing in the world). A walk over pointers, no layout.
std::uint64_t OrderSignature(const SceneObject& root) {
    std::uint64_t h = 1469598103934665603ull;
    root.Visit(false, [&h](const SceneObject& o) {
        h = (h ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&o))) * 1099511628211ull;
        return true;
    });
    return h;
}

}  // namespace

void CanvasModule::Prepare(Canvas& canvas) {
    canvas.FitToScreen(Screen::width(), Screen::height());
    const std::uint64_t order = OrderSignature(canvas.sceneObject());
    if (canvas._built && canvas._builtRevision == gRevision && canvas._builtOrder == order)
        return;
    canvas._builtOrder = order;
    Rebuild(canvas);
}

void CanvasModule::Rebuild(Canvas& canvas) {
    ++canvas._rebuilds;
    canvas._batches.clear();
    Mesh& mesh = *canvas._mesh;
    mesh.EditVertices().clear();
    mesh.EditUv().clear();
    mesh.EditColors().clear();
    mesh.EditTriangles().clear();
    Collect(canvas.sceneObject(), 1, canvas, true);
    canvas._built = true;
    // Laying out may itself have marked changes (first layouts, new glyphs): they are in.
    canvas._builtRevision = gRevision;
}

void CanvasModule::Collect(SceneObject& object, float alpha, Canvas& canvas, bool isRoot) {
    if (!object.activeInHierarchy())
        return;
    for (auto& c : object.components()) {
        if (!isRoot && c.get() != &canvas && dynamic_cast<Canvas*>(c.get()) && c->enabled())
            return;  // a nested canvas draws itself
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->enabled()) {
            const float a = std::clamp(g->alpha(), 0.0f, 1.0f);
            alpha = g->ignoreParentGroups() ? a : alpha * a;
        }
    }
    if (auto* rt = dynamic_cast<RectTransform*>(&object.transform()))
        rt->ForceLayout();
    for (auto& c : object.components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled())
            continue;
        _scratch.Clear();
        // Only text asks for the font, so a canvas of images never reports a missing one.
        UiMeshContext context{atlas(), dynamic_cast<Text*>(g) ? font() : nullptr,
                              object.transform().lossyScale().x};
        g->PopulateMesh(_scratch, context);
        if (_scratch.vertices().empty())
            continue;
        Mesh& mesh = *canvas._mesh;
        std::vector<Vector3>& positions = mesh.EditVertices();
        std::vector<Vector2>& uvs = mesh.EditUv();
        std::vector<Color>& colors = mesh.EditColors();
        std::vector<std::uint32_t>& triangles = mesh.EditTriangles();
        Texture* texture = g->mainTexture();
        if (canvas._batches.empty() || canvas._batches.back().texture.get() != texture)
            canvas._batches.push_back(
                {Ref<Texture>(texture), texture != nullptr, static_cast<int>(triangles.size()), 0});
        const Matrix4x4& toWorld = object.transform().localToWorldMatrix();
        for (std::size_t q = 0; q < _scratch.vertices().size(); q += 4) {
            const auto base = static_cast<std::uint32_t>(positions.size());
            for (std::size_t k = 0; k < 4; ++k) {
                const UiVertex& v = _scratch.vertices()[q + k];
                Vector3 p = toWorld.MultiplyPoint3x4(Vector3(v.position.x, v.position.y, 0));
                positions.push_back(Vector3(p.x, p.y, 0));
                uvs.push_back(v.uv);
                colors.push_back(Color(v.color.r, v.color.g, v.color.b, v.color.a * alpha));
            }
            // Clockwise seen from the viewer (bottom-left, top-left, top-right, bottom-right).
            const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            triangles.insert(triangles.end(), quad, quad + 6);
        }
        canvas._batches.back().indexCount =
            static_cast<int>(triangles.size()) - canvas._batches.back().firstIndex;
    }
    for (auto& child : object.children())
        Collect(*child, alpha, canvas, false);
}

void CanvasModule::Draw(Canvas& canvas) {
    canvas._drawCalls = 0;
    if (canvas._batches.empty() || !RenderDevice::hasContext())
        return;
    RenderModule* render = _scene.GetModule<RenderModule>();
    if (!render)
        return;
    if (!_material) {
        _material = std::make_unique<Material>(Shader::Find("Engine/UI"));
        _material->name("UI Material");
    }
    atlas().ApplyIfChanged();
    // Screen pixels from the bottom-left, the space the canvas root is laid out in.
    const Matrix4x4 viewProjection = Matrix4x4::Ortho(0, static_cast<float>(Screen::width()), 0,
                                                      static_cast<float>(Screen::height()), -1, 1);
    for (const Canvas::Batch& b : canvas._batches) {
        if (b.textured && !b.texture) {
            canvas._built = false;  // its texture was destroyed: rebuild next frame without it
            continue;
        }
        Texture* texture = b.textured ? b.texture.get() : &atlas().texture();
        _material->mainTexture(Ref<Texture>(texture));
        if (render->DrawOverlay(*canvas._mesh, b.firstIndex, b.indexCount, *_material, viewProjection))
            ++canvas._drawCalls;
    }
}

}  // namespace platform
