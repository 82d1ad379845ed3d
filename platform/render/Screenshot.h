#pragma once
// PNG files of what the screen cameras drew, and of textures.

#include <string>

namespace platform {

class Texture2D;

class Screenshot {
public:
    // Writes the screen target as a PNG; false (error logged) without a context or when the file
    // cannot be written.
    static bool CaptureScreen(const std::string& pngPath);
    static bool WriteTexture(const Texture2D& texture, const std::string& pngPath);
    // Writes RGBA8 rows given bottom row first.
    static bool WritePng(const std::string& pngPath, int width, int height,
                         const unsigned char* rgbaBottomUp);
};

}  // namespace platform
