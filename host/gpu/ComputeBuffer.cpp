/*
 * Creates, fills, reads and frees the storage of a compute buffer on either backend. A constructor
 * publishes its storage only after everything has succeeded, so a null pointer marks a buffer that
 * was never made. The storage object is shared with shaders, while the buffer decides when its
 * contents go: Release empties it and sets a flag that every holder can see. Transfers pass
 * through one size check, then take either a plain memory copy or the OpenGL path, which needs the
 * main context.
 */
#include "host/gpu/ComputeBuffer.h"

#include "host/Log.h"
#include "host/gl/GLContext.h"
#include "host/gpu/BufferStorage.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstring>

namespace Host {

namespace {

std::string Describe(int count, int stride) {
    return "ComputeBuffer(" + std::to_string(count) + ", " + std::to_string(stride) + ")";
}

bool MakeGlStorage(Detail::BufferStorage& storage) {
    if (!GLContext::Main()) {
        Log::Error(Describe(storage.count, storage.stride) + ": no OpenGL context (" +
                   GLContext::LastError() + ")");
        return false;
    }
    // glGetError hands back one recorded error per call, so the queue is drained until it is
    // empty. The limit of 16 keeps the loop finite if errors never stop coming.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    } // earlier errors are not this buffer's
    glGenBuffers(1, &storage.glBuffer);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, storage.glBuffer);
    // glBufferData with a null pointer would leave the contents undefined, so real zeros are
    // uploaded to match the CPU backend's zero fill.
    std::vector<std::byte> zeros(storage.Size());
    glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(zeros.size()), zeros.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
    // Covers all GL calls since the drain above. On failure the name is deleted and set back to 0,
    // so the storage never carries a dead name.
    if (GLenum error = glGetError(); error != GL_NO_ERROR) {
        Log::Error(Describe(storage.count, storage.stride) +
                   ": the OpenGL buffer could not be made (GL error " + std::to_string(error) + ")");
        glDeleteBuffers(1, &storage.glBuffer);
        storage.glBuffer = 0;
        return false;
    }
    return true;
}

} // namespace

ComputeBuffer::ComputeBuffer(int count, int stride)
    : ComputeBuffer(count, stride, ComputeBackend::Active()) {}

ComputeBuffer::ComputeBuffer(int count, int stride, ComputeBackend::Kind backend)
    : m_count(count), m_stride(stride),
      m_backend(backend == ComputeBackend::Gl ? backend : ComputeBackend::Cpu) {
    // Count and stride are already in the members here, so later error messages still show the
    // refused values.
    if (count < 1 || stride < 1 || stride % 4 != 0) {
        Log::Error(Describe(count, stride) +
                   ": count and stride must be positive and the stride a multiple of 4");
        return;
    }
    auto storage = std::make_shared<Detail::BufferStorage>();
    storage->backend = m_backend;
    storage->count = count;
    storage->stride = stride;
    if (m_backend == ComputeBackend::Gl) {
        // Returning before m_storage is set leaves it null, which IsValid reports as invalid.
        if (!MakeGlStorage(*storage)) return;
    } else {
        storage->bytes.assign(storage->Size(), std::byte{0});
    }
    m_storage = std::move(storage);
}

ComputeBuffer::~ComputeBuffer() {
    Release();
}

// The source is left with null storage: it turns invalid and its destructor frees nothing, though
// it still reports its old count and stride.
ComputeBuffer::ComputeBuffer(ComputeBuffer&& other) noexcept
    : m_storage(std::move(other.m_storage)), m_count(other.m_count), m_stride(other.m_stride),
      m_backend(other.m_backend) {}

ComputeBuffer& ComputeBuffer::operator=(ComputeBuffer&& other) noexcept {
    if (this != &other) {
        // Frees the old contents at once, even if a shader still has them bound; dropping the
        // pointer alone would keep them alive through that binding.
        Release();
        m_storage = std::move(other.m_storage);
        m_count = other.m_count;
        m_stride = other.m_stride;
        m_backend = other.m_backend;
    }
    return *this;
}

bool ComputeBuffer::IsValid() const {
    return m_storage && !m_storage->released;
}

bool ComputeBuffer::CheckSize(std::size_t bytes, const char* what) const {
    if (!IsValid()) {
        Log::Error(Describe(m_count, m_stride) + "." + what + ": the buffer is released or was never made");
        return false;
    }
    // With 10 elements of 12 bytes the buffer holds 120: 24 bytes pass as two elements, 20 are
    // refused as a partial element, 132 as too many. Zero bytes pass too, so callers test for
    // empty data themselves.
    if (bytes > m_storage->Size() || bytes % static_cast<std::size_t>(m_stride) != 0) {
        Log::Error(Describe(m_count, m_stride) + "." + what + ": " + std::to_string(bytes) +
                   " bytes are not a whole number of elements within the buffer");
        return false;
    }
    return true;
}

void ComputeBuffer::SetData(std::span<const std::byte> data) {
    // The check comes before the empty test, so even an empty write to an invalid buffer is
    // logged.
    if (!CheckSize(data.size(), "SetData") || data.empty()) return;
    if (m_backend == ComputeBackend::Cpu) {
        std::memcpy(m_storage->bytes.data(), data.data(), data.size());
        return;
    }
    if (!GLContext::Main()) return;
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, m_storage->glBuffer);
    glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(data.size()), data.data());
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
}

void ComputeBuffer::GetData(std::span<std::byte> data) const {
    if (!CheckSize(data.size(), "GetData") || data.empty()) return;
    if (m_backend == ComputeBackend::Cpu) {
        std::memcpy(data.data(), m_storage->bytes.data(), data.size());
        return;
    }
    if (!GLContext::Main()) return;
    // Kernel writes become visible to buffer reads only after this barrier; the read itself waits.
    glMemoryBarrier(GL_BUFFER_UPDATE_BARRIER_BIT);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, m_storage->glBuffer);
    glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(data.size()), data.data());
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, 0);
}

void ComputeBuffer::Release() {
    if (!m_storage || m_storage->released) return;
    // Shaders hold the same storage object, which outlives this call while bound; the flag is how
    // they learn that its contents are gone.
    m_storage->released = true;
    m_storage->bytes.clear();
    // clear keeps the capacity, so the vector is also asked to give its memory back.
    m_storage->bytes.shrink_to_fit();
    if (m_storage->glBuffer != 0) {
        if (GLContext::Main()) glDeleteBuffers(1, &m_storage->glBuffer);
        m_storage->glBuffer = 0;
    }
}

unsigned ComputeBuffer::NativeBuffer() const {
    return IsValid() ? m_storage->glBuffer : 0;
}

} // namespace Host
