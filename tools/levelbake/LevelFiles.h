#pragma once
// The files of one baked level, as text: the level template (LevelViews/<Name>), the level
// asset (Levels/<Name>) and one mesh per wall (Meshes/<Name>/Wall<k>). Numbers are rounded to
// 0.1 mm and written in their shortest form, so the same walls always give the same bytes.

#include <string>
#include <vector>

#include "tools/levelbake/WallBaker.h"

struct BakedFile {
    std::string path;  // relative to the resource folder, with ".json"
    std::string text;
};

class LevelFiles {
public:
    static std::string MeshStorePath(const std::string& level, int wallNumber);
    static std::vector<BakedFile> Write(const std::string& level, const std::vector<BakedWall>& walls);
};
