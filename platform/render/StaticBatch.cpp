/*
 * Merges the meshes of child renderers that share a material and a layer, when the component wakes
 * and whenever Combine is called. Combine first collects the groups, then for each group of two or
 * more builds a mesh in this object's space, hangs it on a new child and disables the source
 * renderers. Positions are baked in at that moment, so moving a source afterwards does not move
 * its merged copy.
 */
#include "platform/render/StaticBatch.h"

#include "platform/assets/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/MeshRenderer.h"

namespace platform {
namespace {

struct Group {
    Ref<Material> material;
    int layer = 0;
    std::vector<MeshRenderer*> renderers;
};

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
        // Skipping disabled renderers also keeps those merged by an earlier Combine from being
        // merged again.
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
        // A lone renderer gains nothing from a merge, so it stays enabled and draws itself.
        if (g.renderers.size() < 2)
            continue;
        bool withColors = false;
        for (MeshRenderer* r : g.renderers)
            withColors = withColors || !r->GetComponent<MeshFilter>()->sharedMesh()->colors().empty();
        MergedArrays arrays;
        for (MeshRenderer* r : g.renderers) {
            const Mesh& source = *r->GetComponent<MeshFilter>()->sharedMesh();
            // Goes from the source's space to the world and then to this object's. With this
            // object at x = 10 and a source at x = 12, both unrotated and unscaled, the source's
            // origin lands at 2.
            arrays.Append(source, toLocal * r->transform().localToWorldMatrix(), withColors);
        }
        Ref<Mesh> mesh = New<Mesh>();
        mesh->name(Str(sceneObject().name(), " (Static Batch ", _meshes.size(), ")"));
        arrays.MoveInto(*mesh);
        _meshes.push_back(mesh);

        Ref<SceneObject> holder = SceneObject::Create(mesh->name(), sceneObject().scene());
        holder->transform().SetParent(&transform(), false);
        holder->layer(g.layer);
        holder->AddComponent<MeshFilter>().sharedMesh(mesh);
        holder->AddComponent<MeshRenderer>().sharedMaterial(g.material);
        // Without this the sources would be drawn as well as their merged copy.
        for (MeshRenderer* r : g.renderers)
            r->enabled(false);
        merged += static_cast<int>(g.renderers.size());
    }
    _merged += merged;
    return merged;
}

}  // namespace platform
