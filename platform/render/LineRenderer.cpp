/*
 * Turns a list of points into a camera-facing strip of quads that is rebuilt for the camera passed
 * to each draw. The setters only store points and style; PrepareDraw reads them, writes two
 * vertices per point into the mesh owned by _strip and hands that mesh out. Points may be in world
 * or object space, and both bounds and PrepareDraw bring them to world space the same way.
 */
#include "platform/render/LineRenderer.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

namespace platform {

LineRenderer::LineRenderer() : _strip(std::make_unique<Mesh>()) {
    _strip->name("LineStrip");
}
LineRenderer::~LineRenderer() = default;

void LineRenderer::RegisterFields(TypeBuilder<LineRenderer>& t) {
    t.Inherit<Renderer>()
        .Field("_positions", &LineRenderer::_positions)
        .Field("_startWidth", &LineRenderer::_startWidth)
        .Field("_endWidth", &LineRenderer::_endWidth)
        .Field("_widthMultiplier", &LineRenderer::_widthMultiplier)
        .Field("_startColor", &LineRenderer::_startColor)
        .Field("_endColor", &LineRenderer::_endColor)
        .Field("_loop", &LineRenderer::_loop)
        .Field("_useWorldSpace", &LineRenderer::_useWorldSpace);
}

// A negative count is treated as zero. Points below the new count keep their values, and
// SetPosition never grows the list, so the count has to be set first.
void LineRenderer::positionCount(int count) {
    if (count < 0)
        count = 0;
    _positions.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error(Str("[Render] LineRenderer '", name(), "'.SetPosition: index ", index, " outside 0..",
                       positionCount() - 1));
        return;
    }
    _positions[static_cast<std::size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount())
        return {};
    return _positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    _positions = positions;
}

Bounds LineRenderer::bounds() const {
    if (_positions.empty())
        return Renderer::bounds();
    Matrix4x4 m = _useWorldSpace ? Matrix4x4::identity() : transform().localToWorldMatrix();
    // Starts from the first point with zero size, so the origin is not pulled into the box of a
    // line that lies far from it.
    Bounds b(m.MultiplyPoint(_positions[0]), Vector3());
    for (auto& p : _positions)
        b.Encapsulate(m.MultiplyPoint(p));
    return b;
}

// Returns null for fewer than two points, leaving objectToWorld as it was. The mesh stays owned by
// _strip and the next call overwrites it.
Mesh* LineRenderer::PrepareDraw(const Camera& camera, Matrix4x4& objectToWorld) {
    const std::size_t n = _positions.size();
    if (n < 2)
        return nullptr;
    // The vertices below are already in world space, so the object's matrix must not be applied
    // again.
    objectToWorld = Matrix4x4::identity();
    Matrix4x4 toWorld = _useWorldSpace ? Matrix4x4::identity() : transform().localToWorldMatrix();
    const std::size_t count = _loop ? n + 1 : n;  // a loop repeats the first point at the end
    auto point = [&](std::size_t i) { return toWorld.MultiplyPoint(_positions[i % n]); };

    std::vector<Vector3>& verts = _strip->EditVertices();
    std::vector<Color>& colors = _strip->EditColors();
    std::vector<std::uint32_t>& tris = _strip->EditTriangles();
    verts.resize(count * 2);
    colors.resize(count * 2);
    // Six indices for each segment: 3 open points give 6 vertices and 12 indices, and looped they
    // give 8 and 18.
    tris.resize((count - 1) * 6);
    const Vector3 camPos = camera.transform().position();
    const Vector3 camFwd = camera.transform().forward();
    for (std::size_t i = 0; i < count; ++i) {
        Vector3 p = point(i);
        Vector3 prev = i > 0 ? point(i - 1) : (_loop ? point(n - 1) : p);
        // In a loop the first and the repeated last point both use points n - 1 and 1 as
        // neighbours, so the two ends of the strip meet at the same angle.
        Vector3 next = i + 1 < count ? point(i + 1) : (_loop ? point(1) : p);
        Vector3 tangent = (next - prev).normalized();
        // View rays are parallel in an orthographic camera, so one direction serves all points.
        Vector3 toCamera = camera.orthographic() ? -camFwd : (camPos - p).normalized();
        Vector3 side = Vector3::Cross(tangent, toCamera).normalized();
        float t = static_cast<float>(i) / static_cast<float>(count - 1);
        float width = Mathf::LerpUnclamped(_startWidth, _endWidth, t) * _widthMultiplier;
        Color c = Color::Lerp(_startColor, _endColor, t);
        verts[2 * i] = p + side * (width * 0.5f);
        verts[2 * i + 1] = p - side * (width * 0.5f);
        colors[2 * i] = colors[2 * i + 1] = c;
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        auto a = static_cast<std::uint32_t>(2 * i);
        std::uint32_t* o = &tris[i * 6];
        o[0] = a, o[1] = a + 1, o[2] = a + 3, o[3] = a, o[4] = a + 3, o[5] = a + 2;
    }
    return _strip.get();
}

}  // namespace platform
