// sg_silhouette: writes a character's silhouette at motion times to a PNG, to see and compare
// poses. `sg_silhouette --strip 9 --out jump.png` shows the jump at 0, 0.125, ..., 1.

#include <cstdio>
#include <string>
#include <vector>

#include "tools/silhouette/SilhouetteOptions.h"
#include "tools/silhouette/SilhouetteRenderer.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SilhouetteOptions options;
    std::string error;
    if (!SilhouetteOptions::Parse(args, options, error)) {
        std::fprintf(stderr, "sg_silhouette: %s\n%s", error.c_str(), SilhouetteOptions::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(SilhouetteOptions::Usage().c_str(), stdout);
        return 0;
    }
    return SilhouetteRenderer::Run(options);
}
