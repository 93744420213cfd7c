#pragma once
// The storage behind a random-write float texture, shared with the shaders it is bound to: host memory
// for the CPU backend (uploaded by the renderer when it changed), a GL texture for OpenGL.

#include "host/gpu/ComputeBackend.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Host::Detail {

struct ImageStorage {
    ImageStorage(ComputeBackend::Kind backend, int width, int height);
    ~ImageStorage();
    ImageStorage(const ImageStorage&) = delete;
    ImageStorage& operator=(const ImageStorage&) = delete;

    ComputeBackend::Kind backend = ComputeBackend::Cpu;
    int width = 0;
    int height = 0;
    std::vector<glm::vec4> texels; // CPU backend, row by row (texel x, y at y * width + x)
    unsigned glTexture = 0;        // GL backend: RGBA32F, point sampled, clamped
    // Grows whenever a kernel may have written the texels.
    std::uint32_t revision = 1;
};

} // namespace Host::Detail
