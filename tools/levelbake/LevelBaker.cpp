/*
 * Runs the level baking command from parsed options to files on disk. Run resolves the default
 * paths, reads and checks the level list, starts an engine, has Bake build the output in memory,
 * then writes it out. Since writing starts after Bake has returned, a character that fails to load
 * leaves the output folder untouched. Run does not look at `help`; that flag is for the caller.
 */
#include "tools/levelbake/LevelBaker.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GameTypes.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tools/levelbake/PoseRaster.h"

using namespace platform;

std::string BakeOptions::Usage() {
    return "usage: sg_bake_levels [--levels FILE] [--out DIR] [--resources DIR]\n"
           "  --levels FILE     the level list (default tools/levels/Levels.json of the source tree)\n"
           "  --out DIR         resource folder to write into (default: the --resources folder)\n"
           "  --resources DIR   resource folder the character is read from (default: resources/)\n"
           "Writes LevelViews/<Name>.json, Levels/<Name>.json and Meshes/<Name>/Wall<k>.json per level.\n";
}

bool BakeOptions::Parse(const std::vector<std::string>& args, BakeOptions& out, std::string& error) {
    out = BakeOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Points at the option the flag fills and stays null for an unknown flag. When a flag is
        // repeated, the last value wins.
        std::string* target = nullptr;
        if (flag == "--help") {
            out.help = true;
            continue;
        }
        if (flag == "--levels")
            target = &out.levelsFile;
        else if (flag == "--out")
            target = &out.outDir;
        else if (flag == "--resources")
            target = &out.resources;
        if (!target) {
            error = "unknown flag '" + flag + "'";
            return false;
        }
        // An empty value is refused because Run reads an empty option as "use the default".
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = flag + " needs a value";
            return false;
        }
        *target = args[++i];
    }
    return true;
}

bool LevelBaker::Bake(const LevelList& list, std::vector<BakedFile>& files, std::string& error) {
    // One raster, loaded once, serves the walls of all levels.
    PoseRaster raster;
    if (!raster.Load(kCharacter, kState, error))
        return false;
    for (const LevelDescription& level : list.levels) {
        std::vector<BakedWall> walls;
        float z = 0;
        for (const WallDescription& wall : level.walls) {
            // The list gives gaps, the baker wants positions: distances 10 and 8 place walls at z
            // = 10 and z = 18. z starts again from 0 for each level.
            z += wall.distance;
            walls.push_back(WallBaker::Bake(raster, wall, z));
        }
        std::vector<BakedFile> levelFiles = LevelFiles::Write(level.name, walls);
        files.insert(files.end(), levelFiles.begin(), levelFiles.end());
    }
    return true;
}

namespace {

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::error_code ec;
    // The error code is not examined: if the folder could not be made, opening the file fails and
    // is reported below.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test after it also catches a write that fails late, such
    // as on a full disk.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

}  // namespace

int LevelBaker::Run(const BakeOptions& options) {
    const std::string levelsFile =
        options.levelsFile.empty() ? std::string(SG_LEVELS_FILE) : options.levelsFile;
    const std::string resources =
        options.resources.empty() ? std::string(SG_DEFAULT_RESOURCES) : options.resources;
    // Falls back to the resolved folder, not the raw option, so it must come after `resources` is
    // set.
    const std::string outDir = options.outDir.empty() ? resources : options.outDir;
    std::string text;
    if (!ReadText(levelsFile, text)) {
        Log::Error("[LevelBaker] reading the level list failed: cannot open " + levelsFile);
        return 1;
    }
    LevelList list;
    std::string error;
    if (!LevelList::Parse(text, levelsFile, list, error)) {
        Log::Error("[LevelBaker] the level list is not usable: " + error);
        return 1;
    }
    // The engine must exist and the types be registered before Bake loads the character, and it
    // must live until Bake is done. It starts after the list is parsed, so a bad list ends the run
    // earlier.
    Engine engine(EngineOptions{1, 64, 64});
    RegisterAllGameTypes();
    Resources::SetRoot(resources);
    std::vector<BakedFile> files;
    if (!Bake(list, files, error)) {
        Log::Error("[LevelBaker] loading '" + std::string(kCharacter) + "' failed: " + error);
        return 1;
    }
    for (const BakedFile& file : files) {
        if (!WriteText(std::filesystem::path(outDir) / file.path, file.text, error)) {
            Log::Error("[LevelBaker] writing failed: " + error);
            return 1;
        }
    }
    Log::Info(
        Str("[LevelBaker] wrote ", list.levels.size(), " level(s), ", files.size(), " file(s) to ", outDir));
    return 0;
}
