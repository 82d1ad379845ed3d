#pragma once
// The command line of the shadowgates executable.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"

namespace platform {

struct HostOptions {
    bool headless = false;
    bool help = false;
    std::string resources;  // empty: the resources folder that ships with the build
    std::string scene = "Scenes/Game";
    int frames = -1;                 // -1: run until the window closes (headless: 600)
    std::optional<float> frameTime;  // fixed frame time in seconds for reproducible runs
    unsigned seed = 0;
    int width = kDefaultScreenWidth;
    int height = kDefaultScreenHeight;
    std::string screenshot;   // PNG of the last frame
    int screenshotEvery = 0;  // every Nth frame into screenshotDir
    std::string screenshotDir;
    // Pictures taken when an event of a kind first happens (optionally some frames later).
    struct EventShot {
        std::string kind;
        int occurrence = 1;  // the Nth event of the kind
        int delayFrames = 0;
        std::string file;
    };
    std::vector<EventShot> screenshotOn;
    std::string inputScript;  // scripted pointer events
    bool autoplay = false;
    std::string eventsFile;          // one JSON object a line
    bool stats = false;              // a summary at exit, and a "frame" record a frame in the event file
    bool uncapped = false;           // the window does not pace frames to the target frame rate
    std::optional<float> fixedStep;  // physics step in seconds; unset: the engine's default
    bool shaderCache = true;         // linked programs kept in the user's cache folder between runs
};

class CommandLine {
public:
    // Returns false with `error` set for an unknown flag or a bad value.
    static bool Parse(const std::vector<std::string>& args, HostOptions& out, std::string& error);
    static std::string Usage();
};

}  // namespace platform
