#pragma once
// Merges the static children of its object into one mesh per material (and layer) when it wakes:
// a wall of many boxes then costs one draw call instead of one a box. The children's renderers are
// switched off and the merged meshes are drawn by new children of this object, in its own space,
// so the whole keeps following the object as it moves; the children must not move relative to it.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Mesh.h"

namespace platform {

template <class T>
class TypeBuilder;
class MeshRenderer;

class StaticBatch final : public Component {
public:
    ~StaticBatch() override;

    void Awake() override;
    // Merges what is not merged yet; returns how many renderers were merged. Groups of one
    // renderer stay as they are.
    int Combine();
    // The renderers this batch switched off, and the meshes it made.
    int mergedRenderers() const { return _merged; }
    const std::vector<Ref<Mesh>>& meshes() const { return _meshes; }

    static void RegisterFields(TypeBuilder<StaticBatch>& t);

private:
    std::vector<Ref<Mesh>> _meshes;
    int _merged = 0;
};

}  // namespace platform
