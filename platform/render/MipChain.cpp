#include "platform/render/MipChain.h"

#include <algorithm>

// Built here rather than by glGenerateMipmap: on the software rasteriser the first
// glGenerateMipmap of a process compiles the driver's blit shaders, tens of milliseconds of a
// start-up that only loads a few small textures. A box filter on the CPU costs microseconds at
// these sizes.

namespace platform {

bool HalveMipLevel(const std::vector<Color32>& src, int& width, int& height, std::vector<Color32>& dst) {
    if (width <= 1 && height <= 1)
        return false;
    const int w = std::max(1, width / 2);
    const int h = std::max(1, height / 2);
    dst.resize(static_cast<std::size_t>(w) * h);
    auto at = [&](int x, int y) -> const Color32& {
        return src[static_cast<std::size_t>(std::min(y, height - 1)) * width + std::min(x, width - 1)];
    };
    auto mean = [](int a, int b, int c, int d) { return static_cast<std::uint8_t>((a + b + c + d + 2) / 4); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color32& p = at(2 * x, 2 * y);
            const Color32& q = at(2 * x + 1, 2 * y);
            const Color32& r = at(2 * x, 2 * y + 1);
            const Color32& s = at(2 * x + 1, 2 * y + 1);
            dst[static_cast<std::size_t>(y) * w + x] =
                Color32{mean(p.r, q.r, r.r, s.r), mean(p.g, q.g, r.g, s.g), mean(p.b, q.b, r.b, s.b),
                        mean(p.a, q.a, r.a, s.a)};
        }
    width = w;
    height = h;
    return true;
}

}  // namespace platform
