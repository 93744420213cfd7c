/*
 * Stores the registered C++ kernels and gives a running kernel typed access to its parameters and
 * bindings. Registry lookups scan a flat list, whose order also decides the kernel handles. Access
 * through CpuKernelArgs does not throw for a missing or unsuitable resource: it records a text and
 * returns an empty view, so a kernel should fetch its resources first and check Failed before
 * touching them. A missing parameter is no error and reads as zero.
 */
#include "host/gpu/CpuKernels.h"

#include "host/gpu/BufferStorage.h"
#include "host/gpu/ImageStorage.h"

#include <utility>

namespace Host {

namespace {

struct Entry {
    std::string shader;
    std::string kernel;
    CpuKernel function;
    glm::uvec3 threadGroupSize{1, 1, 1};
};

// Filled at static initialisation and never reset: the kernels are code, not state.
std::vector<Entry>& registry() {
    // A function-local static exists from its first use, so registrations in other source files
    // work whichever of them is initialised first.
    static std::vector<Entry> entries;
    return entries;
}

// Numbers convert among bool, int and float as in a cast: a float 2.7 read as int gives 2, and
// true read as float gives 1. Vectors and matrices convert only to their own type; a mismatch,
// such as a matrix read as a vector or a number read as a matrix, gives zero.
template <class T> T Convert(const ComputeValue& value) {
    return std::visit(
        [](const auto& v) -> T {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, glm::vec4> || std::is_same_v<T, glm::mat4>) {
                if constexpr (std::is_same_v<V, T>)
                    return v;
                else
                    return T(0.0f);
            } else if constexpr (std::is_arithmetic_v<V>) {
                return static_cast<T>(v);
            } else {
                return T{};
            }
        },
        value);
}

} // namespace

// ---- arguments --------------------------------------------------------------------------------

CpuKernelArgs::CpuKernelArgs(std::string_view shader, std::string_view kernel, const ComputeValues& values,
                             const Buffers& buffers, const Images& images)
    : m_shader(shader), m_kernel(kernel), m_values(values), m_buffers(buffers), m_images(images) {}

CpuImage CpuKernelArgs::Image(std::string_view name) const {
    auto it = m_images.find(name);
    if (it == m_images.end() || !it->second || it->second->backend != ComputeBackend::Cpu) {
        m_errors.push_back("ComputeShader " + std::string(m_shader) + ": kernel " + std::string(m_kernel) +
                           " needs texture \"" + std::string(name) + "\", none is set");
        return {};
    }
    Detail::ImageStorage& image = *it->second;
    // The span points into the storage itself, so what the kernel writes lands in the bound image
    // without a copy back.
    return {std::span<glm::vec4>(image.texels), image.width, image.height};
}

std::span<std::byte> CpuKernelArgs::Bytes(std::string_view name, std::size_t elementSize) const {
    auto fail = [&](const std::string& why) {
        m_errors.push_back("ComputeShader " + std::string(m_shader) + ": kernel " + std::string(m_kernel) +
                           " cannot use buffer \"" + std::string(name) + "\": " + why);
        return std::span<std::byte>();
    };
    auto it = m_buffers.find(name);
    if (it == m_buffers.end() || !it->second) return fail("none is set");
    Detail::BufferStorage& storage = *it->second;
    // Checked before the bytes are used, because Release has emptied them by then.
    if (storage.released) return fail("it was released");
    if (storage.backend != ComputeBackend::Cpu) return fail("it was made for another backend");
    // The typed view divides the byte count by the element size, so the two must agree: 10
    // elements of stride 16 read as a 16-byte type give 10, while a 12-byte type would give 13
    // misplaced ones.
    if (static_cast<std::size_t>(storage.stride) != elementSize)
        return fail("its stride is " + std::to_string(storage.stride) + " bytes, the kernel reads " +
                    std::to_string(elementSize));
    return {storage.bytes.data(), storage.bytes.size()};
}

const ComputeValue* CpuKernelArgs::Find(std::string_view name) const {
    // The map's std::less<> comparator allows a search by string_view, without building a string
    // for each lookup.
    auto it = m_values.find(name);
    return it == m_values.end() ? nullptr : &it->second;
}

bool CpuKernelArgs::Bool(std::string_view name) const {
    const ComputeValue* v = Find(name);
    // Goes through float so that a fraction counts as true: 0.25 is true here, while Int reads it
    // as 0.
    return v && Convert<float>(*v) != 0.0f;
}
int CpuKernelArgs::Int(std::string_view name) const {
    const ComputeValue* v = Find(name);
    return v ? Convert<int>(*v) : 0;
}
float CpuKernelArgs::Float(std::string_view name) const {
    const ComputeValue* v = Find(name);
    return v ? Convert<float>(*v) : 0.0f;
}
glm::vec4 CpuKernelArgs::Vector(std::string_view name) const {
    const ComputeValue* v = Find(name);
    return v ? Convert<glm::vec4>(*v) : glm::vec4(0.0f);
}
glm::mat4 CpuKernelArgs::Matrix(std::string_view name) const {
    const ComputeValue* v = Find(name);
    return v ? Convert<glm::mat4>(*v) : glm::mat4(0.0f);
}

// ---- registry ---------------------------------------------------------------------------------

void CpuKernels::Register(std::string shaderName, std::string kernelName, CpuKernel kernel,
                          glm::uvec3 threadGroupSize) {
    // Replacing in place keeps the kernel's position, and with it the handle; removing and
    // appending would shift the handles of the shader's later kernels.
    for (Entry& e : registry()) {
        if (e.shader == shaderName && e.kernel == kernelName) {
            e.function = std::move(kernel);
            e.threadGroupSize = threadGroupSize;
            return;
        }
    }
    registry().push_back({std::move(shaderName), std::move(kernelName), std::move(kernel), threadGroupSize});
}

glm::uvec3 CpuKernels::ThreadGroupSize(std::string_view shaderName, std::string_view kernelName) {
    for (const Entry& e : registry())
        if (e.shader == shaderName && e.kernel == kernelName) return e.threadGroupSize;
    return {1, 1, 1};
}

std::vector<std::string> CpuKernels::Kernels(std::string_view shaderName) {
    std::vector<std::string> names;
    // A kernel's position in this result is its handle, so entries of other shaders in between do
    // not count.
    for (const Entry& e : registry())
        if (e.shader == shaderName) names.push_back(e.kernel);
    return names;
}

// The pointer leads into the registry's vector, and a later Register may move the entries. Look
// the kernel up again instead of keeping the pointer.
const CpuKernel* CpuKernels::Find(std::string_view shaderName, std::string_view kernelName) {
    for (const Entry& e : registry())
        if (e.shader == shaderName && e.kernel == kernelName) return &e.function;
    return nullptr;
}

} // namespace Host
