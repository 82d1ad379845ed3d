/*
 * Turns JSON text into a Mesh, checking the whole document before the target mesh is touched. Load
 * reads the file and looks at its type to tell other JSON from a mesh, then gives the text to
 * Parse. Parse collects each array through ReadRows into local vectors and moves them into the
 * mesh at the end, so a failed parse leaves the mesh as it was.
 */
#include "platform/render/MeshAsset.h"

#include <nlohmann/json.hpp>

#include "platform/assets/FieldReader.h"
#include "platform/assets/ReadFile.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Reads the optional array `field` of `width`-number entries, one per vertex when `perVertex`.
template <class T>
bool ReadRows(const Json& doc, const char* field, std::size_t width, std::size_t perVertex, bool required,
              std::vector<T>& out, std::string& why) {
    if (!doc.contains(field)) {
        if (required)
            why = Str("\"", field, "\" is missing");
        return !required;
    }
    const Json& rows = doc[field];
    if (!rows.is_array())
        return (why = Str("\"", field, "\" must be an array"), false);
    // A perVertex of 0 accepts any number of rows, as used for the vertices, which set the count
    // for the other fields.
    if (perVertex && rows.size() != perVertex)
        return (why = Str("\"", field, "\" has ", rows.size(), " entries for ", perVertex, " vertices"),
                false);
    out.resize(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!FieldReader::TryNumbers(rows[i], reinterpret_cast<float*>(&out[i]), width))
            return (why = Str("\"", field, "\"[", i, "] must be ", width, " numbers"), false);
    return true;
}

}  // namespace

bool MeshAsset::Parse(const std::string& text, const std::string& file, Mesh& mesh, std::string& error) {
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    Json doc = Json::parse(text, nullptr, false);
    std::string why;
    auto fail = [&](const std::string& reason) {
        error = file + ": " + reason;
        return false;
    };
    if (doc.is_discarded())
        return fail("not valid JSON");
    if (!doc.is_object() || !doc.contains("type") || doc["type"] != "Mesh")
        return fail("\"type\" must be \"Mesh\"");
    // Unknown keys are refused, so a misspelt optional field such as "normal" is reported rather
    // than ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "vertices" && it.key() != "triangles" &&
            it.key() != "normals" && it.key() != "uv" && it.key() != "colors")
            return fail("unknown field \"" + it.key() + "\"");
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    if (!ReadRows(doc, "vertices", 3, 0, true, vertices, why))
        return fail(why);
    if (vertices.empty())
        return fail("\"vertices\" is empty");
    const std::size_t n = vertices.size();
    if (!ReadRows(doc, "normals", 3, n, false, normals, why) || !ReadRows(doc, "uv", 2, n, false, uv, why) ||
        !ReadRows(doc, "colors", 4, n, false, colors, why))
        return fail(why);
    if (!doc.contains("triangles"))
        return fail("\"triangles\" is missing");
    const Json& tris = doc["triangles"];
    if (!tris.is_array() || tris.empty() || tris.size() % 3 != 0)
        return fail("\"triangles\" must be a non-empty array of whole numbers, three a triangle");
    std::vector<std::uint32_t> triangles(tris.size());
    for (std::size_t i = 0; i < tris.size(); ++i) {
        // The test runs on 64 bits before narrowing, or 4294967296 would turn into index 0.
        // Negative numbers and fractions are refused by type; with 4 vertices, 3 passes and 4
        // fails.
        if (!tris[i].is_number_unsigned() || tris[i].get<std::uint64_t>() >= n)
            return fail(Str("\"triangles\"[", i, "] must be a vertex index 0..", n - 1));
        triangles[i] = static_cast<std::uint32_t>(tris[i].get<std::uint64_t>());
    }
    mesh.Clear();
    // Vertices go in before triangles, which Mesh checks against them, and normals come last
    // because working them out needs both.
    mesh.vertices(std::move(vertices));
    mesh.uv(std::move(uv));
    mesh.colors(std::move(colors));
    mesh.triangles(std::move(triangles));
    // Empty means the field was left out: a given empty array already failed the count check, as
    // there is at least one vertex.
    if (normals.empty()) {
        mesh.RecalculateNormals();
    } else {
        mesh.normals(std::move(normals));
    }
    return true;
}

std::unique_ptr<Object> MeshAsset::Load(const std::string& file, const std::string& assetPath,
                                        std::string& error) {
    std::string text, reason;
    if (!ReadFile(file, text, reason))
        return nullptr;
    Json doc = Json::parse(text, nullptr, false);
    // Returns before Parse so that `error` stays untouched for other JSON; a document that calls
    // itself a mesh but breaks a rule gets Parse's message.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("type") || doc["type"] != "Mesh")
        return nullptr;  // not a mesh
    auto mesh = std::make_unique<Mesh>();
    if (!Parse(text, file, *mesh, error))
        return nullptr;
    mesh->name(assetPath);
    return mesh;
}

}  // namespace platform
