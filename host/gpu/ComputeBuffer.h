#pragma once
// A structured GPU buffer of `count` elements of `stride` bytes, on the backend that runs the kernels.
// SetData and GetData are synchronous: GetData returns the content after every earlier dispatch.

#include "host/gpu/ComputeBackend.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>

namespace Host {

namespace Detail {
struct BufferStorage;
}

class ComputeBuffer {
public:
    // A zero-filled buffer on the active backend (or on `backend`, Gl or Cpu, for tests and tools).
    // A count or stride below 1, or a stride that is not a multiple of 4, makes an invalid buffer
    // (logged): every call on it logs and does nothing.
    ComputeBuffer(int count, int stride);
    ComputeBuffer(int count, int stride, ComputeBackend::Kind backend);
    ~ComputeBuffer();
    ComputeBuffer(ComputeBuffer&&) noexcept;
    ComputeBuffer& operator=(ComputeBuffer&&) noexcept;
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    int count() const { return m_count; }
    int stride() const { return m_stride; }
    // Gl or Cpu.
    ComputeBackend::Kind backend() const { return m_backend; }
    // False once released, or when the buffer could not be made.
    bool IsValid() const;

    // Writes the first elements from `data`; more bytes than the buffer holds, or a size that is not
    // a whole number of elements, is refused (logged).
    void SetData(std::span<const std::byte> data);
    template <class T> void SetData(std::span<const T> data) { SetData(std::as_bytes(data)); }
    template <class T> void SetData(std::span<T> data) { SetData(std::as_bytes(data)); }
    // Reads the first elements into `data`, with the same checks as SetData.
    void GetData(std::span<std::byte> data) const;
    template <class T> void GetData(std::span<T> data) const { GetData(std::as_writable_bytes(data)); }

    // Frees the storage; the buffer is invalid afterwards. Shaders still holding it log when used.
    void Release();

    // The OpenGL buffer name on the GL backend (0 otherwise), for drawing straight from it.
    unsigned NativeBuffer() const;

    // The storage, shared with the shaders the buffer is bound to.
    const std::shared_ptr<Detail::BufferStorage>& Storage() const { return m_storage; }

private:
    bool CheckSize(std::size_t bytes, const char* what) const;

    std::shared_ptr<Detail::BufferStorage> m_storage;
    int m_count = 0;
    int m_stride = 0;
    ComputeBackend::Kind m_backend = ComputeBackend::Cpu;
};

} // namespace Host
