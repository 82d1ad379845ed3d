#pragma once
// Runs the engine for the executable: loads the scene, drives frames, and returns the exit
// status (0 done, 2 the scene could not be loaded or a path was refused).

#include <functional>

#include "platform/host/CommandLine.h"

namespace platform {

struct HostHooks {
    // Registers the serializable types of every layer (called once the engine exists).
    std::function<void()> registerTypes;
};

class Host {
public:
    static int Run(const HostOptions& options, const HostHooks& hooks);

private:
    static int RunHeadless(const HostOptions& options, const HostHooks& hooks);
};

}  // namespace platform
