// sg_bake_levels: bakes the walls of every level of tools/levels/Levels.json into resources/.
// `sg_bake_levels --out /tmp/levels` writes them elsewhere, to compare.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/levelbake/LevelBaker.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    BakeOptions options;
    std::string error;
    if (!BakeOptions::Parse(args, options, error)) {
        std::fprintf(stderr, "sg_bake_levels: %s\n%s", error.c_str(), BakeOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(BakeOptions::Usage().c_str(), stdout);
        return 0;
    }
    return LevelBaker::Run(options);
}
