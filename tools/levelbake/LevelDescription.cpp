/*
 * Turns the text of a level list into checked LevelDescription values. Parse walks the JSON from
 * the top down and stops at the first problem, with Reader composing the message from the file
 * name, the place and the reason. Each object has its keys checked before its values are read, so
 * a misspelt optional-looking key is reported as unknown. A level joins the output after its walls
 * have passed.
 */
#include "tools/levelbake/LevelDescription.h"

#include <cmath>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

namespace {

// Holds references to Parse's arguments, so it must not outlive that call.
struct Reader {
    const std::string& file;
    std::string& error;

    // Returns false in each case, which lets a caller report and leave in one statement.
    bool Fail(const std::string& where, const std::string& why) {
        error = file + ": " + where + ": " + why;
        return false;
    }
    // Every key of `object` must be one of `allowed`.
    bool OnlyKeys(const Json& object, const std::string& where, std::initializer_list<const char*> allowed) {
        // A wall key "margins" yields the place "levels[0].walls[1].margins". At the top level
        // `where` is empty and the key stands alone, without a leading dot.
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (const char* key : allowed)
                known = known || it.key() == key;
            if (!known)
                return Fail(where.empty() ? it.key() : where + "." + it.key(), "unknown key");
        }
        return true;
    }
    bool Number(const Json& object, const std::string& where, const char* key, float low, float high,
                float& out) {
        const std::string at = where + "." + key;
        auto it = object.find(key);
        if (it == object.end())
            return Fail(at, "missing");
        // The type test comes first because reading a string as a double would throw. The range,
        // both ends included, is tested before narrowing to float: 100.000000001 is refused for a
        // limit of 100, though as a float it would round to 100.
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < low ||
            it->get<double>() > high)
            return Fail(
                at, "expected a number from " + Short(low) + " to " + Short(high) + ", got " + it->dump());
        out = it->get<float>();
        return true;
    }
    // Stream formatting gives "0.5" where std::to_string would give "0.500000".
    static std::string Short(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
};

// Level names become file and folder names in LevelFiles, so separators, dots and spaces are kept
// out. The explicit ranges do not depend on the locale.
bool IsName(const std::string& s) {
    if (s.empty() || s.size() > 64)
        return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

}  // namespace

bool LevelList::Parse(const std::string& text, const std::string& file, LevelList& out, std::string& error) {
    out = LevelList{};
    Reader r{file, error};
    // The last argument turns exceptions off; bad text then comes back as a discarded value.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded())
        return r.Fail("top", "not valid JSON");
    if (!root.is_object())
        return r.Fail("top", "expected an object with \"levels\"");
    if (!r.OnlyKeys(root, "", {"levels"}))
        return false;
    auto levels = root.find("levels");
    if (levels == root.end() || !levels->is_array() || levels->empty())
        return r.Fail("levels", "expected a list of at least one level");
    std::set<std::string> names;
    for (std::size_t i = 0; i < levels->size(); ++i) {
        const Json& level = (*levels)[i];
        const std::string where = "levels[" + std::to_string(i) + "]";
        if (!level.is_object())
            return r.Fail(where, "expected an object with \"name\" and \"walls\"");
        if (!r.OnlyKeys(level, where, {"name", "walls"}))
            return false;
        LevelDescription d;
        auto name = level.find("name");
        if (name == level.end() || !name->is_string() || !IsName(name->get<std::string>()))
            return r.Fail(where + ".name", "expected a name of 1 to 64 letters, digits or '_'");
        d.name = name->get<std::string>();
        // insert reports false in `second` when the name is already in the set. Two levels of one
        // name would write to the same paths.
        if (!names.insert(d.name).second)
            return r.Fail(where + ".name", "'" + d.name + "' is already a level of the list");
        auto walls = level.find("walls");
        if (walls == level.end() || !walls->is_array() || walls->empty() ||
            walls->size() > static_cast<std::size_t>(kMaxWalls))
            return r.Fail(where + ".walls",
                          "expected a list of 1 to " + std::to_string(kMaxWalls) + " walls");
        for (std::size_t k = 0; k < walls->size(); ++k) {
            const Json& wall = (*walls)[k];
            const std::string at = where + ".walls[" + std::to_string(k) + "]";
            if (!wall.is_object())
                return r.Fail(at, "expected an object with \"time\", \"distance\" and \"margin\"");
            if (!r.OnlyKeys(wall, at, {"time", "distance", "margin"}))
                return false;
            WallDescription w;
            // The chain stops at the first bad field, so `error` keeps that field's message.
            if (!r.Number(wall, at, "time", 0, 1, w.time) ||
                !r.Number(wall, at, "distance", kMinDistance, kMaxDistance, w.distance) ||
                !r.Number(wall, at, "margin", 0, kMaxMargin, w.margin))
                return false;
            d.walls.push_back(w);
        }
        out.levels.push_back(std::move(d));
    }
    return true;
}
