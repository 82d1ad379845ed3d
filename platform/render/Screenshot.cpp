/*
 * Turns pixels into PNG files. CaptureScreen reads the screen target back and forces it opaque,
 * WriteTexture passes a texture's pixels on unchanged, and both end in WritePng, which checks the
 * input and logs a failed write. Pixels are RGBA8 with the bottom row first throughout.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include <vector>

#include "platform/core/Log.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Texture2D.h"

namespace platform {

bool Screenshot::WritePng(const std::string& pngPath, int width, int height,
                          const unsigned char* rgbaBottomUp) {
    if (width <= 0 || height <= 0 || !rgbaBottomUp) {
        Log::Error(Str("[Render] screenshot '", pngPath, "' not written: no pixels"));
        return false;
    }
    // PNG rows run top to bottom; GL's run bottom to top.
    stbi_flip_vertically_on_write(1);
    // Four one-byte channels without padding make a row of width * 4 bytes, so 100 pixels take
    // 400.
    if (!stbi_write_png(pngPath.c_str(), width, height, 4, rgbaBottomUp, width * 4)) {
        Log::Error(Str("[Render] screenshot '", pngPath, "' not written: the file cannot be created"));
        return false;
    }
    return true;
}

bool Screenshot::CaptureScreen(const std::string& pngPath) {
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    if (!RenderDevice::ReadScreenPixels(rgba, w, h)) {
        Log::Error(
            Str("[Render] screenshot '", pngPath, "' not taken: nothing has been drawn (no GL context)"));
        return false;
    }
    // The screen is opaque whatever alpha the cameras left behind.
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return WritePng(pngPath, w, h, rgba.data());
}

bool Screenshot::WriteTexture(const Texture2D& texture, const std::string& pngPath) {
    // Color32 is handed over as raw bytes, so it must stay four bytes in r, g, b, a order.
    const auto& px = texture.GetPixels32();
    return WritePng(pngPath, texture.width(), texture.height(),
                    reinterpret_cast<const unsigned char*>(px.data()));
}

}  // namespace platform
