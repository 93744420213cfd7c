/*
 * Runs kernels that are C++ functions in the registry, behind the same interface as a GLSL
 * program. The list of names is copied at load, which fixes the handles, while the function itself
 * is looked up by name at every dispatch. A kernel runs to completion on the calling thread before
 * its errors are passed on.
 */
#include "host/gpu/ComputeProgram.h"
#include "host/gpu/CpuKernels.h"

namespace Host::Detail {

namespace {

class CpuComputeProgram final : public ComputeProgram {
public:
    CpuComputeProgram(std::string name, std::vector<std::string> kernels)
        : m_name(std::move(name)), m_kernels(std::move(kernels)) {}

    const std::vector<std::string>& Kernels() const override { return m_kernels; }

    glm::uvec3 ThreadGroupSize(int kernel) const override {
        return CpuKernels::ThreadGroupSize(m_name, m_kernels[static_cast<std::size_t>(kernel)]);
    }

    void Dispatch(int kernel, const ComputeValues& values, const BoundBuffers& buffers,
                  const BoundImages& images, glm::uvec3 groups, const ErrorSink& error) override {
        const std::string& kernelName = m_kernels[static_cast<std::size_t>(kernel)];
        // Looking it up each time means a kernel registered again under the same name takes effect
        // at the next dispatch. The second test catches an empty std::function, whose call would
        // throw.
        const CpuKernel* function = CpuKernels::Find(m_name, kernelName);
        if (!function || !*function) {
            error("ComputeShader " + m_name + ": kernel " + kernelName + " is no longer registered");
            return;
        }
        CpuKernelArgs args(m_name, kernelName, values, buffers, images);
        (*function)(args, groups);
        // The argument object collects failures while the kernel runs; they reach the shader's log
        // only here.
        for (const std::string& text : args.Errors())
            error(text);
    }

private:
    std::string m_name;
    std::vector<std::string> m_kernels;
};

} // namespace

std::unique_ptr<ComputeProgram> LoadCpuProgram(std::string_view name, std::string& error) {
    std::vector<std::string> kernels = CpuKernels::Kernels(name);
    if (kernels.empty()) {
        error = "no C++ kernels are registered for it";
        return nullptr;
    }
    return std::make_unique<CpuComputeProgram>(std::string(name), std::move(kernels));
}

} // namespace Host::Detail
