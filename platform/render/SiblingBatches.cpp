/*
 * Keeps one entry for each combination of camera, parent, mesh and material asked for, and hands
 * out a merged mesh once the group has settled. Find looks up or adds the entry, then returns the
 * batch if IsMerged accepts it, builds it if WasSeen does, or else records the group and returns
 * null. Changes are told by the version numbers of the transforms and the mesh, not by comparing
 * contents. Find stamps entries with _frame, which EndFrame advances to drop those left unused.
 */
#include "platform/render/SiblingBatches.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/BoxSurface.h"
#include "platform/render/GLProgram.h"
#include "platform/render/Material.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/Shader.h"

namespace platform {
namespace {

Matrix4x4 LocalMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
}

// Whether the program `material` draws with reads no uv, so that a merge may join faces whose uv
// would not line up.
bool ReadsNoUv(const Material& material) {
    // A shader that is missing or has no working program counts as reading uv, the choice that
    // does not join faces across boxes.
    Shader* shader = material.shader().get();
    detail::GLProgram* program = shader ? shader->program(!material.hasMainTexture()) : nullptr;
    return program && !program->readsUv;
}

}  // namespace

SiblingBatches::~SiblingBatches() {
    for (Entry& e : _entries)
        if (e.batch)
            Destroy(e.batch.get());
}

// Sizes are compared before the loop so that its indexes stay in range. Order counts: the same
// renderers listed differently are a change.
bool SiblingBatches::IsMerged(const Entry& e, const Mesh& mesh, bool uvFree, Renderer* const* members,
                              std::size_t count) {
    if (!e.batch || e.members.size() != count || e.source.get() != &mesh ||
        e.sourceVersion != mesh.version() || e.uvFree != uvFree)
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

// The returned mesh still belongs to the entry: a later Find may refill it and EndFrame may
// destroy it, so callers should not hold on to it.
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
    // The parent's placement enters only here. With the parent at x = 5 and a child at local x =
    // 2, both unrotated and unscaled, the child's origin is stored at 2 and drawn at 7.
    objectToWorld = parent ? parent->localToWorldMatrix() : Matrix4x4::identity();
    const bool uvFree = ReadsNoUv(material);
    if (IsMerged(*entry, mesh, uvFree, members, count))
        return entry->batch.get();
    if (!WasSeen(*entry, mesh, members, count)) {
        // Changed since the last frame: perhaps moving every frame, where a merge would be
        // rebuilt each time. Remember it and let the caller draw it as it is.
        entry->seen.assign(members, members + count);
        entry->seenVersions.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            entry->seenVersions[i] = members[i]->transform().version();
        entry->seenMeshVersion = mesh.version();
        // The old batch stays in the entry, so if the group it was built from comes back
        // unchanged, IsMerged accepts it without a rebuild.
        return nullptr;
    }
    Build(*entry, mesh, uvFree, members, count);
    return entry->batch.get();
}

void SiblingBatches::Build(Entry& e, Mesh& mesh, bool uvFree, Renderer* const* members, std::size_t count) {
    // The mesh object is made once and refilled by later builds, so its name keeps the count of
    // the first.
    if (!e.batch) {
        e.batch = New<Mesh>();
        e.batch->name(Str(mesh.name(), " (", count, " merged)"));
    }
    std::vector<Matrix4x4> placed(count);
    e.members.clear();
    e.versions.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const Transform& t = members[k]->transform();
        placed[k] = LocalMatrix(t);
        e.members.emplace_back(members[k]);
        e.versions.push_back(t.version());
    }
    // Boxes keep only their outside; anything else is merged as it is.
    MergedArrays arrays;
    BoxSurface boxes;
    if (!boxes.Read(mesh) || !boxes.Append(placed, uvFree, arrays)) {
        const bool withColors = !mesh.colors().empty();
        arrays.Reserve(mesh.vertices().size() * count, mesh.triangles().size() * count, withColors);
        for (const Matrix4x4& m : placed)
            arrays.Append(mesh, m, withColors);
    }
    arrays.MoveInto(*e.batch);
    e.uvFree = uvFree;
    e.source = Ref<Mesh>(&mesh);
    e.sourceVersion = mesh.version();
}

void SiblingBatches::EndFrame(int keepFrames) {
    ++_frame;
    for (std::size_t i = 0; i < _entries.size();) {
        // With keepFrames at 30, an entry last used at frame 5 goes when _frame reaches 36.
        if (_frame - _entries[i].lastUsed > keepFrames) {
            if (_entries[i].batch)
                Destroy(_entries[i].batch.get());
            // The last entry fills the gap, so i stays put to examine it next. Order is free to
            // change because Find searches by key.
            _entries[i] = std::move(_entries.back());
            _entries.pop_back();
        } else {
            ++i;
        }
    }
}

}  // namespace platform
