#pragma once
// Runs the engine for the executable: checks the flags' files, opens the event file, loads the
// scene, drives frames in a window or headless, prints the --stats summary, and returns the exit
// status (0 done; 2 a flag cannot be carried out or the scene could not be loaded; 1 a picture
// that was asked for could not be written after all, e.g. a full disk).

#include <functional>

#include "platform/host/CommandLine.h"

namespace platform {

class Scene;

struct HostHooks {
    // Registers the serializable types of every layer (called once the engine exists).
    std::function<void()> registerTypes;
    // Puts the bot into the scene just loaded (window and headless alike); called only for
    // --autoplay. Unset: the build has no bot and --autoplay is refused before the first frame.
    std::function<void(Scene&)> startAutoplay;
};

class Host {
public:
    static int Run(const HostOptions& options, const HostHooks& hooks);
};

}  // namespace platform
