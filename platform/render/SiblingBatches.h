#pragma once
// Children of one parent that share a mesh and a material, seen by one camera, merged into one
// mesh in the parent's space: a wall of many boxes then costs one draw call however its parent
// moves, without a vertex copy a frame. A merge is made once its members have kept still relative
// to the parent (same renderers, same local transforms, same mesh) for one frame, and kept while
// they do; members that move every frame are left to the caller, which draws them instanced.
// Members that are boxes on the parent's axes are merged into the outside of their union
// (BoxSurface): the faces they hide from each other are left out.

#include <cstddef>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace platform {

class Camera;
class Material;
class Transform;

class SiblingBatches {
public:
    SiblingBatches() = default;
    SiblingBatches(const SiblingBatches&) = delete;
    SiblingBatches& operator=(const SiblingBatches&) = delete;
    ~SiblingBatches();

    // The merged mesh of `members` (children of `parent`, the scene root when null, each drawing
    // `mesh` with `material`) and the matrix to draw it with; null when the members changed
    // since the last frame (draw them one by one or instanced).
    Mesh* Find(const Camera& camera, const Transform* parent, Mesh& mesh, const Material& material,
               Renderer* const* members, std::size_t count, Matrix4x4& objectToWorld);
    // Forgets the merges no camera asked for in the last `keepFrames` frames.
    void EndFrame(int keepFrames = 30);

    std::size_t size() const { return _entries.size(); }

private:
    struct Entry {
        const Camera* camera = nullptr;
        const Transform* parent = nullptr;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        // What the batch was made of: refs, so that a member destroyed and another made at its
        // address do not pass for the same.
        std::vector<Ref<Renderer>> members;
        std::vector<unsigned> versions;
        Ref<Mesh> source;
        unsigned sourceVersion = 0;
        // What the last frame asked with, to tell a still group from a moving one.
        std::vector<const Renderer*> seen;
        std::vector<unsigned> seenVersions;
        unsigned seenMeshVersion = 0;
        Ref<Mesh> batch;
        // Built for a program that reads no uv (box faces joined across boxes).
        bool uvFree = false;
        long long lastUsed = 0;
    };
    static bool IsMerged(const Entry& e, const Mesh& mesh, bool uvFree, Renderer* const* members,
                         std::size_t count);
    static bool WasSeen(const Entry& e, const Mesh& mesh, Renderer* const* members, std::size_t count);
    void Build(Entry& e, Mesh& mesh, bool uvFree, Renderer* const* members, std::size_t count);

    std::vector<Entry> _entries;
    long long _frame = 0;
};

}  // namespace platform
