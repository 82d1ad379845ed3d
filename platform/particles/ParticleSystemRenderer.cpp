/*
 * Turns the live particles of the ParticleSystem on the same object into four vertices and six
 * indices apiece. PrepareDraw sizes the buffers through Reserve, settles a drawing order, then
 * writes the quads in that order and hands out the mesh. The mesh, `_order` and `_depth` are
 * reused by each call, so a returned mesh holds the quads of the latest camera only.
 */
#include "platform/particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/TypeRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"

// Quads are expanded on the CPU rather than in a vertex shader from one point per particle:
// the render layer draws meshes of plain positions, uvs and colours with every material, so
// particles work with any shader of that shape and the render module needs no special path.

namespace platform {

ParticleSystemRenderer::ParticleSystemRenderer() : _mesh(std::make_unique<Mesh>()) {
    _mesh->name("Particles");
}
// Defined here, where Mesh.h is included, because unique_ptr needs the complete Mesh type to
// delete it.
ParticleSystemRenderer::~ParticleSystemRenderer() = default;

// Only the three settings are registered; the mesh and the index buffers are rebuilt by Reserve
// and PrepareDraw.
void ParticleSystemRenderer::RegisterFields(TypeBuilder<ParticleSystemRenderer>& t) {
    t.Inherit<Renderer>()
        .Field("_renderMode", &ParticleSystemRenderer::_renderMode)
        .Field("_lengthScale", &ParticleSystemRenderer::_lengthScale)
        .Field("_velocityScale", &ParticleSystemRenderer::_velocityScale);
}

Bounds ParticleSystemRenderer::bounds() const {
    Ref<ParticleSystem> ps = GetComponent<ParticleSystem>();
    return ps ? ps->bounds() : Renderer::bounds();
}

// Grows and never shrinks. PrepareDraw indexes `_order` and `_depth` without resizing them, so it
// must come through here first.
void ParticleSystemRenderer::Reserve(int particles) {
    if (particles <= _reserved)
        return;
    const auto n = static_cast<std::size_t>(particles);
    _mesh->ReserveDynamic(particles * 4, particles * 6);
    // Quad q always has the same six indices: the list is written (and uploaded) once for the
    // whole buffer, and each draw takes the live particles' share of it.
    std::vector<std::uint32_t>& tris = _mesh->EditTriangles();
    tris.resize(n * 6);
    for (std::size_t q = 0; q < n; ++q) {
        const auto a = static_cast<std::uint32_t>(q * 4);
        std::uint32_t* o = &tris[q * 6];
        // Two triangles sharing the diagonal from corner 0 to corner 2: quad 1 starts at vertex 4
        // and gets 4, 7, 6 and 4, 6, 5.
        o[0] = a, o[1] = a + 3, o[2] = a + 2, o[3] = a, o[4] = a + 2, o[5] = a + 1;
    }
    _order.resize(n);
    _depth.resize(n);
    _reserved = particles;
}

Mesh* ParticleSystemRenderer::PrepareDraw(const Camera& camera, Matrix4x4& objectToWorld) {
    Ref<ParticleSystem> ps = GetComponent<ParticleSystem>();
    if (!ps || ps->particleCount() == 0)
        return nullptr;
    const int count = ps->particleCount();
    // Sized by capacity, not by the live count, so a rising count does not rewrite the index list.
    Reserve(ps->capacity());
    const Particle* particles = ps->particles();
    const Matrix4x4 toWorld = ps->particleToWorldMatrix();
    const Transform& eye = camera.transform();
    const Vector3 camPos = eye.position(), camFwd = eye.forward(), camRight = eye.right(), camUp = eye.up();

    const Shader* shader = _sharedMaterial ? _sharedMaterial->shader().get() : nullptr;
    const bool sorted = shader && shader->state().blend == BlendMode::Alpha;
    for (int i = 0; i < count; ++i) {
        _order[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
        if (sorted)
            _depth[static_cast<std::size_t>(i)] =
                Vector3::Dot(toWorld.MultiplyPoint(particles[i].position) - camPos, camFwd);
    }
    // Only the first `count` entries are current. `_depth` stays indexed by particle while
    // `_order` is permuted, which is what lets the comparison look depths up by value.
    if (sorted)
        std::sort(_order.begin(), _order.begin() + count,
                  [this](std::uint32_t a, std::uint32_t b) { return _depth[a] > _depth[b]; });

    std::vector<Vector3>& verts = _mesh->EditVertices();
    std::vector<Color>& colors = _mesh->EditColors();
    std::vector<Vector2>& uvs = _mesh->EditUv();
    const auto n = static_cast<std::size_t>(count);
    verts.resize(n * 4);
    colors.resize(n * 4);
    uvs.resize(n * 4);
    _mesh->DrawIndexPrefix(count * 6);
    const bool stretch = _renderMode == ParticleSystemRenderMode::Stretch;
    for (std::size_t q = 0; q < n; ++q) {
        const Particle& p = particles[_order[q]];
        const Vector3 centre = toWorld.MultiplyPoint(p.position);
        const float half = p.size * 0.5f;
        Vector3 side, along;
        if (stretch) {
            // Head at the particle, tail behind it along the velocity, facing the camera.
            const Vector3 velocity = toWorld.MultiplyVector(p.velocity);
            const float speed = velocity.magnitude();
            // A particle nearly at rest has no usable direction, and dividing by its speed would
            // blow up, so it points along the camera's up.
            const Vector3 axis = speed > 1e-6f ? velocity / speed : camUp;
            // Orthographic view rays are parallel, so one direction serves all quads.
            const Vector3 toCamera = camera.orthographic() ? -camFwd : (camPos - centre).normalized();
            Vector3 across = Vector3::Cross(axis, toCamera);
            // The cross product vanishes when the particle flies straight along the view line; the
            // camera's right keeps the quad's width.
            across = across.magnitude() > 1e-6f ? across.normalized() : camRight;
            // With size 0.5, length scale 2, speed 3 and velocity scale 0.1 the streak is 1 + 0.3
            // = 1.3 long.
            const float length = p.size * _lengthScale + speed * _velocityScale;
            side = across * half;
            along = axis * (length * 0.5f);
            // Moving back by half the length puts the leading edge, `mid + along`, exactly on the
            // particle.
            const Vector3 mid = centre - along;
            verts[q * 4 + 0] = mid - side - along;
            verts[q * 4 + 1] = mid + side - along;
            verts[q * 4 + 2] = mid + side + along;
            verts[q * 4 + 3] = mid - side + along;
        } else {
            const float angle = p.rotation * Mathf::Deg2Rad;
            const float c = std::cos(angle), s = std::sin(angle);
            // Turns the camera's axes by the angle: at 90 degrees `side` follows camera up and
            // `along` follows camera left.
            side = (camRight * c + camUp * s) * half;
            along = (camUp * c - camRight * s) * half;
            verts[q * 4 + 0] = centre - side - along;
            verts[q * 4 + 1] = centre + side - along;
            verts[q * 4 + 2] = centre + side + along;
            verts[q * 4 + 3] = centre - side + along;
        }
        uvs[q * 4 + 0] = Vector2(0, 0);
        uvs[q * 4 + 1] = Vector2(1, 0);
        uvs[q * 4 + 2] = Vector2(1, 1);
        uvs[q * 4 + 3] = Vector2(0, 1);
        colors[q * 4 + 0] = colors[q * 4 + 1] = colors[q * 4 + 2] = colors[q * 4 + 3] = p.color;
    }
    // The vertices are already in world space, so any other matrix would transform them twice.
    objectToWorld = Matrix4x4::identity();
    return _mesh.get();
}

}  // namespace platform
