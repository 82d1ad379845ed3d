#pragma once
// What the level baker is asked to build, read from one JSON file listing every level:
//   { "levels": [ { "name": "Level01",
//                   "walls": [ { "time": 0.0, "distance": 10, "margin": 0.15 }, ... ] }, ... ] }
// `time` is the normalised motion time whose pose the hole fits (0 to 1), `distance` the metres
// from the previous wall (from the player for the first), `margin` the metres of clearance
// around the pose. Unknown keys and values out of range are refused.

#include <string>
#include <vector>

struct WallDescription {
    float time = 0;
    float distance = 0;
    float margin = 0;
};

struct LevelDescription {
    std::string name;
    std::vector<WallDescription> walls;
};

struct LevelList {
    std::vector<LevelDescription> levels;

    // Fills `out` from the text of a level list; false with `error` naming `file` and the place
    // ("levels[2].walls[0].margin: ...").
    static bool Parse(const std::string& text, const std::string& file, LevelList& out, std::string& error);

    static constexpr float kMaxMargin = 0.5f;
    static constexpr float kMinDistance = 1.0f;  // walls (0.25 m thick) must not touch
    static constexpr float kMaxDistance = 100.0f;
    static constexpr int kMaxWalls = 16;
};
