#pragma once
// Identity of CPU-side render data (meshes, textures, shaders) for the backends' GPU caches.
//
// Each resource has an id that is never reused and a version that grows on every change; a backend
// uploads again when the version moved. A destroyed resource queues its id so the backend that holds
// GPU objects for it frees them at its next frame (on the thread that owns the context).

#include <cstdint>
#include <vector>

namespace Host {

class GpuResource {
public:
    GpuResource();
    GpuResource(const GpuResource& other);
    GpuResource& operator=(const GpuResource& other);
    virtual ~GpuResource();

    // Unique for the life of the process.
    uint64_t gpuId() const { return m_gpuId; }
    // Grows on every change of the data a backend uploads.
    uint32_t version() const { return m_version; }

    // Ids of resources destroyed since the last call, recorded while some backend holds GPU copies
    // (between its AddCache and RemoveCache).
    static std::vector<uint64_t> TakeReleased();
    static void AddCache();
    static void RemoveCache();

protected:
    void MarkChanged() { ++m_version; }

private:
    uint64_t m_gpuId;
    uint32_t m_version = 1;
};

} // namespace Host
