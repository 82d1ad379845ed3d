#include "platform/render/SiblingBatches.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

// The inverse transpose of the upper 3 x 3 of `m` (its cofactors; the scale does not matter,
// the normals are made unit length after).
void CofactorMatrix(const Matrix4x4& m, float out[3][3]) {
    auto a = [&m](int row, int column) { return m.m[column][row]; };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            out[r][c] = a(r1, c1) * a(r2, c2) - a(r1, c2) * a(r2, c1);
        }
}

Matrix4x4 LocalMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

}  // namespace

SiblingBatches::~SiblingBatches() {
    for (Entry& e : _entries)
        if (e.batch)
            Destroy(e.batch.get());
}

bool SiblingBatches::IsMerged(const Entry& e, const Mesh& mesh, Renderer* const* members, std::size_t count) {
    if (!e.batch || e.members.size() != count || e.source.get() != &mesh || e.sourceVersion != mesh.version())
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (e.members[i].get() != members[i] || e.versions[i] != members[i]->transform().version())
            return false;
    return true;
}

bool SiblingBatches::WasSeen(const Entry& e, const Mesh& mesh, Renderer* const* members, std::size_t count) {
    if (e.seen.size() != count || e.seenMeshVersion != mesh.version())
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (e.seen[i] != members[i] || e.seenVersions[i] != members[i]->transform().version())
            return false;
    return true;
}

Mesh* SiblingBatches::Find(const Camera& camera, const Transform* parent, Mesh& mesh,
                           const Material& material, Renderer* const* members, std::size_t count,
                           Matrix4x4& objectToWorld) {
    Entry* entry = nullptr;
    for (Entry& e : _entries)
        if (e.camera == &camera && e.parent == parent && e.mesh == &mesh && e.material == &material) {
            entry = &e;
            break;
        }
    if (!entry) {
        _entries.emplace_back();
        entry = &_entries.back();
        entry->camera = &camera;
        entry->parent = parent;
        entry->mesh = &mesh;
        entry->material = &material;
    }
    entry->lastUsed = _frame;
    objectToWorld = parent ? parent->localToWorldMatrix() : Matrix4x4::identity();
    if (IsMerged(*entry, mesh, members, count))
        return entry->batch.get();
    if (!WasSeen(*entry, mesh, members, count)) {
        // Changed since the last frame: perhaps moving every frame, where a merge would be
        // rebuilt each time. Remember it and let the caller draw it as it is.
        entry->seen.assign(members, members + count);
        entry->seenVersions.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            entry->seenVersions[i] = members[i]->transform().version();
        entry->seenMeshVersion = mesh.version();
        return nullptr;
    }
    Build(*entry, mesh, members, count);
    return entry->batch.get();
}

void SiblingBatches::Build(Entry& e, Mesh& mesh, Renderer* const* members, std::size_t count) {
    if (!e.batch) {
        e.batch = New<Mesh>();
        e.batch->name(Str(mesh.name(), " (", count, " merged)"));
    }
    const std::size_t n = mesh.vertices().size();
    const bool withNormals = mesh.normals().size() == n, withUv = mesh.uv().size() == n,
               withColors = mesh.colors().size() == n;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<std::uint32_t> triangles;
    vertices.reserve(n * count);
    if (withNormals)
        normals.reserve(n * count);
    if (withUv)
        uv.reserve(n * count);
    if (withColors)
        colors.reserve(n * count);
    triangles.reserve(mesh.triangles().size() * count);
    e.members.clear();
    e.versions.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const Transform& t = members[k]->transform();
        const Matrix4x4 local = LocalMatrix(t);
        float cof[3][3];
        CofactorMatrix(local, cof);
        const auto base = static_cast<std::uint32_t>(vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            vertices.push_back(local.MultiplyPoint3x4(mesh.vertices()[i]));
            if (withNormals) {
                const Vector3 v = mesh.normals()[i];
                normals.push_back(Vector3(cof[0][0] * v.x + cof[0][1] * v.y + cof[0][2] * v.z,
                                          cof[1][0] * v.x + cof[1][1] * v.y + cof[1][2] * v.z,
                                          cof[2][0] * v.x + cof[2][1] * v.y + cof[2][2] * v.z)
                                      .normalized());
            }
        }
        if (withUv)
            uv.insert(uv.end(), mesh.uv().begin(), mesh.uv().end());
        if (withColors)
            colors.insert(colors.end(), mesh.colors().begin(), mesh.colors().end());
        for (std::uint32_t index : mesh.triangles())
            triangles.push_back(base + index);
        e.members.emplace_back(members[k]);
        e.versions.push_back(t.version());
    }
    Mesh& batch = *e.batch;
    batch.Clear();
    batch.vertices(std::move(vertices));
    batch.normals(std::move(normals));
    batch.uv(std::move(uv));
    batch.colors(std::move(colors));
    batch.triangles(std::move(triangles));
    e.source = Ref<Mesh>(&mesh);
    e.sourceVersion = mesh.version();
}

void SiblingBatches::EndFrame(int keepFrames) {
    ++_frame;
    for (std::size_t i = 0; i < _entries.size();) {
        if (_frame - _entries[i].lastUsed > keepFrames) {
            if (_entries[i].batch)
                Destroy(_entries[i].batch.get());
            _entries[i] = std::move(_entries.back());
            _entries.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace platform
