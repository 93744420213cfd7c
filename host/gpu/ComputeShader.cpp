/*
 * Ties a loaded program to the parameters and resources its kernels run with. Load picks the
 * backend and builds the program; the setters then only record values, which Dispatch hands over
 * together with the chosen kernel's bindings. A kernel handle is an index into the program's
 * kernel list and into the per-kernel binding lists alike. Refused calls leave earlier bindings
 * and values as they were.
 */
#include "host/gpu/ComputeShader.h"

#include "host/Log.h"
#include "host/gpu/ComputeBuffer.h"
#include "host/gpu/ComputeProgram.h"
#include "host/render/Texture.h"

#include <set>

namespace Host {

namespace {
// The smallest maximum group count OpenGL guarantees; both backends keep to it.
constexpr int MAX_GROUPS = 65535;
} // namespace

// `buffers` and `images` are sized once in Load, one map per kernel, and must keep that size:
// ValidKernel takes the length of `buffers` as the number of kernels.
struct ComputeShader::Data {
    std::string name;
    ComputeBackend::Kind backend = ComputeBackend::Cpu;
    std::unique_ptr<Detail::ComputeProgram> program;
    ComputeValues values;
    std::vector<Detail::BoundBuffers> buffers; // per kernel
    std::vector<Detail::BoundImages> images;   // per kernel
    std::set<std::string> logged;

    std::string Prefix() const { return "ComputeShader " + name + ": "; }
    // Errors a caller may repeat every frame are logged once.
    void ErrorOnce(const std::string& text) {
        // insert reports true only for a text not seen before. Texts that differ in a number, such
        // as two bad group counts, are each logged once, and the set lasts as long as the shader.
        if (logged.insert(text).second) Log::Error(text);
    }
    bool ValidKernel(int kernel, const char* what) {
        // The -1 that FindKernel returns for an unknown name is caught here, so an unchecked
        // handle leads to a logged message instead of an index out of range.
        if (kernel >= 0 && kernel < static_cast<int>(buffers.size())) return true;
        ErrorOnce(Prefix() + what + " with kernel handle " + std::to_string(kernel) +
                  ", which is not a kernel");
        return false;
    }
};

ComputeShader::ComputeShader(std::unique_ptr<Data> data) : d(std::move(data)) {}
// Defined here because destroying the unique_ptr needs the complete Data type, which the header
// only declares.
ComputeShader::~ComputeShader() = default;

std::shared_ptr<ComputeShader> ComputeShader::Load(std::string_view name) {
    return Load(name, ComputeBackend::Active());
}

std::shared_ptr<ComputeShader> ComputeShader::Load(std::string_view name, ComputeBackend::Kind backend) {
    auto data = std::make_unique<Data>();
    data->name = std::string(name);
    // Anything but Gl, Auto included, becomes Cpu, so the stored backend is always a concrete one
    // that can be compared with a buffer's.
    data->backend = backend == ComputeBackend::Gl ? ComputeBackend::Gl : ComputeBackend::Cpu;
    std::string error;
    data->program = data->backend == ComputeBackend::Gl ? Detail::LoadGlProgram(name, error)
                                                        : Detail::LoadCpuProgram(name, error);
    if (!data->program) {
        Log::Error("ComputeShader: cannot load \"" + data->name + "\" (" +
                   ComputeBackend::Name(data->backend) + "): " + error);
        return nullptr;
    }
    data->buffers.resize(data->program->Kernels().size());
    data->images.resize(data->program->Kernels().size());
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<ComputeShader>(new ComputeShader(std::move(data)));
}

const std::string& ComputeShader::name() const {
    return d->name;
}

ComputeBackend::Kind ComputeShader::backend() const {
    return d->backend;
}

int ComputeShader::FindKernel(std::string_view kernelName) const {
    const std::vector<std::string>& kernels = d->program->Kernels();
    for (std::size_t i = 0; i < kernels.size(); ++i)
        if (kernels[i] == kernelName) return static_cast<int>(i);
    // Logged on each failed call, not once per shader; use HasKernel to probe for an optional
    // kernel.
    Log::Error(d->Prefix() + "no kernel \"" + std::string(kernelName) + "\"");
    return -1;
}

bool ComputeShader::HasKernel(std::string_view kernelName) const {
    for (const std::string& k : d->program->Kernels())
        if (k == kernelName) return true;
    return false;
}

void ComputeShader::SetBuffer(int kernel, std::string_view name, const ComputeBuffer& buffer) {
    if (!d->ValidKernel(kernel, "SetBuffer")) return;
    const std::string what = d->Prefix() + "SetBuffer(\"" + std::string(name) + "\"): ";
    if (!buffer.IsValid()) {
        d->ErrorOnce(what + "the buffer is released or was never made");
        return;
    }
    // A CPU buffer has no GL name and a GL buffer has no host bytes, so neither backend could use
    // the other's storage.
    if (buffer.backend() != d->backend) {
        d->ErrorOnce(what + "the buffer was made for the " + ComputeBackend::Name(buffer.backend()) +
                     " backend, the shader runs on " + ComputeBackend::Name(d->backend));
        return;
    }
    // The shader shares the storage, not the ComputeBuffer object. The buffer may be moved after
    // binding, but releasing or destroying it ends the storage's use even though the binding
    // stays.
    d->buffers[static_cast<std::size_t>(kernel)].insert_or_assign(std::string(name), buffer.Storage());
}

void ComputeShader::SetTexture(int kernel, std::string_view name, RenderTexture& texture) {
    if (!d->ValidKernel(kernel, "SetTexture")) return;
    const std::string what = d->Prefix() + "SetTexture(\"" + std::string(name) + "\"): ";
    if (texture.format() != RenderTextureFormat::ARGBFloat || !texture.enableRandomWrite) {
        d->ErrorOnce(what + "kernels write only ARGBFloat textures with random write enabled");
        return;
    }
    std::shared_ptr<Detail::ImageStorage> storage = texture.computeStorage();
    // Storage is reused while its size matches the texture, so several kernels and shaders can
    // work on the same texels. After a size change new storage is made, and other kernels keep the
    // old one until SetTexture is called for them again.
    if (!storage || storage->width != texture.width() || storage->height != texture.height()) {
        storage = std::make_shared<Detail::ImageStorage>(d->backend, texture.width(), texture.height());
        texture.setComputeStorage(storage);
    }
    if (storage->backend != d->backend) {
        d->ErrorOnce(what + "the texture's storage was made for the " +
                     ComputeBackend::Name(storage->backend) + " backend, the shader runs on " +
                     ComputeBackend::Name(d->backend));
        return;
    }
    d->images[static_cast<std::size_t>(kernel)].insert_or_assign(std::string(name), std::move(storage));
}

glm::uvec3 ComputeShader::GetKernelThreadGroupSizes(int kernel) const {
    if (!d->ValidKernel(kernel, "GetKernelThreadGroupSizes")) return {1, 1, 1};
    return d->program->ThreadGroupSize(kernel);
}

void ComputeShader::SetBool(std::string_view name, bool value) {
    // One name holds one value: setting it again replaces both the value and its type, so SetInt
    // followed by SetFloat leaves a float. The same goes for the setters below.
    d->values.insert_or_assign(std::string(name), ComputeValue(value));
}
void ComputeShader::SetInt(std::string_view name, int value) {
    d->values.insert_or_assign(std::string(name), ComputeValue(value));
}
void ComputeShader::SetFloat(std::string_view name, float value) {
    d->values.insert_or_assign(std::string(name), ComputeValue(value));
}
void ComputeShader::SetVector(std::string_view name, const glm::vec4& value) {
    d->values.insert_or_assign(std::string(name), ComputeValue(value));
}
void ComputeShader::SetMatrix(std::string_view name, const glm::mat4& value) {
    d->values.insert_or_assign(std::string(name), ComputeValue(value));
}

void ComputeShader::Dispatch(int kernel, int x, int y, int z) {
    if (!d->ValidKernel(kernel, "Dispatch")) return;
    // Tested before the zero case, so Dispatch(kernel, 0, -1, 1) is reported instead of passing as
    // an empty run.
    if (x < 0 || y < 0 || z < 0 || x > MAX_GROUPS || y > MAX_GROUPS || z > MAX_GROUPS) {
        d->ErrorOnce(d->Prefix() + "Dispatch(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                     std::to_string(z) + "): group counts must be 0 to 65535");
        return;
    }
    if (x == 0 || y == 0 || z == 0) return;
    // Values and bindings are passed by reference as they stand now; nothing is captured at the
    // time of a setter call beyond the last value set.
    d->program->Dispatch(
        kernel, d->values, d->buffers[static_cast<std::size_t>(kernel)],
        d->images[static_cast<std::size_t>(kernel)],
        glm::uvec3(static_cast<unsigned>(x), static_cast<unsigned>(y), static_cast<unsigned>(z)),
        [this](const std::string& text) { d->ErrorOnce(text); });
    // Counts up for each image binding of this kernel, whether or not the kernel wrote to it. A
    // texture bound under two names goes up by two per dispatch.
    for (auto& [name, image] : d->images[static_cast<std::size_t>(kernel)])
        ++image->revision;
}

} // namespace Host
