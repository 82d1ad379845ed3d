/*
 * Turns the program's arguments into a HostOptions, or into one error message for the first
 * argument it cannot accept. Parse walks the list once from left to right: two local lambdas fetch
 * the argument after a flag and move the index past it, while ToInt and ToSeconds hold numbers to
 * the bounds each flag gives them. Values go straight into the caller's options as they are read,
 * so an absent flag keeps the value the options came in with.
 */
#include "platform/host/CommandLine.h"

#include <cstdlib>
#include <sstream>

namespace platform {
namespace {
// Succeeds only when the whole string is a decimal number in [lo, hi]; otherwise `out` is left
// alone. "12a" is refused because strtoll stops at the "a", short of the terminator. A number too
// big for long long comes back as that type's limit, which the callers' bounds then refuse.
bool ToInt(const std::string& s, long long lo, long long hi, long long& out) {
    // With an empty string `end` already points at the terminator, so the check below would take
    // it for a valid 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}
// Seconds in (lo, hi] when `lowIncluded` is false, [lo, hi] when it is true.
bool ToSeconds(const std::string& s, float lo, bool lowIncluded, float hi, float& out) {
    if (s.empty())
        return false;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // The comparisons are written as negated successes so that "nan", which strtof accepts, fails
    // them: every ordered comparison with NaN is false.
    if (*end != '\0' || !(lowIncluded ? v >= lo : v > lo) || !(v <= hi))
        return false;
    out = v;
    return true;
}
}  // namespace

// Kept in step with Parse by hand. The default screen size is spelled out here, while HostOptions
// takes it from constants, so a change there needs one here too.
std::string CommandLine::Usage() {
    return "usage: shadowgates [flags]\n"
           "  --headless              run without a window\n"
           "  --resources DIR         resource folder (default: the one shipped with the build)\n"
           "  --scene PATH            scene to load, a store path such as Scenes/Game\n"
           "  --frames N              stop after N frames (headless default 600)\n"
           "  --frame-time S          fixed frame time in seconds (reproducible runs)\n"
           "  --seed N                seed of the shared random generator\n"
           "  --size WxH              screen size in pixels (default 810x1755)\n"
           "  --screenshot FILE       write the last frame to a PNG (offscreen when headless)\n"
           "  --screenshot-every N DIR  write every Nth frame to DIR as PNGs\n"
           "  --screenshot-on KIND[#N][+F] FILE  a PNG F frames after the Nth event of KIND\n"
           "  --input FILE            scripted pointer events\n"
           "  --autoplay              the bot plays\n"
           "  --events FILE           write events and log lines, one JSON object a line\n"
           "  --stats                 print frame statistics at exit; a frame record a frame in --events\n"
           "  --uncapped              do not pace the window to 60 fps\n"
           "  --fixed-step S          physics step in seconds, 0.0001 to 1 (default 0.02)\n"
           "  --no-shader-cache       compile every shader, keep no program binaries\n"
           "  --help                  this text\n";
}

// `args` must not include the program name, since index 0 is already read as a flag. A repeated
// flag overwrites its earlier value, except --screenshot-on, which adds an entry each time. After
// a false return `out` still holds what was read before the error.
bool CommandLine::Parse(const std::vector<std::string>& args, HostOptions& out, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "flag " + a + " needs a value";
                return false;
            }
            // Advancing `i` here keeps the loop from reading the value as a flag. `a` still refers
            // to the flag itself, so later messages name it correctly.
            v = args[++i];
            return true;
        };
        // A path flag given an empty value (an unset shell variable) must not fall back silently.
        auto path = [&](std::string& v) {
            if (!value(v))
                return false;
            if (v.empty()) {
                error = "flag " + a + " needs a path, got ''";
                return false;
            }
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--stats") {
            out.stats = true;
        } else if (a == "--uncapped") {
            out.uncapped = true;
        } else if (a == "--no-shader-cache") {
            out.shaderCache = false;
        } else if (a == "--resources") {
            if (!path(out.resources))
                return false;
        } else if (a == "--scene") {
            if (!path(out.scene))
                return false;
        } else if (a == "--input") {
            if (!path(out.inputScript))
                return false;
        } else if (a == "--events") {
            if (!path(out.eventsFile))
                return false;
        } else if (a == "--screenshot") {
            if (!path(out.screenshot))
                return false;
        } else if (a == "--screenshot-on") {
            // --screenshot-on KIND[#N][+FRAMES] FILE
            HostOptions::EventShot shot;
            if (!value(v))
                return false;
            // For "Win#2+30" hash is 3 and plus is 5, giving kind "Win", occurrence 2 and delay
            // 30. A missing mark is npos, the largest size_t, so min cuts at whichever mark
            // exists, or keeps the whole string when there is none.
            const std::size_t plus = v.find('+');
            const std::size_t hash = v.find('#');
            shot.kind = v.substr(0, std::min(plus, hash));
            const std::string bad =
                "--screenshot-on needs KIND, KIND#N or KIND+FRAMES (whole numbers), got '" + v + "'";
            if (hash != std::string::npos) {
                // The occurrence runs from the "#" to the "+" or the end. In "Win+3#2" the "+"
                // comes first, so end (3) is below hash (5) and the text is refused before the
                // length subtraction can wrap around.
                const std::size_t end = plus == std::string::npos ? v.size() : plus;
                if (end < hash || !ToInt(v.substr(hash + 1, end - hash - 1), 1, 1000000, n)) {
                    error = bad;
                    return false;
                }
                shot.occurrence = static_cast<int>(n);
            }
            if (plus != std::string::npos) {
                if (!ToInt(v.substr(plus + 1), 0, 100000, n)) {
                    error = bad;
                    return false;
                }
                shot.delayFrames = static_cast<int>(n);
            }
            // Catches an empty argument as well as one that starts with a mark, such as "#2".
            if (shot.kind.empty() || shot.kind.find('"') != std::string::npos) {
                error = "--screenshot-on needs an event kind, got '" + v + "'";
                return false;
            }
            // Takes a second argument after the flag; the entry is added only once its file is
            // known.
            if (!path(shot.file))
                return false;
            out.screenshotOn.push_back(shot);
        } else if (a == "--frames") {
            if (!value(v))
                return false;
            // 0 is accepted and stays distinct from the default of -1, which means no limit.
            if (!ToInt(v, 0, 100000000, n)) {
                error = "--frames needs a whole number >= 0, got '" + v + "'";
                return false;
            }
            out.frames = static_cast<int>(n);
        } else if (a == "--frame-time") {
            if (!value(v))
                return false;
            float f = 0;
            // The lower bound is excluded here, so "0" is refused; a frame time of zero would
            // never advance the clock.
            if (!ToSeconds(v, 0.0f, false, 10.0f, f)) {
                error = "--frame-time needs seconds in (0, 10], got '" + v + "'";
                return false;
            }
            out.frameTime = f;
        } else if (a == "--fixed-step") {
            if (!value(v))
                return false;
            float f = 0;
            // The engine's clock cannot step finer than 0.0001 s; a coarser step than 1 s is no
            // simulation anyone means.
            if (!ToSeconds(v, 0.0001f, true, 1.0f, f)) {
                error = "--fixed-step needs seconds in [0.0001, 1], got '" + v + "'";
                return false;
            }
            out.fixedStep = f;
        } else if (a == "--seed") {
            if (!value(v))
                return false;
            // The upper bound is the largest 32-bit unsigned value, so the cast below loses
            // nothing.
            if (!ToInt(v, 0, 4294967295LL, n)) {
                error = "--seed needs a whole number >= 0, got '" + v + "'";
                return false;
            }
            out.seed = static_cast<unsigned>(n);
        } else if (a == "--size") {
            if (!value(v))
                return false;
            std::size_t x = v.find('x');
            long long w = 0, h = 0;
            // The npos test must come first: npos + 1 wraps to 0, and the height would then be
            // read from the start of the string. "810x1755x2" fails because "1755x2" is not wholly
            // a number.
            if (x == std::string::npos || !ToInt(v.substr(0, x), 16, 16384, w) ||
                !ToInt(v.substr(x + 1), 16, 16384, h)) {
                error = "--size needs WxH in pixels, got '" + v + "'";
                return false;
            }
            out.width = static_cast<int>(w);
            out.height = static_cast<int>(h);
        } else if (a == "--screenshot-every") {
            if (!value(v))
                return false;
            // The minimum is 1 because 0 is the field's default, the state without this flag. The
            // folder follows as a second argument.
            if (!ToInt(v, 1, 100000000, n)) {
                error = "--screenshot-every needs N >= 1, got '" + v + "'";
                return false;
            }
            out.screenshotEvery = static_cast<int>(n);
            if (!path(out.screenshotDir))
                return false;
        } else {
            // Flags match by their exact text, so "--frames=10" ends up here; a value has to be an
            // argument of its own.
            error = "unknown flag '" + a + "'";
            return false;
        }
    }
    return true;
}

}  // namespace platform
