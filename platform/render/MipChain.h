#pragma once
// The next smaller level of a texture's mipmap chain, built on the CPU: each pixel the rounded
// mean of the 2 x 2 block above it (the block clamped to the level's edge), sizes halved and
// floored as GL's chain has them, never below 1.

#include <vector>

#include "platform/render/Texture2D.h"

namespace platform {

// `src` is width x height, bottom row first; `dst` becomes the next level and `width`, `height`
// its size. False (nothing changed) when the level is already 1 x 1.
bool HalveMipLevel(const std::vector<Color32>& src, int& width, int& height, std::vector<Color32>& dst);

}  // namespace platform
