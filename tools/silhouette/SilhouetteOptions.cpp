/*
 * Turns command-line arguments into checked options. Parse walks the flags once, using ParseFloat
 * and ParseInt for numbers, and afterwards checks how the flags combine, so their order does not
 * matter. A strip is expanded into the same list of times that --time fills.
 */
#include "tools/silhouette/SilhouetteOptions.h"

#include <cmath>
#include <cstdlib>

namespace {

// True only when the whole text is one finite number; otherwise `out` is untouched. Empty text
// needs its own test, since strtof would stop at once on the terminator and look successful.
// "0.5x", "nan" and overflowing values fail.
bool ParseFloat(const std::string& text, float& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

// The range is tested while the value is still a long, so the cast cannot lose digits, and
// strtol's clamped overflow results fail too. "2.5" fails at the point.
bool ParseInt(const std::string& text, int& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || v < -1000000 || v > 1000000)
        return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// Defaults and limits are repeated here as plain text; keep them in step with the struct's initial
// values and the checks in Parse.
std::string SilhouetteOptions::Usage() {
    return "usage: sg_silhouette --out FILE.png (--time T [--time T ...] | --strip N) [options]\n"
           "  --time T          a normalised motion time, 0 (start) to 1 (end); repeat for a strip\n"
           "  --strip N         N times spread evenly from 0 to 1, side by side (N >= 2)\n"
           "  --out FILE.png    the picture to write\n"
           "  --size PX         width and height of each frame in pixels (default 256, 16..2048)\n"
           "  --white           white background instead of transparent\n"
           "  --character PATH  template to load (default Characters/Player)\n"
           "  --state NAME      animator state to pose (default Sample_Jump)\n"
           "  --resources DIR   resource folder (default: resources/ of the source tree)\n";
}

// On false, `error` holds the reason and `out` may be partly filled.
bool SilhouetteOptions::Parse(const std::vector<std::string>& args, SilhouetteOptions& out,
                              std::string& error) {
    out = SilhouetteOptions{};
    // 0 means no --strip was given; accepted values start at 2.
    int strip = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = flag + " needs a value";
                return false;
            }
            // Advances the loop's own index, so the value is not read again as a flag.
            v = args[++i];
            return true;
        };
        std::string v;
        if (flag == "--help") {
            out.help = true;
        } else if (flag == "--white") {
            out.whiteBackground = true;
        } else if (flag == "--time") {
            float t = 0;
            if (!value(v))
                return false;
            if (!ParseFloat(v, t) || t < 0 || t > 1) {
                error = "--time takes a number from 0 to 1, got '" + v + "'";
                return false;
            }
            out.times.push_back(t);
        } else if (flag == "--strip") {
            if (!value(v))
                return false;
            if (!ParseInt(v, strip) || strip < 2 || strip > 64) {
                error = "--strip takes a whole number from 2 to 64, got '" + v + "'";
                return false;
            }
        } else if (flag == "--size") {
            if (!value(v))
                return false;
            if (!ParseInt(v, out.sizePixels) || out.sizePixels < 16 || out.sizePixels > 2048) {
                error = "--size takes a whole number of pixels from 16 to 2048, got '" + v + "'";
                return false;
            }
        } else if (flag == "--out") {
            if (!value(out.outPath))
                return false;
        } else if (flag == "--character") {
            if (!value(out.characterPath))
                return false;
        } else if (flag == "--state") {
            if (!value(out.state))
                return false;
        } else if (flag == "--resources") {
            if (!value(out.resources))
                return false;
        } else {
            error = "unknown flag '" + flag + "'";
            return false;
        }
    }
    // Help needs no other flags, but a bad flag or value anywhere in the arguments has already
    // failed above.
    if (out.help)
        return true;
    // Must run before the strip is expanded, while `times` holds just the --time values.
    if (strip > 0 && !out.times.empty()) {
        error = "--strip and --time cannot be combined";
        return false;
    }
    // The minimum of 2 keeps the divisor above zero. A strip of 5 gives 0, 0.25, 0.5, 0.75 and 1;
    // without a strip the loop does nothing.
    for (int k = 0; k < strip; ++k)
        out.times.push_back(static_cast<float>(k) / static_cast<float>(strip - 1));
    if (out.times.empty()) {
        error = "give at least one --time or a --strip";
        return false;
    }
    if (out.outPath.empty()) {
        error = "--out FILE.png is required";
        return false;
    }
    return true;
}
