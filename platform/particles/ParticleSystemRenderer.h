#pragma once
// Draws the particles of the ParticleSystem on the same object as camera-facing quads, one
// draw call per system: billboards (square, turned by the particle's rotation) or stretched
// billboards (streaks along the particle's velocity, `lengthScale` sizes long plus
// `velocityScale` seconds of travel). The quads are built on the CPU for each camera into one
// dynamic mesh sized for the system's buffer, on the CPU and the GPU: a warm frame allocates
// nothing and writes only the vertices, in place (the index list is written once).
// Particles are sorted back to front when the material blends by alpha; additive materials
// need no order.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/particles/ParticleModules.h"
#include "platform/render/Renderer.h"

namespace platform {

class ParticleSystemRenderer final : public Renderer {
public:
    ParticleSystemRenderer();
    ~ParticleSystemRenderer() override;

    ParticleSystemRenderMode renderMode() const { return _renderMode; }
    void renderMode(ParticleSystemRenderMode mode) { _renderMode = mode; }
    float lengthScale() const { return _lengthScale; }
    void lengthScale(float value) { _lengthScale = value; }
    float velocityScale() const { return _velocityScale; }
    void velocityScale(float value) { _velocityScale = value; }

    Bounds bounds() const override;
    Mesh* PrepareDraw(const Camera& camera, Matrix4x4& objectToWorld) override;

    static void RegisterFields(TypeBuilder<ParticleSystemRenderer>& t);

private:
    void Reserve(int particles);

    ParticleSystemRenderMode _renderMode = ParticleSystemRenderMode::Billboard;
    float _lengthScale = 2;
    float _velocityScale = 0;
    std::unique_ptr<Mesh> _mesh;
    std::vector<std::uint32_t> _order;
    std::vector<float> _depth;
    int _reserved = 0;
};

}  // namespace platform
