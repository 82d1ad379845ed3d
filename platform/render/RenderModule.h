#pragma once
// The scene's renderer, plugged into the frame's render phase: cameras with a target texture
// first, then screen cameras by depth (canvases draw after, in their own module). Cameras,
// renderers and lights register themselves while enabled.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneModule.h"

namespace platform {

class Scene;
class Camera;
class Renderer;
class Light;

class RenderModule final : public SceneModule {
public:
    explicit RenderModule(Scene& scene);
    ~RenderModule() override;

    // The module of the scene `component` lives in, or null for a scene that is not live.
    static RenderModule* Of(const class Component& component);

    void Render() override;

    // Draws one camera now (also used by Render); false when there is no GL context.
    bool RenderCamera(Camera& camera);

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

private:
    struct DrawItem {
        Renderer* renderer;
        int queue;
        float distance;
        int order;
    };
    Scene& _scene;
    std::vector<Camera*> _cameras;
    std::vector<Camera*> _cameraOrder;
    std::vector<Renderer*> _renderers;
    std::vector<Light*> _lights;
    std::vector<DrawItem> _items;
    Ref<class Shader> _flatShader;
    int _framesRendered = 0;
};

}  // namespace platform
