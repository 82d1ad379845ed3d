#pragma once
// The scene's renderer, plugged into the frame's render phase: cameras with a target texture
// first, then screen cameras by depth (canvases draw after, in their own module). Cameras,
// renderers and lights register themselves while enabled.

#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneModule.h"
#include "platform/render/SiblingBatches.h"

namespace platform {

namespace detail {
struct PassConstants;
}
class Scene;
class Camera;
class Renderer;
class Transform;
class Light;
class Shader;
class Mesh;
class Material;

class RenderModule final : public SceneModule {
public:
    explicit RenderModule(Scene& scene);
    ~RenderModule() override;

    // The module of the scene `component` lives in, or null for a scene that is not live.
    static RenderModule* Of(const class Component& component);

    void Render() override;

    // Draws one camera now (also used by Render); false when there is no GL context.
    bool RenderCamera(Camera& camera);

    // One overlay draw call into the screen target, over what the cameras drew (the UI's
    // canvases): indices [firstIndex, firstIndex + indexCount) of `mesh` with `material`, the
    // vertices mapped to clip space by `viewProjection`. False when nothing could be drawn.
    bool DrawOverlay(Mesh& mesh, int firstIndex, int indexCount, Material& material,
                     const Matrix4x4& viewProjection);

    void Add(Camera& c);
    void Remove(Camera& c);
    void Add(Renderer& r);
    void Remove(Renderer& r);
    void Add(Light& l);
    void Remove(Light& l);

    const std::vector<Camera*>& cameras() const { return _cameras; }
    const std::vector<Renderer*>& renderers() const { return _renderers; }
    // The first enabled directional light, or null.
    Light* sun() const;
    int framesRendered() const { return _framesRendered; }
    // Draw calls and triangles issued since the module was made (every camera, every pass); a
    // frame's share is the difference across it. Renderers of one mesh and one material are one
    // instanced call per camera; a renderer with its own material copy is its own call.
    long long drawCallCount() const { return _drawCalls; }
    long long triangleCount() const { return _triangles; }

    // Compiles the shader of every registered renderer's material now rather than at its first
    // draw (start-up, so that the first frame is not also the compile); returns how many distinct
    // programs that was (a shader can have one for materials without a main texture). Does
    // nothing without a GL context.
    int PrepareShaders();

private:
    struct DrawItem {
        Renderer* renderer;
        Mesh* mesh;
        Material* material;
        Matrix4x4 model;
        int queue;
        int sortingOrder;
        float distance;
        int order;
        int group;                // opaque items: rank of the first item of the same mesh and material
        const Transform* parent;  // of the renderer's object; filled where siblings may merge
    };
    // RenderCamera step: fills _items with what `camera` sees, in drawing order, items that can
    // share one draw call next to each other.
    void CollectDrawItems(const Camera& camera, Vector3 cameraPosition, Vector3 cameraForward);
    // Items [first, end) share mesh and material: draws the children of one parent among them as
    // one merged mesh where they keep still, and moves the items left to draw to the front;
    // returns the end of those.
    std::size_t DrawMergedSiblings(std::size_t first, std::size_t end, const Camera& camera,
                                   const detail::PassConstants& pass, Shader* replacement);
    // Items [first, first + count) share mesh and material: one instanced call. False when the
    // shader has no instanced variant (the caller then draws them one by one).
    bool DrawInstanced(std::size_t first, std::size_t count, const Camera& camera,
                       const detail::PassConstants& pass, Shader* replacement);
    // The flat-colour shader when `camera` draws with a replacement colour, else null.
    Shader* ReplacementShader(const Camera& camera);

    Scene& _scene;
    std::vector<Camera*> _cameras;
    std::vector<Camera*> _cameraOrder;
    std::vector<Renderer*> _renderers;
    std::vector<Light*> _lights;
    std::vector<DrawItem> _items;
    std::vector<int> _groupLeaders;
    std::vector<float> _instanceData;
    SiblingBatches _siblings;
    std::vector<Renderer*> _siblingMembers;
    unsigned _instanceBuffer = 0;  // GL name, valid in _instanceBufferGeneration
    unsigned _instanceBufferGeneration = 0;
    Ref<Shader> _flatShader;
    int _framesRendered = 0;
    long long _drawCalls = 0;
    long long _triangles = 0;
};

}  // namespace platform
