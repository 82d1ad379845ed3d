#pragma once
// What sg_silhouette is asked to draw: which character and state, at which motion times, into
// which PNG. Parsed from the command line without touching the engine, so bad flags are refused
// before anything loads.

#include <string>
#include <vector>

struct SilhouetteOptions {
    std::string resources;  // empty: the source tree's resources/
    std::string characterPath = "Characters/Player";
    std::string state = "Sample_Jump";
    // Normalised motion times (0 start, 1 end), drawn left to right.
    std::vector<float> times;
    std::string outPath;
    int sizePixels = 256;  // of each square frame
    bool whiteBackground = false;
    bool help = false;

    // Fills `out` from the arguments after the program name; false with `error` naming the flag.
    static bool Parse(const std::vector<std::string>& args, SilhouetteOptions& out, std::string& error);
    static std::string Usage();
};
