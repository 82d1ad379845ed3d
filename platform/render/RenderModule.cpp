/*
 * Draws the enabled cameras of one scene through OpenGL, each into its render texture or the
 * screen target. For a camera pass, the visible renderers become sorted entries in _items, where
 * entries sharing mesh and material sit side by side. Each such run is then reduced by merging
 * siblings, drawn as one instanced call, or drawn entry by entry when neither applies. _items and
 * the other scratch vectors are refilled by every pass, so passes cannot be nested. GL calls come
 * only after RenderDevice reports a usable context, and the instance buffer name counts only
 * within the device generation that made it.
 */
#include "platform/render/RenderModule.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/core/Log.h"
#include "platform/core/ModuleCatalog.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GL.h"
#include "platform/render/GLProgram.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshMerge.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

// Components register themselves while enabled instead of the module walking the scene each
// frame: the walk would touch every object of the scene, most of which draw nothing.

namespace platform {

namespace detail {
// What every draw of one camera pass shares: the camera, the sun and the clock.
struct PassConstants {
    Matrix4x4 viewProjection;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    // Points from the surface towards the light. Paired with the black lightColor below, a scene
    // without a sun gets no directional light and keeps only the ambient term.
    Vector3 lightDirection{0, 1, 0};
    Color lightColor{0, 0, 0, 1};
    Color ambient{0.38f, 0.40f, 0.46f, 1};
    float time = 0;
};
}  // namespace detail

namespace {

using detail::PassConstants;

Texture2D* DefaultTexture(const std::string& kind) {
    // Never freed: they must outlive any static that might still draw during shutdown.
    static Texture2D* white = nullptr;
    static Texture2D* black = nullptr;
    static Texture2D* gray = nullptr;
    static Texture2D* bump = nullptr;
    auto make = [](Texture2D*& slot, Color c) {
        if (!slot) {
            slot = new Texture2D(1, 1, TextureFormat::RGBA32, false);
            slot->SetPixel(0, 0, c);
            slot->Apply();
        }
        return slot;
    };
    // Black also has alpha 0, unlike an opaque black texel.
    if (kind == "black")
        return make(black, Color(0, 0, 0, 0));
    if (kind == "gray")
        return make(gray, Color(0.5f, 0.5f, 0.5f, 0.5f));
    // Normal maps store each axis as (n + 1) / 2, so (0.5, 0.5, 1) decodes to (0, 0, 1), the
    // unperturbed surface normal.
    if (kind == "bump")
        return make(bump, Color(0.5f, 0.5f, 1, 1));
    return make(white, Color::white());
}

// Sets blending, culling, depth writes and depth testing on every call, because GL state persists
// and the previous draw may have used another shader. Which faces count as back depends on the
// clockwise winding chosen in SetViewportAndClear.
void ApplyState(const ShaderState& s) {
    switch (s.blend) {
        case BlendMode::Off:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that coverage accumulates: source 0.5 over destination
            // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With GL_SRC_ALPHA for alpha as well it would stay
            // at 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds the source colour weighted by its alpha and leaves the target's alpha as it was
            // (source times 0, destination times 1).
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    if (s.cull == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.cull == CullMode::Back ? GL_BACK : GL_FRONT);
    }
    glDepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (s.zTest) {
        glEnable(GL_DEPTH_TEST);
        // GL_LEQUAL lets a fragment at exactly the stored depth pass, so geometry drawn again at
        // the same place still shows.
        glDepthFunc(GL_LEQUAL);
    } else {
        // GL also stops writing depth while the test is disabled, so zWrite has no effect for such
        // a shader.
        glDisable(GL_DEPTH_TEST);
    }
}

// Walks the uniforms the program has rather than the values the material holds, so each uniform
// gets a value: the material's, else the shader property's default, else a fixed fallback.
// Uniforms keep their last value inside a program, and skipping one would show the previous
// material's. The program must already be in use.
void SetMaterialUniforms(detail::GLProgram& prog, const Shader& shader, const Material& mat) {
    for (const auto& u : prog.uniforms) {
        const Material::Value* v = mat.Find(u.id);
        const ShaderProperty* p = shader.FindProperty(u.id);
        if (u.isTextureST) {
            // A material without an entry gets 1, 1, 0, 0 here; the shader property's default is
            // not consulted for these vectors.
            Vector4 st = v ? v->st : Vector4(1, 1, 0, 0);
            glUniform4f(u.location, st.x, st.y, st.z, st.w);
            continue;
        }
        // A unit of 0 or more marks a sampler; its texture unit has to be active before the bind
        // below.
        if (u.unit >= 0) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            GLuint name = 0;
            if (v && v->texture)
                name = v->texture->BindableName();
            // Reached both when the material has no texture and when its texture yields GL name 0.
            // Binding 0 would leave the sampler without a usable image.
            if (!name)
                name = DefaultTexture(p ? p->defaultTexture : "white")->BindableName();
            glBindTexture(GL_TEXTURE_2D, name);
            continue;
        }
        Vector4 value = v ? v->v : (p ? p->defaultValue : Vector4(1, 1, 1, 1));
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, value.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u.location, value.x, value.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u.location, value.x, value.y, value.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u.location, value.x, value.y, value.z, value.w);
                break;
            case GL_INT:
            case GL_BOOL:
                glUniform1i(u.location, static_cast<int>(value.x));
                break;
            default:
                break;
        }
    }
    // Leaves unit 0 active so that later texture binds do not land on whichever unit the loop used
    // last.
    glActiveTexture(GL_TEXTURE0);
}

// Binds the camera's render texture, or the screen target, and reports its size in pixels.
bool BindTarget(const Camera& camera, int& width, int& height) {
    // On failure width and height are left unwritten, so callers must check the result before
    // using them.
    Ref<RenderTexture> target = camera.targetTexture();
    if (target) {
        if (!target->BindFramebuffer())
            return false;
        width = target->width();
        height = target->height();
        return true;
    }
    // Binding may resize the screen target, so its size is read only afterwards.
    if (!RenderDevice::BindScreenTarget())
        return false;
    width = RenderDevice::screenTargetWidth();
    height = RenderDevice::screenTargetHeight();
    return true;
}

// Limits drawing to the camera's viewport inside the bound target and clears it as the camera asks.
void SetViewportAndClear(const Camera& camera, int targetWidth, int targetHeight) {
    Ref<RenderTexture> target = camera.targetTexture();
    // A depth-format target has no colour to clear, so a solid-colour clear touches depth alone
    // there.
    const bool depthOnly = target && target->isDepthFormat();
    Rect r = camera.rect();
    // The origin is truncated, the size rounded and kept at 1 pixel or more. For x = 0.5 and width
    // = 0.5 on a target 101 pixels wide, the origin is 50 and the width 51, which ends exactly at
    // the right edge.
    GLint vx = static_cast<GLint>(r.x * targetWidth), vy = static_cast<GLint>(r.y * targetHeight);
    GLsizei vw = std::max(1, static_cast<int>(r.width * targetWidth + 0.5f)),
            vh = std::max(1, static_cast<int>(r.height * targetHeight + 0.5f));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor box; without it, a camera covering part
    // of the target would wipe the rest.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glFrontFace(GL_CW);  // the engine's triangles are clockwise seen from the front
    // Clears obey the write masks too. A last draw with zWrite off would otherwise leave the depth
    // buffer uncleared, so the masks must be opened before the switch.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    switch (camera.clearFlags()) {
        case CameraClearFlags::SolidColor: {
            Color bg = camera.backgroundColor();
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            glClear(depthOnly ? GL_DEPTH_BUFFER_BIT : (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
            break;
        }
        // Keeps the colours already in the target, so this camera draws over what earlier cameras
        // left there.
        case CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
}

// Computed once per camera, since every draw of the pass shares the result.
PassConstants MakePassConstants(const Camera& camera, const Light* sun) {
    PassConstants pass;
    // The view matrix stands on the right because it applies to a point first: world to camera
    // space, then projection.
    pass.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    pass.cameraPosition = camera.transform().position();
    pass.cameraForward = camera.transform().forward();
    if (sun) {
        // The light shines along its forward axis; the sign flips to give the direction towards
        // it.
        pass.lightDirection = -sun->transform().forward();
        Color c = sun->color();
        // Intensity is multiplied in without clamping: colour (1, 0.5, 0) at intensity 2 becomes
        // (2, 1, 0).
        pass.lightColor = Color(c.r * sun->intensity(), c.g * sun->intensity(), c.b * sun->intensity(), 1);
    }
    pass.time = Time::time();
    return pass;
}

// Uploads what does not depend on the object; DrawInstanced uses this overload directly because
// its matrices come from vertex attributes. glUniform calls write to the program in use, so
// glUseProgram must come first. GL silently ignores location -1, which covers uniforms a program
// lacks.
void SetPassUniforms(const detail::GLProgram& prog, const PassConstants& pass) {
    glUniformMatrix4fv(prog.matrixVP, 1, GL_FALSE, pass.viewProjection.data());
    const Vector3& l = pass.lightDirection;
    glUniform3f(prog.lightDir, l.x, l.y, l.z);
    glUniform4f(prog.lightColor, pass.lightColor.r, pass.lightColor.g, pass.lightColor.b, pass.lightColor.a);
    glUniform4f(prog.ambient, pass.ambient.r, pass.ambient.g, pass.ambient.b, pass.ambient.a);
    const Vector3& c = pass.cameraPosition;
    glUniform3f(prog.cameraPos, c.x, c.y, c.z);
    const float t = pass.time;
    // Four speeds of the clock: at t = 10 the shader receives (0.5, 10, 20, 30).
    glUniform4f(prog.time, t / 20, t, t * 2, t * 3);
}

// The overload for single draws: adds the object's matrices as uniforms, then the shared values.
void SetPassUniforms(const detail::GLProgram& prog, const PassConstants& pass, const Matrix4x4& model) {
    glUniformMatrix4fv(prog.objectToWorld, 1, GL_FALSE, model.data());
    // Here the location is tested to save the matrix computation, not merely the upload.
    if (prog.normalMatrix >= 0) {
        float nm[9];
        NormalMatrix(model, nm);
        glUniformMatrix3fv(prog.normalMatrix, 1, GL_FALSE, nm);
    }
    SetPassUniforms(prog, pass);
}

// The material's values, or the camera's replacement colour.
void SetSurfaceUniforms(detail::GLProgram& prog, const Shader& shader, const Material& mat,
                        const Camera& camera, bool replaced) {
    // A replaced pass reads nothing from the material's values; every object gets the camera's one
    // flat colour.
    if (replaced) {
        Color fc = camera.replacementColor();
        glUniform4f(prog.flatColor, fc.r, fc.g, fc.b, fc.a);
    } else {
        SetMaterialUniforms(prog, shader, mat);
    }
}

// Returns the number of indices drawn; 0 when nothing was drawn.
int DrawOne(Mesh& mesh, Material& mat, const Matrix4x4& model, const Camera& camera,
            const PassConstants& pass, Shader* replacement) {
    // A replacement shader brings its own blend, cull and depth state as well, since ApplyState
    // below reads from the chosen shader.
    Shader* shader = replacement ? replacement : mat.shader().get();
    if (!shader)
        return 0;
    detail::GLProgram* prog = shader->program(!mat.hasMainTexture());
    if (!prog)
        return 0;
    int indexCount = 0;
    // Tested before any state changes, so a mesh that cannot be bound leaves the pass as it was.
    // The index count comes back through the reference.
    if (!mesh.BindForDraw(indexCount))
        return 0;
    ApplyState(shader->state());
    glUseProgram(prog->program);
    SetPassUniforms(*prog, pass, model);
    SetSurfaceUniforms(*prog, *shader, mat, camera, replacement != nullptr);
    glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
    return indexCount;
}

// Returns the GL state that could disturb later work. A bound vertex array would pick up another
// mesh's buffer setup, and an active scissor box would clip later clears and blits.
void EndPass() {
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace

namespace {
// The initializer runs the registration during static initialization, before any scene asks for
// its modules by way of main. The constructor mentions the constant so that it counts as used.
const bool kRegistered = ModuleCatalog::Register<RenderModule>("Render", ModuleOrder::Render);
}

RenderModule::RenderModule(Scene& scene) : _scene(scene) {
    (void)kRegistered;
    // Starting capacities, not limits; they spare the first frames repeated growth.
    _cameras.reserve(8);
    _renderers.reserve(256);
    _items.reserve(256);
    _groupLeaders.reserve(64);
    _siblingMembers.reserve(256);
}

// Deletes the buffer only if the context that made it is still attached. Under a later generation
// the same number could name someone else's buffer.
RenderModule::~RenderModule() {
    if (_instanceBuffer && _instanceBufferGeneration == RenderDevice::generation() && RenderDevice::Begin()) {
        GLuint name = _instanceBuffer;
        glDeleteBuffers(1, &name);
    }
}

RenderModule* RenderModule::Of(const Component& component) {
    Scene* scene = component.sceneObject().scene();
    if (!scene || !scene->isLive())
        return nullptr;
    return scene->GetModule<RenderModule>();
}

// Stores a bare pointer, so the camera must be removed before it is destroyed. Duplicates are not
// filtered: a camera added twice would be drawn twice, while Remove drops every entry for it.
void RenderModule::Add(Camera& c) {
    _cameras.push_back(&c);
}
void RenderModule::Remove(Camera& c) {
    _cameras.erase(std::remove(_cameras.begin(), _cameras.end(), &c), _cameras.end());
}
// The position in this list is the final tie-breaker in CollectDrawItems. Remove keeps the order
// of the others, so their ties resolve the same way afterwards.
void RenderModule::Add(Renderer& r) {
    _renderers.push_back(&r);
}
void RenderModule::Remove(Renderer& r) {
    _renderers.erase(std::remove(_renderers.begin(), _renderers.end(), &r), _renderers.end());
}
void RenderModule::Add(Light& l) {
    _lights.push_back(&l);
}
void RenderModule::Remove(Light& l) {
    _lights.erase(std::remove(_lights.begin(), _lights.end(), &l), _lights.end());
}

// Registration order decides between several directional lights; the others contribute nothing to
// the pass.
Light* RenderModule::sun() const {
    for (Light* l : _lights)
        if (l->isActiveAndEnabled() && l->type() == LightType::Directional)
            return l;
    return nullptr;
}

// Without a usable context it returns before the counter, so framesRendered counts only frames
// that reached the cameras.
void RenderModule::Render() {
    if (!RenderDevice::Begin())
        return;
    _cameraOrder.clear();
    for (Camera* c : _cameras)
        if (c->isActiveAndEnabled())
            _cameraOrder.push_back(c);
    // Cameras drawing into textures first, then by depth, ties in the order they came. An
    // insertion sort keeps that order without std::stable_sort's scratch buffer, which the heap
    // gave it on every frame; there are only ever a few cameras.
    auto before = [](const Camera* a, const Camera* b) {
        // Screen cameras of depth 1 and 0 and a texture camera of depth 5 run as texture, 0, 1:
        // the texture has to be finished before a screen camera can show it.
        bool at = static_cast<bool>(a->targetTexture()), bt = static_cast<bool>(b->targetTexture());
        if (at != bt)
            return at;
        return a->depth() < b->depth();
    };
    for (std::size_t i = 1; i < _cameraOrder.size(); ++i)
        for (std::size_t j = i; j > 0 && before(_cameraOrder[j], _cameraOrder[j - 1]); --j)
            std::swap(_cameraOrder[j], _cameraOrder[j - 1]);
    for (Camera* c : _cameraOrder)
        RenderCamera(*c);
    // Called once after the last camera, not per camera, because all cameras of the frame share
    // these batches.
    _siblings.EndFrame();
    ++_framesRendered;
}

// Checks the context itself because it can be called outside Render. Such a call adds to the draw
// and triangle totals but not to framesRendered.
bool RenderModule::RenderCamera(Camera& camera) {
    if (!RenderDevice::Begin())
        return false;
    int targetWidth = 0, targetHeight = 0;
    if (!BindTarget(camera, targetWidth, targetHeight))
        return false;
    SetViewportAndClear(camera, targetWidth, targetHeight);
    const PassConstants pass = MakePassConstants(camera, sun());
    CollectDrawItems(camera, pass.cameraPosition, pass.cameraForward);
    Shader* replacement = ReplacementShader(camera);
    // Each round takes the longest run with equal mesh and material. Items A A A B give a run of
    // three, then a run of one that goes straight to DrawOne.
    for (std::size_t first = 0; first < _items.size();) {
        std::size_t end = first + 1;
        while (end < _items.size() && _items[end].mesh == _items[first].mesh &&
               _items[end].material == _items[first].material)
            ++end;
        // Merging shrinks end, but the loop must resume behind the whole run. If three of items 0
        // to 4 merge, end becomes 2, items 0 and 1 are drawn below, and the next run starts at 5.
        const std::size_t runEnd = end;
        // Merging reorders the run, which blended items must not suffer, so it stops at the opaque
        // queues. When everything merged, end equals first and neither draw path below does
        // anything.
        if (end - first > 1 && _items[first].queue <= RenderQueue::GeometryLast)
            end = DrawMergedSiblings(first, end, camera, pass, replacement);
        if (end - first > 1 && DrawInstanced(first, end - first, camera, pass, replacement)) {
            first = runEnd;
            continue;
        }
        for (; first < end; ++first) {
            const DrawItem& item = _items[first];
            const int indices = DrawOne(*item.mesh, *item.material, item.model, camera, pass, replacement);
            if (indices > 0) {
                ++_drawCalls;
                _triangles += indices / 3;
            }
        }
        first = runEnd;
    }
    EndPass();
    return true;
}

// Splits the run into groups of one parent, draws each group that yields a merged mesh, and
// compacts the rest to the front. With parents P P Q R R where only P merges, Q R R move up and
// the result is first + 3.
std::size_t RenderModule::DrawMergedSiblings(std::size_t first, std::size_t end, const Camera& camera,
                                             const PassConstants& pass, Shader* replacement) {
    // Opaque items of one mesh and material draw in any order: line them up by parent.
    for (std::size_t i = first; i < end; ++i)
        _items[i].parent = _items[i].renderer->transform().parent();
    std::sort(_items.begin() + static_cast<std::ptrdiff_t>(first),
              _items.begin() + static_cast<std::ptrdiff_t>(end), [](const DrawItem& a, const DrawItem& b) {
                  // The renderer address as second key gives the same siblings the same order
                  // whatever the camera distance. std::less is used because plain < on unrelated
                  // pointers has no guaranteed order.
                  const std::less<const void*> less;
                  if (a.parent != b.parent)
                      return less(a.parent, b.parent);
                  return less(a.renderer, b.renderer);
              });
    // Never runs ahead of s, so moving an item forward cannot overwrite one that is still to be
    // read.
    std::size_t kept = first;
    for (std::size_t s = first; s < end;) {
        std::size_t e = s + 1;
        while (e < end && _items[e].parent == _items[s].parent)
            ++e;
        Mesh* merged = nullptr;
        Matrix4x4 model;
        if (e - s > 1) {
            _siblingMembers.clear();
            bool mergeable = true;
            // A single renderer that refuses keeps its whole group unmerged; the partly filled
            // member list is then not used.
            for (std::size_t i = s; i < e && mergeable; ++i) {
                mergeable = _items[i].renderer->mergesWithSiblings();
                _siblingMembers.push_back(_items[i].renderer);
            }
            if (mergeable)
                merged = _siblings.Find(camera, _items[s].parent, *_items[s].mesh, *_items[s].material,
                                        _siblingMembers.data(), _siblingMembers.size(), model);
        }
        if (merged) {
            const int indices = DrawOne(*merged, *_items[s].material, model, camera, pass, replacement);
            if (indices > 0) {
                ++_drawCalls;
                _triangles += indices / 3;
            }
        } else {
            for (std::size_t i = s; i < e; ++i)
                _items[kept++] = _items[i];
        }
        s = e;
    }
    return kept;
}

// Both failure returns come before anything is drawn, so the caller can safely fall back to single
// draws of the same items.
bool RenderModule::DrawInstanced(std::size_t first, std::size_t count, const Camera& camera,
                                 const PassConstants& pass, Shader* replacement) {
    Material& mat = *_items[first].material;
    Shader* shader = replacement ? replacement : mat.shader().get();
    detail::GLProgram* prog = shader ? shader->instancedProgram(!mat.hasMainTexture()) : nullptr;
    if (!prog)
        return false;
    int indexCount = 0;
    if (!_items[first].mesh->BindForDraw(indexCount))
        return false;
    constexpr int kFloats = detail::GLProgram::kInstanceFloats;
    _instanceData.resize(count * kFloats);
    for (std::size_t i = 0; i < count; ++i) {
        // Each instance holds the 16 floats of its model matrix followed by the 9 of its normal
        // matrix. The attribute offsets below must match this layout.
        float* o = &_instanceData[i * kFloats];
        const Matrix4x4& model = _items[first + i].model;
        std::copy(model.data(), model.data() + 16, o);
        NormalMatrix(model, o + 16);
    }
    // A name from an earlier generation is simply replaced, not deleted, since it means nothing in
    // the current context.
    if (!_instanceBuffer || _instanceBufferGeneration != RenderDevice::generation()) {
        GLuint name = 0;
        glGenBuffers(1, &name);
        _instanceBuffer = name;
        _instanceBufferGeneration = RenderDevice::generation();
    }
    // glVertexAttribPointer records the buffer bound at that moment, so this bind must precede the
    // attribute setup. BindForDraw has already bound the vertex array that receives it.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)),
                 _instanceData.data(), GL_STREAM_DRAW);
    // The attributes go into the mesh's vertex array for this call only: its one-by-one draws
    // read the matrices from uniforms.
    const GLsizei stride = kFloats * sizeof(float);
    // A 4x4 matrix attribute occupies four consecutive locations, one per column of 16 bytes;
    // column 2 starts at byte 32. Divisor 1 advances it once per instance instead of once per
    // vertex.
    for (GLuint c = 0; c < 4; ++c) {
        const GLuint loc = detail::GLProgram::kInstanceModelLocation + c;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(c * 4 * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    // The normal matrix takes three locations of three floats behind the model matrix: column 1
    // starts at (16 + 3) * 4 = 76 bytes.
    for (GLuint c = 0; c < 3; ++c) {
        const GLuint loc = detail::GLProgram::kInstanceNormalLocation + c;
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>((16 + c * 3) * sizeof(float)));
        glVertexAttribDivisor(loc, 1);
    }
    ApplyState(shader->state());
    glUseProgram(prog->program);
    SetPassUniforms(*prog, pass);
    SetSurfaceUniforms(*prog, *shader, mat, camera, replacement != nullptr);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    // Undoes the setup in the mesh's vertex array. The single loop relies on the normal locations
    // directly following the four model locations.
    for (GLuint loc = detail::GLProgram::kInstanceModelLocation;
         loc < detail::GLProgram::kInstanceNormalLocation + 3; ++loc) {
        glVertexAttribDivisor(loc, 0);
        glDisableVertexAttribArray(loc);
    }
    ++_drawCalls;
    // Widened before multiplying so that large batches do not overflow int; 36 indices and 10
    // instances add 120 triangles.
    _triangles += static_cast<long long>(indexCount / 3) * static_cast<long long>(count);
    return true;
}

// Covers the whole screen target whatever viewport the last camera used, and does not clear it.
// These calls are not added to the draw call and triangle totals.
bool RenderModule::DrawOverlay(Mesh& mesh, int firstIndex, int indexCount, Material& material,
                               const Matrix4x4& viewProjection) {
    Shader* shader = material.shader().get();
    detail::GLProgram* prog = shader ? shader->program(!material.hasMainTexture()) : nullptr;
    if (!prog || indexCount <= 0 || !RenderDevice::BindScreenTarget())
        return false;
    int meshIndices = 0;
    // The requested range must lie inside the mesh's index buffer, whose size is known only after
    // the bind.
    if (!mesh.BindForDraw(meshIndices) || firstIndex < 0 || firstIndex + indexCount > meshIndices)
        return false;
    glViewport(0, 0, RenderDevice::screenTargetWidth(), RenderDevice::screenTargetHeight());
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    ApplyState(shader->state());
    glUseProgram(prog->program);
    // Camera position and sun keep their defaults, so an overlay shader that reads the light sees
    // black.
    PassConstants pass;
    pass.viewProjection = viewProjection;
    pass.time = Time::time();
    SetPassUniforms(*prog, pass, Matrix4x4::identity());
    SetMaterialUniforms(*prog, *shader, material);
    glDrawElements(
        GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * sizeof(std::uint32_t)));
    // With an index buffer bound, the last argument is a byte offset, not a pointer: firstIndex 6
    // becomes 24.
    EndPass();
    return true;
}

void RenderModule::CollectDrawItems(const Camera& camera, Vector3 cameraPosition, Vector3 cameraForward) {
    _items.clear();
    const int mask = camera.cullingMask();
    for (std::size_t i = 0; i < _renderers.size(); ++i) {
        Renderer* rd = _renderers[i];
        if (!rd->isVisible())
            continue;
        int layer = rd->sceneObject().layer();
        // The unsigned cast makes the shift fill with zeros even for a negative mask such as -1.
        // Mask 5 (binary 101) admits layers 0 and 2 but not 1.
        if (((static_cast<unsigned>(mask) >> layer) & 1u) == 0)
            continue;
        DrawItem item{rd, nullptr, rd->sharedMaterial().get(), Matrix4x4::identity(), 0, 0, 0, 0, 0, nullptr};
        // Returns the mesh to draw and writes the model matrix into the item; null means there is
        // nothing to draw for this camera.
        item.mesh = rd->PrepareDraw(camera, item.model);
        if (!item.mesh)
            continue;
        item.queue = item.material->renderQueue();
        item.sortingOrder = rd->sortingOrder();
        // Depth along the view direction, not straight-line distance: for a camera at the origin
        // looking along z, a centre at (3, 0, 4) gives 4, not 5.
        item.distance = Vector3::Dot(rd->boundsCenter() - cameraPosition, cameraForward);
        item.order = static_cast<int>(i);
        _items.push_back(item);
    }
    // Opaque items go near to far so the depth test can reject hidden fragments early; the later
    // queues go far to near because blending needs what lies behind first. The order key settles
    // exact ties, which std::sort alone would leave open.
    std::sort(_items.begin(), _items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance)
            return a.queue > RenderQueue::GeometryLast ? a.distance > b.distance : a.distance < b.distance;
        return a.order < b.order;
    });
    // Opaque items of one queue and sorting order draw in any order the depth test allows: gather
    // each mesh and material at the place of its nearest item. Transparent ones keep their order
    // (only neighbours share a call).
    for (std::size_t start = 0; start < _items.size();) {
        const int queue = _items[start].queue, sorting = _items[start].sortingOrder;
        std::size_t end = start;
        while (end < _items.size() && _items[end].queue == queue && _items[end].sortingOrder == sorting)
            ++end;
        // Sorted items A B A C B get groups 0, 1, 0, 3, 1 and end up as A A B B C. Items of one
        // group stay near to far.
        if (queue <= RenderQueue::GeometryLast && end - start > 1) {
            _groupLeaders.clear();
            for (std::size_t i = start; i < end; ++i) {
                DrawItem& item = _items[i];
                item.group = static_cast<int>(i);
                // Replaces the registration index with the sorted position, which is what keeps
                // the distance order inside a group.
                item.order = static_cast<int>(i);
                for (int leader : _groupLeaders)
                    if (_items[static_cast<std::size_t>(leader)].mesh == item.mesh &&
                        _items[static_cast<std::size_t>(leader)].material == item.material) {
                        item.group = leader;
                        break;
                    }
                // No earlier item had this pair, so the item leads a new group under its own
                // index.
                if (item.group == static_cast<int>(i))
                    _groupLeaders.push_back(item.group);
            }
            std::sort(_items.begin() + static_cast<std::ptrdiff_t>(start),
                      _items.begin() + static_cast<std::ptrdiff_t>(end),
                      [](const DrawItem& a, const DrawItem& b) {
                          return a.group != b.group ? a.group < b.group : a.order < b.order;
                      });
        }
        start = end;
    }
}

int RenderModule::PrepareShaders() {
    // hasContext is asked first because Begin logs a missing context, which is no error when
    // running without graphics.
    if (!RenderDevice::hasContext() || !RenderDevice::Begin())
        return 0;
    std::vector<std::pair<Shader*, bool>> seen;
    for (Renderer* r : _renderers) {
        Ref<Material> material = r->sharedMaterial();
        Shader* shader = material ? material->shader().get() : nullptr;
        if (!shader)
            continue;
        // For a shader without that variant the flag is always false, so materials with and
        // without a main texture count as one program.
        const bool noMainTexture = !material->hasMainTexture() && shader->hasNoMainTextureVariant();
        const std::pair<Shader*, bool> variant{shader, noMainTexture};
        if (std::find(seen.begin(), seen.end(), variant) != seen.end())
            continue;
        seen.push_back(variant);
        shader->program(noMainTexture);  // one that does not compile logs its error here, once
    }
    // Counts the distinct variants requested, including any that failed to compile.
    return static_cast<int>(seen.size());
}

// The shader is looked up at the first camera that needs it and then kept for all later ones. A
// null result makes draws use the material's own shader.
Shader* RenderModule::ReplacementShader(const Camera& camera) {
    if (!camera.usesReplacement())
        return nullptr;
    if (!_flatShader)
        _flatShader = Shader::Find("Hidden/FlatColor");
    return _flatShader.get();
}

}  // namespace platform
