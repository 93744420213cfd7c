#pragma once
// The CPU backend's kernels: C++ twins of the GLSL kernels, registered by shader and kernel name.
//
// A kernel is a function given the dispatch's parameters and group counts; it runs every group itself
// (group index x, y, z from 0 to the counts minus 1), as the GLSL kernel's threads would.

#include "host/gpu/ComputeValue.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

namespace Detail {
struct BufferStorage;
struct ImageStorage;
} // namespace Detail

// A bound float texture as a CPU kernel sees it: texel (x, y) at texels[y * width + x].
struct CpuImage {
    std::span<glm::vec4> texels;
    int width = 0;
    int height = 0;
};

// What a CPU kernel sees of one dispatch.
class CpuKernelArgs {
public:
    using Buffers = std::map<std::string, std::shared_ptr<Detail::BufferStorage>, std::less<>>;
    using Images = std::map<std::string, std::shared_ptr<Detail::ImageStorage>, std::less<>>;
    CpuKernelArgs(std::string_view shader, std::string_view kernel, const ComputeValues& values,
                  const Buffers& buffers, const Images& images = {});

    // The bound buffer's elements as T (sizeof(T) must equal the stride); empty, with one logged error
    // naming the buffer, when none is bound, it was released or the stride differs.
    template <class T> std::span<T> Buffer(std::string_view name) const {
        std::span<std::byte> bytes = Bytes(name, sizeof(T));
        return {reinterpret_cast<T*>(bytes.data()), bytes.size() / sizeof(T)};
    }
    // The bound texture; empty, with one logged error naming it, when none is bound.
    CpuImage Image(std::string_view name) const;
    // Parameters by name; a name never set reads as zero (as an unset GLSL uniform does).
    bool Bool(std::string_view name) const;
    int Int(std::string_view name) const;
    float Float(std::string_view name) const;
    glm::vec4 Vector(std::string_view name) const;
    glm::mat4 Matrix(std::string_view name) const;

    // True when a Buffer call failed; the kernel should then do nothing.
    bool Failed() const { return !m_errors.empty(); }
    // Why, one text per failed call; the shader logs each once.
    const std::vector<std::string>& Errors() const { return m_errors; }

private:
    std::span<std::byte> Bytes(std::string_view name, std::size_t elementSize) const;
    const ComputeValue* Find(std::string_view name) const;

    std::string_view m_shader;
    std::string_view m_kernel;
    const ComputeValues& m_values;
    const Buffers& m_buffers;
    const Images& m_images;
    mutable std::vector<std::string> m_errors;
};

using CpuKernel = std::function<void(const CpuKernelArgs& args, glm::uvec3 groups)>;

class CpuKernels {
public:
    // Registers `kernel` as kernel `kernelName` of shader `shaderName`; a later registration of the
    // same pair replaces it. Kernels keep their order of registration (their handle order).
    static void Register(std::string shaderName, std::string kernelName, CpuKernel kernel,
                         glm::uvec3 threadGroupSize = {1, 1, 1});
    // The thread-group size it was registered with; (1, 1, 1) when there is no such kernel.
    static glm::uvec3 ThreadGroupSize(std::string_view shaderName, std::string_view kernelName);
    // The kernel names of a shader in registration order; empty when the shader has none.
    static std::vector<std::string> Kernels(std::string_view shaderName);
    // The kernel, or null.
    static const CpuKernel* Find(std::string_view shaderName, std::string_view kernelName);
};

// Registers a kernel at static-initialisation time, next to its definition.
struct CpuKernelRegistration {
    CpuKernelRegistration(std::string shaderName, std::string kernelName, CpuKernel kernel,
                          glm::uvec3 threadGroupSize = {1, 1, 1}) {
        CpuKernels::Register(std::move(shaderName), std::move(kernelName), std::move(kernel),
                             threadGroupSize);
    }
};

// The kernels' random numbers, as their GLSL twins compute them: a PCG hash of a 32-bit state, and a
// uniform value in [0, 1) from its top 24 bits.
inline std::uint32_t KernelHash(std::uint32_t value) {
    std::uint32_t state = value * 747796405u + 2891336453u;
    std::uint32_t word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return (word >> 22u) ^ word;
}

inline float KernelRandom01(std::uint32_t& state) {
    state = KernelHash(state);
    return static_cast<float>(state >> 8u) * (1.0f / 16777216.0f);
}

} // namespace Host
