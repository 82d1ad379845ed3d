/*
 * Turns a filter and wrap mode into GL parameters on whichever texture is bound to GL_TEXTURE_2D,
 * so the caller must bind its own first.
 */
#include "platform/render/Texture.h"

#include "platform/render/GL.h"

namespace platform {

void Texture::ApplySampler(FilterMode filter, TextureWrapMode wrap, bool hasMipmaps) {
    GLint minFilter = GL_LINEAR;
    GLint magFilter = GL_LINEAR;
    if (filter == FilterMode::Point) {
        minFilter = magFilter = GL_NEAREST;
    } else if (hasMipmaps) {
        // GL accepts mipmap modes for minifying only, so magFilter stays linear here.
        minFilter = filter == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
    }
    const GLint wrapMode = wrap == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
}

}  // namespace platform
