/*
 * Allocates a zeroed float image, either as host texels or as a GL texture, and frees the texture
 * with the object.
 */
#include "host/gpu/ImageStorage.h"

#include "host/gl/GLContext.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

namespace Host::Detail {

ImageStorage::ImageStorage(ComputeBackend::Kind kind, int w, int h) : backend(kind), width(w), height(h) {
    if (backend == ComputeBackend::Cpu) {
        texels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), glm::vec4(0.0f));
        return;
    }
    // Without a context glTexture stays 0, which Dispatch reports as a texture not set.
    if (!GLContext::Main()) return;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA32F, width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const float zero[4] = {0, 0, 0, 0};
    // glTexStorage2D leaves the contents undefined, so the texels are cleared to match the CPU
    // branch.
    glClearTexImage(texture, 0, GL_RGBA, GL_FLOAT, zero);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexture = texture;
}

ImageStorage::~ImageStorage() {
    // The host texels free themselves; only the texture needs a context.
    if (glTexture && GLContext::Main()) glDeleteTextures(1, &glTexture);
}

} // namespace Host::Detail
