#pragma once
// sg_bake_levels: reads the level list and writes every level's template, level asset and wall
// meshes into a resource folder. Walls are cut around the character posed by the animation
// code, so re-running it after the character or the list changed keeps the holes true.

#include <string>
#include <vector>

#include "tools/levelbake/LevelDescription.h"
#include "tools/levelbake/LevelFiles.h"

struct BakeOptions {
    std::string levelsFile;  // empty: tools/levels/Levels.json of the source tree
    std::string resources;   // where the character is read from; empty: the source tree's resources/
    std::string outDir;      // where the files go; empty: the same folder as `resources`
    bool help = false;

    // Fills `out` from the arguments after the program name; false with `error` naming the flag.
    static bool Parse(const std::vector<std::string>& args, BakeOptions& out, std::string& error);
    static std::string Usage();
};

class LevelBaker {
public:
    static constexpr const char* kCharacter = "Characters/Player";
    static constexpr const char* kState = "Sample_Jump";

    // Needs a current engine with every type registered and the store rooted at the character's
    // folder. The walls of each level stand one after another along +z from the player.
    static bool Bake(const LevelList& list, std::vector<BakedFile>& files, std::string& error);
    // The whole command; returns the exit status (0 written, 1 failed), the reason logged.
    static int Run(const BakeOptions& options);
};
