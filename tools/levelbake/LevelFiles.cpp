/*
 * Turns the baked walls of one level into the text of its files, without touching the disk. Write
 * is the entry point: for each wall it adds a scene object to the gate list and a mesh file to the
 * result, then wraps the gates and the silhouette board into the level's template and adds the
 * level asset. Objects point at each other by id and at other files by store path, so those
 * strings must agree across the functions here. Text turns each finished tree into the final
 * string.
 */
#include "tools/levelbake/LevelFiles.h"

#include <cmath>

#include <nlohmann/json.hpp>

// Written through an ordered JSON tree and an emitter of our own rather than the library's
// dump(2): number rows (positions, sizes, mesh vertices) stay on one line each, which keeps the
// files a person reads (the mask rows, the boxes) short and their diffs small.

using Json = nlohmann::ordered_json;
using platform::Vector2;
using platform::Vector3;

namespace {

// Rounds to four decimals in double, so 0.15f, really 0.150000006, is written as 0.15.
Json Num(float v) {
    double r = std::round(static_cast<double>(v) * 10000.0) / 10000.0;
    return Json(r + 0.0);  // + 0.0 turns -0 into 0
}
Json Row(Vector3 v) {
    return Json::array({Num(v.x), Num(v.y), Num(v.z)});
}
Json Row(Vector2 v) {
    return Json::array({Num(v.x), Num(v.y)});
}

// An empty array does not count as a number row; Emit's general array branch writes it as "[]".
bool IsNumberRow(const Json& v) {
    if (!v.is_array() || v.empty())
        return false;
    for (const Json& e : v)
        if (!e.is_number())
            return false;
    return true;
}

// Writes the value at the current position: the caller has already put down the padding or key,
// and adds the comma or line break after it. `indent` is the column of the closing bracket, and
// children sit two further in.
void Emit(const Json& v, int indent, std::string& out) {
    const std::string pad(static_cast<std::size_t>(indent + 2), ' ');
    // Covers the two and three number rows made by Row. An array of such rows is not itself a
    // number row, so it goes to the general branch and gets one row a line.
    if (IsNumberRow(v) && v.size() <= 4) {
        out += "[";
        for (std::size_t i = 0; i < v.size(); ++i)
            out += (i ? ", " : "") + v[i].dump();
        out += "]";
    } else if (IsNumberRow(v)) {
        // Long index lists: one triangle a line.
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); i += 3) {
            out += pad;
            for (std::size_t k = i; k < i + 3 && k < v.size(); ++k)
                out += (k > i ? ", " : "") + v[k].dump();
            // With 6 indices, i = 0 gives 3 < 6 and a comma, while i = 3 gives 6 < 6, false, and
            // ends the list without one.
            out += i + 3 < v.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    } else if (v.is_array()) {
        if (v.empty()) {
            out += "[]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += pad;
            Emit(v[i], indent + 2, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "]";
    } else if (v.is_object()) {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        std::size_t i = 0;
        // The object iterator has no position, so i counts alongside to tell when the last member
        // is reached.
        for (auto it = v.begin(); it != v.end(); ++it, ++i) {
            // Dumping the key as a JSON string adds the quotes and any escapes.
            out += pad + Json(it.key()).dump() + ": ";
            Emit(it.value(), indent + 2, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
    } else {
        out += v.dump();
    }
}

std::string Text(const Json& v) {
    std::string out;
    Emit(v, 0, out);
    out += "\n";
    return out;
}

Json Object(const std::string& id, const std::string& name, Vector3 position, Vector3 scale, Json components,
            Json children) {
    // The ordered JSON type keeps members in the order they are set here, so the output has a
    // fixed layout.
    Json o;
    o["id"] = id;
    o["name"] = name;
    o["tag"] = "Untagged";
    o["layer"] = 0;
    o["active"] = true;
    o["transform"] = {
        {"position", Row(position)}, {"rotation", Json::array({0, 0, 0})}, {"scale", Row(scale)}};
    o["components"] = std::move(components);
    o["children"] = std::move(children);
    return o;
}

Json Component(const std::string& type, Json fields) {
    Json c;
    c["type"] = type;
    // A component without fields passes a null Json, as SilhouetteView does, and gets an empty
    // object instead of null.
    c["fields"] = fields.is_null() ? Json::object() : std::move(fields);
    return c;
}

Json Asset(const std::string& path) {
    return Json{{"asset", path}};
}

std::vector<std::string> MaskRows(const MaskGrid& solid) {
    std::vector<std::string> rows;
    // Goes from the highest y down so the mask reads upright: in a grid 4 cells high, the first
    // string is y = 3 and the last y = 0.
    for (int y = solid.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < solid.width; ++x)
            row += solid.At(x, y) ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

Json Wall(const std::string& level, int number, const BakedWall& wall) {
    const std::string id = "wall" + std::to_string(number);
    const float cell = WallBaker::kCellSize;
    // The wall is centred on x = 0 and stands on y = 0, so the grid's lower left corner is at
    // (left, 0). The boxes and the mask's `_origin` both use this corner and must stay in step.
    const float left = -WallBaker::kWidth * 0.5f;
    Json boxes = Json::array();
    for (const CellRect& r : wall.boxes) {
        // Converts a rectangle of cells to its centre in metres. If the wall were 3 wide with
        // cells of 0.05, a box at x = 10 with width 4 would be centred at -1.5 + (10 + 2) * 0.05 =
        // -0.9.
        Vector3 centre(left + (static_cast<float>(r.x) + static_cast<float>(r.width) * 0.5f) * cell,
                       (static_cast<float>(r.y) + static_cast<float>(r.height) * 0.5f) * cell, 0);
        Vector3 size(static_cast<float>(r.width) * cell, static_cast<float>(r.height) * cell,
                     WallBaker::kThickness);
        boxes.push_back(Json{{"center", Row(centre)}, {"size", Row(size)}});
    }
    Json components = Json::array();
    components.push_back(
        Component("BoxSetCollider", Json{{"_boxes", boxes}, {"_sharedMaterial", Asset("Physics/Wall")}}));
    components.push_back(Component("GateView", Json{{"_wallPhysicMaterial", Asset("Physics/Wall")}}));
    components.push_back(Component("GateHoleMask", Json{{"_motionTime", Num(wall.description.time)},
                                                        {"_margin", Num(wall.description.margin)},
                                                        {"_cellSize", Num(cell)},
                                                        {"_origin", Row(Vector2(left, 0))},
                                                        {"_rows", MaskRows(wall.solid)}}));
    Json surfaceComponents = Json::array();
    surfaceComponents.push_back(
        Component("MeshFilter", Json{{"_mesh", Asset(LevelFiles::MeshStorePath(level, number))}}));
    // Every other wall in a second colour, so a hole seen against the wall behind it still reads.
    const char* material = number % 2 == 1 ? "Materials/Gate/Wall" : "Materials/Gate/WallAlt";
    surfaceComponents.push_back(Component("MeshRenderer", Json{{"_material", Asset(material)}}));
    Json children = Json::array();
    // The child's id is built from the wall's, as in "wall1surface", which keeps it distinct
    // between walls. It sits at the parent's origin; the wall object alone carries z.
    children.push_back(Object(id + "surface", "Surface", Vector3(0, 0, 0), Vector3(1, 1, 1),
                              surfaceComponents, Json::array()));
    return Object(id, "Wall" + std::to_string(number), Vector3(0, 0, wall.z), Vector3(1, 1, 1), components,
                  children);
}

Json Mesh(const WallMesh& mesh) {
    Json m;
    m["type"] = "Mesh";
    Json vertices = Json::array(), normals = Json::array(), uv = Json::array(), triangles = Json::array();
    for (Vector3 v : mesh.vertices)
        vertices.push_back(Row(v));
    for (Vector3 n : mesh.normals)
        normals.push_back(Row(n));
    for (Vector2 t : mesh.uv)
        uv.push_back(Row(t));
    // Indices are stored as integers, not passed through Num, and Emit later breaks the list into
    // triangles.
    for (std::uint32_t i : mesh.triangles)
        triangles.push_back(i);
    m["vertices"] = vertices;
    m["normals"] = normals;
    m["uv"] = uv;
    m["triangles"] = triangles;
    return m;
}

}  // namespace

// The path has no extension: Wall stores it as the mesh reference, and Write adds ".json" for the
// file name. Building both from here keeps them matching.
std::string LevelFiles::MeshStorePath(const std::string& level, int wallNumber) {
    return "Meshes/" + level + "/Wall" + std::to_string(wallNumber);
}

std::vector<BakedFile> LevelFiles::Write(const std::string& level, const std::vector<BakedWall>& walls) {
    std::vector<BakedFile> files;
    Json gates = Json::array();
    for (std::size_t i = 0; i < walls.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        gates.push_back(Wall(level, number, walls[i]));
        files.push_back({MeshStorePath(level, number) + ".json", Text(Mesh(walls[i].mesh))});
    }
    // The board stands just in front of the first wall, as the level view places it, and covers
    // the slab exactly: the shadow camera frames the same square, so the live shadow on the board
    // falls where the hole is.
    const float firstZ = walls.empty() ? 10.0f : walls.front().z;
    Json boardSurface = Json::array();
    boardSurface.push_back(Component("MeshFilter", Json{{"primitive", "Quad"}}));
    boardSurface.push_back(Component("MeshRenderer", Json{{"_material", Asset("Materials/Gate/Board")}}));
    Json boardChildren = Json::array();
    // The size goes on the quad, not on the board object, whose own scale stays 1.
    boardChildren.push_back(
        Object("boardQuad", "Surface", Vector3(0, 0, 0), Vector3(WallBaker::kWidth, WallBaker::kHeight, 1),
               boardSurface, Json::array()));
    Json boardComponents = Json::array();
    boardComponents.push_back(Component("SilhouetteView", Json()));
    Json rootComponents = Json::array();
    // The "ref" values must equal the ids given to the two root children below.
    rootComponents.push_back(Component(
        "LevelView", Json{{"_gateRoot", Json{{"ref", "gateRoot"}}},
                          {"_silhouette", Json{{"ref", "board"}, {"component", "SilhouetteView"}}}}));
    Json rootChildren = Json::array();
    // The gate root stays at the origin with scale 1, so each wall's local z is also its z in the
    // level.
    rootChildren.push_back(
        Object("gateRoot", "GateRoot", Vector3(0, 0, 0), Vector3(1, 1, 1), Json::array(), gates));
    // The board is centred on its position, so half the height puts its lower edge on y = 0, level
    // with the wall's.
    rootChildren.push_back(Object("board", "Silhouette Board", Vector3(0, WallBaker::kHeight / 2, firstZ - 0.1f),
                                  Vector3(1, 1, 1), boardComponents, boardChildren));
    Json root = Object("level", level, Vector3(0, 0, 0), Vector3(1, 1, 1), rootComponents, rootChildren);
    files.push_back({"LevelViews/" + level + ".json", Text(Json{{"objects", Json::array({root})}})});
    // The level asset names its template by the bare level name, the same name the LevelViews file
    // above carries.
    files.push_back({"Levels/" + level + ".json",
                     Text(Json{{"type", "LevelModel"}, {"fields", Json{{"templateName", level}}}})});
    return files;
}
