#include "host/render/GpuResource.h"

#include <atomic>
#include <mutex>

namespace Host {

namespace {
std::atomic<uint64_t> nextId{1};
std::mutex releasedLock;
int caches = 0; // guarded by releasedLock
// Never destroyed: resources held by other statics (the texture cache) are released during exit,
// possibly after this list would have gone.
std::vector<uint64_t>& Released() {
    static auto* released = new std::vector<uint64_t>;
    return *released;
}
} // namespace

GpuResource::GpuResource() : m_gpuId(nextId++) {}

// A copy is a new resource: it gets its own GPU objects.
GpuResource::GpuResource(const GpuResource&) : m_gpuId(nextId++) {}

GpuResource& GpuResource::operator=(const GpuResource&) {
    MarkChanged();
    return *this;
}

GpuResource::~GpuResource() {
    std::lock_guard lock(releasedLock);
    if (caches > 0) Released().push_back(m_gpuId);
}

void GpuResource::AddCache() {
    std::lock_guard lock(releasedLock);
    ++caches;
}

void GpuResource::RemoveCache() {
    std::lock_guard lock(releasedLock);
    if (--caches <= 0) {
        caches = 0;
        Released().clear();
    }
}

std::vector<uint64_t> GpuResource::TakeReleased() {
    std::lock_guard lock(releasedLock);
    std::vector<uint64_t> out;
    out.swap(Released());
    return out;
}

} // namespace Host
