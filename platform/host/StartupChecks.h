#pragma once
// What the host checks before the first frame, so that a run that cannot do what its flags ask
// stops at once with exit status 2 instead of running every frame and failing at the end.

#include "platform/host/CommandLine.h"

namespace platform {

class StartupChecks {
public:
    // True when the options can be carried out; otherwise logs one line per problem
    // ("[Host] cannot start: ...") and returns false. May create the --screenshot-every folder.
    // `autoplayAvailable`: the app brought a bot (HostHooks::startAutoplay).
    static bool Pass(const HostOptions& options, bool autoplayAvailable);
    // Whether `path` can be created or overwritten as a file; false with `error` set. Leaves
    // no file behind that was not there before.
    static bool CanWriteFile(const std::string& path, std::string& error);
};

}  // namespace platform
