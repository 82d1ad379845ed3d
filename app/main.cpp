// shadowgates: the game in a window, or headless for tests, benchmarks and the bot.

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameTypes.h"
#include "game/autoplay/AutoplayBot.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/host/CommandLine.h"
#include "platform/host/Host.h"

int main(int argc, char** argv) {
    // Skips argv[0], the program's own name, so Parse sees only the arguments.
    std::vector<std::string> args(argv + 1, argv + argc);
    platform::HostOptions options;
    std::string error;
    if (!platform::CommandLine::Parse(args, options, error)) {
        // A bad command line goes to stderr with exit code 2, while requested help goes to stdout
        // with 0, so scripts can tell them apart.
        std::fprintf(stderr, "shadowgates: %s\n%s", error.c_str(), platform::CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(platform::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    // The hooks are only stored here; the host receives them in Run, whose result becomes the exit
    // code.
    platform::HostHooks hooks;
    hooks.registerTypes = RegisterAllGameTypes;
    hooks.startAutoplay = [](platform::Scene& scene) {
        scene.CreateObject("Autoplay").AddComponent<AutoplayBot>();
        platform::Log::Info("[Autoplay] the bot plays: it drags on the play surface like a finger");
    };
    return platform::Host::Run(options, hooks);
}
