#include "platform/render/StaticBatch.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
namespace {

struct Group {
    Ref<Material> material;
    int layer = 0;
    std::vector<MeshRenderer*> renderers;
};

// The inverse transpose of the matrix's upper 3 x 3, applied to a normal.
Vector3 TransformNormal(const Matrix4x4& inverse, Vector3 n) {
    const float in[3] = {n.x, n.y, n.z};
    float out[3] = {0, 0, 0};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r] += inverse.m[r][c] * in[c];
    return Vector3(out[0], out[1], out[2]).normalized();
}

// Appends `source` seen through `toBatch` to the arrays of the merged mesh.
void Append(const Mesh& source, const Matrix4x4& toBatch, bool withColors, std::vector<Vector3>& vertices,
            std::vector<Vector3>& normals, std::vector<Vector2>& uv, std::vector<Color>& colors,
            std::vector<std::uint32_t>& triangles) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const Matrix4x4 inverse = toBatch.inverse();
    const std::size_t n = source.vertices().size();
    for (std::size_t i = 0; i < n; ++i) {
        vertices.push_back(toBatch.MultiplyPoint(source.vertices()[i]));
        normals.push_back(i < source.normals().size() ? TransformNormal(inverse, source.normals()[i])
                                                      : Vector3(0, 0, -1));
        uv.push_back(i < source.uv().size() ? source.uv()[i] : Vector2());
        if (withColors)
            colors.push_back(i < source.colors().size() ? source.colors()[i] : Color::white());
    }
    for (std::uint32_t index : source.triangles())
        triangles.push_back(base + index);
}

}  // namespace

StaticBatch::~StaticBatch() {
    for (Ref<Mesh>& mesh : _meshes)
        if (mesh)
            Destroy(mesh.get());
}

void StaticBatch::RegisterFields(TypeBuilder<StaticBatch>& t) {
    (void)t;
}

void StaticBatch::Awake() {
    Combine();
}

int StaticBatch::Combine() {
    std::vector<Group> groups;
    for (const Ref<MeshRenderer>& ref : GetComponentsInChildren<MeshRenderer>()) {
        MeshRenderer* r = ref.get();
        if (&r->sceneObject() == &sceneObject() || !r->enabled() || !r->sharedMaterial())
            continue;
        Ref<MeshFilter> filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->sharedMesh() || filter->sharedMesh()->vertexCount() == 0)
            continue;
        const int layer = r->sceneObject().layer();
        Group* group = nullptr;
        for (Group& g : groups)
            if (g.material == r->sharedMaterial() && g.layer == layer)
                group = &g;
        if (!group) {
            groups.push_back({r->sharedMaterial(), layer, {}});
            group = &groups.back();
        }
        group->renderers.push_back(r);
    }
    const Matrix4x4 toLocal = transform().worldToLocalMatrix();
    int merged = 0;
    for (const Group& g : groups) {
        if (g.renderers.size() < 2)
            continue;
        bool withColors = false;
        for (MeshRenderer* r : g.renderers)
            withColors = withColors || !r->GetComponent<MeshFilter>()->sharedMesh()->colors().empty();
        std::vector<Vector3> vertices, normals;
        std::vector<Vector2> uv;
        std::vector<Color> colors;
        std::vector<std::uint32_t> triangles;
        for (MeshRenderer* r : g.renderers) {
            const Mesh& source = *r->GetComponent<MeshFilter>()->sharedMesh();
            Append(source, toLocal * r->transform().localToWorldMatrix(), withColors, vertices, normals, uv,
                   colors, triangles);
        }
        Ref<Mesh> mesh = New<Mesh>();
        mesh->name(Str(sceneObject().name(), " (Static Batch ", _meshes.size(), ")"));
        mesh->vertices(std::move(vertices));
        mesh->normals(std::move(normals));
        mesh->uv(std::move(uv));
        mesh->colors(std::move(colors));
        mesh->triangles(std::move(triangles));
        _meshes.push_back(mesh);

        Ref<SceneObject> holder = SceneObject::Create(mesh->name(), sceneObject().scene());
        holder->transform().SetParent(&transform(), false);
        holder->layer(g.layer);
        holder->AddComponent<MeshFilter>().sharedMesh(mesh);
        holder->AddComponent<MeshRenderer>().sharedMaterial(g.material);
        for (MeshRenderer* r : g.renderers)
            r->enabled(false);
        merged += static_cast<int>(g.renderers.size());
    }
    _merged += merged;
    return merged;
}

}  // namespace platform
