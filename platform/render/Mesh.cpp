/*
 * Keeps mesh arrays on the CPU and copies them to OpenGL buffers when a draw needs them. Setters
 * replace an array, raise the version and mark either the vertex data or the indices as changed.
 * BindForDraw creates the GL objects if needed, binds them and calls Upload, which sends only the
 * marked half. GL objects belong to one RenderDevice generation and are made again when that
 * changes, so the CPU arrays must stay complete.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/core/ObjectRegistry.h"
#include "platform/render/GL.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderDevice.h"

namespace platform {

namespace {
constexpr std::size_t kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// Geometry that fits the buffer's storage is written into it. Remaking the storage with
// glBufferData on every change was rejected: the driver allocates new storage each time (two
// heap blocks a call in Mesa, where writing into the old storage costs one).
void Fill(GLenum target, std::size_t& storageBytes, std::size_t bytes, std::size_t reservedBytes,
          const void* data) {
    // Storage grows to the larger of need and reservation. With room for 400 vertices at 48 bytes
    // each, a first upload of 100 allocates 19200 bytes without data and then writes 4800 below;
    // later uploads of up to 400 vertices reuse that storage.
    if (bytes > storageBytes) {
        storageBytes = std::max(bytes, reservedBytes);
        glBufferData(target, static_cast<GLsizeiptr>(storageBytes), storageBytes == bytes ? data : nullptr,
                     GL_DYNAMIC_DRAW);
        if (storageBytes == bytes)
            return;
    }
    if (bytes > 0)
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}
}  // namespace

namespace detail {
struct GLMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    unsigned generation = 0;
    int indexCount = 0;
    std::size_t vboBytes = 0, iboBytes = 0;  // storage sizes, which only grow
    ~GLMesh() {
        // Names are deleted only in the context generation that made them, since the same numbers
        // may belong to other objects in a newer one.
        if (vao && generation == RenderDevice::generation() && RenderDevice::Begin()) {
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vbo);
            glDeleteBuffers(1, &ibo);
        }
    }
};
}  // namespace detail

Mesh::Mesh() = default;
Mesh::~Mesh() = default;

Ref<Mesh> Mesh::Builtin(PrimitiveType type) {
    // Owned by the object registry so they go with the engine; remade for the next one.
    static std::array<Ref<Mesh>, kBuiltinPrimitiveCount> cache;
    if (!IsBuiltinPrimitive(type)) {
        Log::Error(Str("[Render] Mesh::Builtin: primitive type ", static_cast<int>(type),
                       " is not a built-in shape (0..", kBuiltinPrimitiveCount - 1, "); no mesh"));
        return {};
    }
    // A reference into the cache, so the mesh made below is kept for later callers.
    Ref<Mesh>& slot = cache[static_cast<std::size_t>(type)];
    if (!slot) {
        slot = New<Mesh>();
        Build(type, *slot);
        slot->name(Primitives::Name(type));
    }
    return slot;
}

void Mesh::vertices(std::vector<Vector3> v) {
    _vertices = std::move(v);
    _dirty = true;
    ++_version;
    // Bounds follow the positions here, but writing through EditVertices does not update them;
    // such callers must call RecalculateBounds if they need bounds().
    RecalculateBounds();
}
void Mesh::normals(std::vector<Vector3> n) {
    _normals = std::move(n);
    _dirty = true;
    ++_version;
}
void Mesh::uv(std::vector<Vector2> uv) {
    _uv = std::move(uv);
    _dirty = true;
    ++_version;
}
void Mesh::colors(std::vector<Color> c) {
    _colors = std::move(c);
    _dirty = true;
    ++_version;
}
void Mesh::triangles(std::vector<std::uint32_t> t) {
    // Indices are checked against the current vertices, so vertices must be set first. One bad
    // index refuses the whole list and keeps the previous triangles.
    for (auto i : t)
        if (i >= _vertices.size()) {
            Log::Error(Str("[Render] mesh '", name(), "': triangle index ", i, " past the ", _vertices.size(),
                           " vertices; triangles refused"));
            return;
        }
    _triangles = std::move(t);
    _indicesDirty = true;
    ++_version;
}

void Mesh::ReserveDynamic(int vertexCount, int indexCount) {
    _reservedVertices = static_cast<std::size_t>(std::max(vertexCount, 0));
    _reservedIndices = static_cast<std::size_t>(std::max(indexCount, 0));
    _vertices.reserve(_reservedVertices);
    _uv.reserve(_reservedVertices);
    _colors.reserve(_reservedVertices);
    _interleaved.reserve(_reservedVertices * kFloatsPerVertex);
    _triangles.reserve(_reservedIndices);
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _triangles.clear();
    _bounds = Bounds();
    _dirty = true;
    ++_version;
    _indicesDirty = true;
}

void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    Bounds b(_vertices[0], Vector3());
    for (auto& v : _vertices)
        b.Encapsulate(v);
    _bounds = b;
}

// Gives each vertex the normalized sum of the normals of the triangles that use it. Every index
// must name an existing vertex, as nothing is checked here.
void Mesh::RecalculateNormals() {
    _normals.assign(_vertices.size(), Vector3());
    for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
        Vector3 a = _vertices[_triangles[i]], b = _vertices[_triangles[i + 1]],
                c = _vertices[_triangles[i + 2]];
        // Left unnormalized on purpose of the sum: its length is twice the triangle's area, so
        // larger triangles weigh more. For a = (0,0,0), b = (0,1,0), c = (1,0,0) it is (0, 0, -1).
        Vector3 n = Vector3::Cross(b - a, c - a);
        for (int k = 0; k < 3; ++k)
            _normals[_triangles[i + k]] += n;
    }
    for (auto& n : _normals)
        n = n.normalized();
    _dirty = true;
    ++_version;
}

bool Mesh::BindForDraw(int& indexCount) {
    if (_vertices.empty() || _triangles.empty())
        return false;
    if (!RenderDevice::Begin())
        return false;
    if (_gl && _gl->generation != RenderDevice::generation()) {
        // With vao at zero the GLMesh destructor skips its delete calls.
        _gl->vao = 0;  // names of a context that is gone: nothing to delete
        _gl.reset();
    }
    if (!_gl) {
        _gl = std::make_unique<detail::GLMesh>();
        _gl->generation = RenderDevice::generation();
        glGenVertexArrays(1, &_gl->vao);
        glGenBuffers(1, &_gl->vbo);
        glGenBuffers(1, &_gl->ibo);
        glBindVertexArray(_gl->vao);
        glBindBuffer(GL_ARRAY_BUFFER, _gl->vbo);
        // The vertex array object remembers this index buffer binding and the attribute layout set
        // below, so later draws need only bind the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gl->ibo);
        const GLsizei stride = kFloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        // New buffers are empty, so both halves must be sent even if the arrays have not changed
        // since an earlier upload.
        _dirty = true;
        _indicesDirty = true;
    } else {
        glBindVertexArray(_gl->vao);
    }
    Upload();
    // With 600 indices uploaded, a prefix of 60 draws 60, a prefix of 1000 draws 600 and a
    // negative one draws all 600. A prefix of 0 makes this return false.
    indexCount = _drawnIndices < 0 ? _gl->indexCount : std::min(_drawnIndices, _gl->indexCount);
    return indexCount > 0;
}

// Needs _gl to exist and its vertex array to be bound, because binding the index buffer changes
// whichever vertex array is current.
void Mesh::Upload() {
    if (_dirty) {
        const std::size_t n = _vertices.size();
        _interleaved.resize(n * kFloatsPerVertex);
        for (std::size_t i = 0; i < n; ++i) {
            float* o = &_interleaved[i * kFloatsPerVertex];
            Vector3 p = _vertices[i];
            // Attribute arrays may be shorter than the vertices: the rest get a normal facing -z,
            // a zero uv and white. Surplus entries are ignored.
            Vector3 nn = i < _normals.size() ? _normals[i] : Vector3(0, 0, -1);
            Vector2 t = i < _uv.size() ? _uv[i] : Vector2();
            Color c = i < _colors.size() ? _colors[i] : Color::white();
            o[0] = p.x, o[1] = p.y, o[2] = p.z, o[3] = nn.x, o[4] = nn.y, o[5] = nn.z;
            o[6] = t.x, o[7] = t.y, o[8] = c.r, o[9] = c.g, o[10] = c.b, o[11] = c.a;
        }
        glBindBuffer(GL_ARRAY_BUFFER, _gl->vbo);
        Fill(GL_ARRAY_BUFFER, _gl->vboBytes, _interleaved.size() * sizeof(float),
             _reservedVertices * kFloatsPerVertex * sizeof(float), _interleaved.data());
        _dirty = false;
    }
    if (_indicesDirty) {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gl->ibo);
        Fill(GL_ELEMENT_ARRAY_BUFFER, _gl->iboBytes, _triangles.size() * sizeof(std::uint32_t),
             _reservedIndices * sizeof(std::uint32_t), _triangles.data());
        // BindForDraw limits draws by this count, which describes what is in the buffer rather
        // than the current CPU list.
        _gl->indexCount = static_cast<int>(_triangles.size());
        _indicesDirty = false;
    }
}

}  // namespace platform
