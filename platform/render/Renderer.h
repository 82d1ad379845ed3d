#pragma once
// Base of everything a camera draws (mesh renderers, line renderers, particle renderers). The
// shared material is the asset itself; material() makes this renderer's own copy on first request
// and draws with it from then on. The copy is released with the renderer.

#include "platform/core/Component.h"
#include "platform/core/MathTypes.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"

namespace platform {

class Camera;
class Mesh;
template <class T>
class TypeBuilder;

class Renderer : public Component {
public:
    Renderer() = default;
    ~Renderer() override;

    Ref<Material> sharedMaterial() const { return _sharedMaterial; }
    void sharedMaterial(Ref<Material> m) { _sharedMaterial = std::move(m); }
    // This renderer's own copy of the shared material, made (and made shared) on first request.
    Ref<Material> material();
    void material(Ref<Material> m) { _sharedMaterial = std::move(m); }
    bool hasInstanceMaterial() const { return static_cast<bool>(_instance); }

    // Visible to cameras: enabled, on an active object, with a material.
    bool isVisible() const;
    int sortingOrder() const { return _sortingOrder; }
    void sortingOrder(int v) { _sortingOrder = v; }

    // World-space bounds.
    virtual Bounds bounds() const;
    // Their centre, which cameras sort by; renderers with a cheaper way than bounds() say so.
    virtual Vector3 boundsCenter() const { return bounds().center; }
    // The geometry to draw for `camera` and its object-to-world matrix; null to draw nothing.
    virtual Mesh* PrepareDraw(const Camera& camera, Matrix4x4& objectToWorld) = 0;
    // Its geometry is a fixed mesh drawn in its own object's space, so that siblings drawing the
    // same mesh may be merged into one in their parent's space.
    virtual bool mergesWithSiblings() const { return false; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void RegisterFields(TypeBuilder<Renderer>& t);

protected:
    Ref<Material> _sharedMaterial;
    int _sortingOrder = 0;

private:
    Ref<Material> _instance;
    bool _registered = false;
};

}  // namespace platform
