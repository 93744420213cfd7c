#pragma once
// The backends behind ComputeShader: a built shader that can run its kernels.

#include "host/gpu/BufferStorage.h"
#include "host/gpu/ComputeValue.h"
#include "host/gpu/ImageStorage.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Host::Detail {

using BoundBuffers = std::map<std::string, std::shared_ptr<BufferStorage>, std::less<>>;
using BoundImages = std::map<std::string, std::shared_ptr<ImageStorage>, std::less<>>;
// Receives an error of a dispatch; the shader logs each distinct text once.
using ErrorSink = std::function<void(const std::string&)>;

class ComputeProgram {
public:
    virtual ~ComputeProgram() = default;
    // Kernel names; a kernel's handle is its index.
    virtual const std::vector<std::string>& Kernels() const = 0;
    // Runs kernel `kernel` (a valid index) over `groups` (each at least 1).
    virtual void Dispatch(int kernel, const ComputeValues& values, const BoundBuffers& buffers,
                          const BoundImages& images, glm::uvec3 groups, const ErrorSink& error) = 0;
    // The kernel's own thread-group size.
    virtual glm::uvec3 ThreadGroupSize(int kernel) const = 0;
};

// Builds the GLSL shader `name` of the content folder; null with `error` set when it cannot.
std::unique_ptr<ComputeProgram> LoadGlProgram(std::string_view name, std::string& error);
// The C++ kernels registered as shader `name`; null with `error` set when there are none.
std::unique_ptr<ComputeProgram> LoadCpuProgram(std::string_view name, std::string& error);

} // namespace Host::Detail
