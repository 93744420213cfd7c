#pragma once
// A compute shader loaded by resource name, with its kernels, parameters and buffer bindings.
//
// Parameters (SetBool ... SetMatrix) belong to the shader and reach every kernel at its next dispatch;
// buffers are bound per kernel. On OpenGL the shader is the GLSL file "shaders/compute/<name>.comp"
// of the content folder, whose kernels are declared by "#pragma kernel <Name>" lines; on the CPU it
// is the C++ kernels registered under the shader's name (host/gpu/CpuKernels.h).
//
// Errors (missing shader or kernel, unbound or released buffer, bad group counts) are logged; one that
// would repeat every frame is logged once per shader.

#include "host/gpu/ComputeBackend.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace Host {

class ComputeBuffer;
class RenderTexture;

class ComputeShader {
public:
    // Loads the shader on the active backend (or on `backend`, Gl or Cpu); null, with one logged error
    // naming it, when there is no such shader or it does not build.
    static std::shared_ptr<ComputeShader> Load(std::string_view name);
    static std::shared_ptr<ComputeShader> Load(std::string_view name, ComputeBackend::Kind backend);
    ~ComputeShader();
    ComputeShader(const ComputeShader&) = delete;
    ComputeShader& operator=(const ComputeShader&) = delete;

    const std::string& name() const;
    ComputeBackend::Kind backend() const;

    // The kernel's handle; -1, with one logged error naming it, when the shader has no such kernel.
    int FindKernel(std::string_view kernelName) const;
    // Whether the shader has that kernel; logs nothing.
    bool HasKernel(std::string_view kernelName) const;

    // Binds `buffer` to the kernel's buffer `name` until rebound. Expects a valid kernel handle and a
    // buffer of this shader's backend (else logged, nothing bound).
    void SetBuffer(int kernel, std::string_view name, const ComputeBuffer& buffer);

    // Binds `texture` (ARGBFloat with enableRandomWrite) to the kernel's image `name` ("image2D" in
    // GLSL, rgba32f); its storage is made on this shader's backend at the first binding. Refused
    // (logged) for another format, random write off, or storage of the other backend.
    void SetTexture(int kernel, std::string_view name, RenderTexture& texture);

    // The kernel's thread-group size (x, y, z); (1, 1, 1) for an invalid handle (logged).
    glm::uvec3 GetKernelThreadGroupSizes(int kernel) const;

    void SetBool(std::string_view name, bool value);
    void SetInt(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetVector(std::string_view name, const glm::vec4& value);
    void SetMatrix(std::string_view name, const glm::mat4& value);

    // Runs the kernel over x by y by z thread groups; returns once its writes are visible to
    // ComputeBuffer::GetData. A zero count runs nothing; a negative count or one above 65535 is refused.
    void Dispatch(int kernel, int x, int y, int z);

private:
    struct Data;
    explicit ComputeShader(std::unique_ptr<Data> data);
    std::unique_ptr<Data> d;
};

} // namespace Host
