#pragma once
// A 2D texture whose pixels live on the CPU; Apply uploads them (and rebuilds the mipmaps) to the
// GL texture when a context exists. Rows are stored bottom row first, as GL reads them.

#include <cstdint>
#include <vector>

#include "platform/core/MathTypes.h"
#include "platform/render/Texture.h"

namespace platform {

enum class TextureFormat { RGBA32, RGB24, R8, Alpha8 };

struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

class Texture2D final : public Texture {
public:
    Texture2D();
    // `mipChain`: keep a full mipmap chain, rebuilt by Apply.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = true);
    ~Texture2D() override;

    TextureFormat format() const { return _format; }
    int mipmapCount() const;

    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    // Row by row from the bottom-left corner; the whole texture.
    std::vector<Color> GetPixels() const;
    // Refused (error logged) when the count does not match the texture's size.
    bool SetPixels(const std::vector<Color>& colors);
    const std::vector<Color32>& GetPixels32() const { return _pixels; }
    bool SetPixels32(const std::vector<Color32>& colors);
    // Reads the rectangle `source` (pixels, origin bottom-left) of the active render target into
    // this texture at (destX, destY). Call Apply to show the change.
    void ReadPixels(Rect source, int destX, int destY);
    // Uploads the CPU pixels (and rebuilds mipmaps when the texture has them).
    void Apply(bool updateMipmaps = true);
    // Changes the size; the pixels become transparent black.
    void Reinitialize(int width, int height);

    // Every live Texture2D of the process, for leak checks.
    static int instanceCount();

    unsigned BindableName() override;

private:
    void Release();
    std::vector<Color32> _pixels;
    TextureFormat _format = TextureFormat::RGBA32;
    bool _mipChain = true;
    bool _dirty = true;
    unsigned _gl = 0;
    unsigned _generation = 0;
};

}  // namespace platform
