#pragma once
// The storage behind a ComputeBuffer, shared with the shaders it is bound to: host memory for the CPU
// backend, a shader-storage buffer object for OpenGL.

#include "host/gpu/ComputeBackend.h"

#include <cstddef>
#include <vector>

namespace Host::Detail {

struct BufferStorage {
    ComputeBackend::Kind backend = ComputeBackend::Cpu;
    int count = 0;
    int stride = 0;
    bool released = false;
    std::vector<std::byte> bytes; // CPU backend
    unsigned glBuffer = 0;        // GL backend

    std::size_t Size() const { return static_cast<std::size_t>(count) * static_cast<std::size_t>(stride); }
};

} // namespace Host::Detail
