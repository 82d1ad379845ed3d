#include "platform/render/SiblingBatches.h"

#include "platform/render/MeshMerge.h"

#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace platform {
namespace {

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
    const bool withColors = !mesh.colors().empty();
    MergedArrays arrays;
    arrays.Reserve(mesh.vertices().size() * count, mesh.triangles().size() * count, withColors);
    e.members.clear();
    e.versions.clear();
    for (std::size_t k = 0; k < count; ++k) {
        const Transform& t = members[k]->transform();
        arrays.Append(mesh, LocalMatrix(t), withColors);
        e.members.emplace_back(members[k]);
        e.versions.push_back(t.version());
    }
    arrays.MoveInto(*e.batch);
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
