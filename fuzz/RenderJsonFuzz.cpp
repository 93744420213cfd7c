// Meshes, materials and property blocks of scene files from arbitrary JSON: a value or a thrown error
// the scene loader reports, never a crash or an unbounded mesh.
#include "host/Log.h"
#include "host/World.h"
#include "host/render/RenderJson.h"

#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    nlohmann::json j = nlohmann::json::parse(data, data + size, nullptr, false);
    if (j.is_discarded()) return 0;
    try {
        auto mesh = j.get<std::shared_ptr<Host::Mesh>>();
        nlohmann::json back = mesh;
    } catch (const std::exception&) {
    }
    try {
        auto material = j.get<std::shared_ptr<Host::Material>>();
        nlohmann::json back = material;
    } catch (const std::exception&) {
    }
    try {
        Host::MaterialPropertyBlock block = j.get<Host::MaterialPropertyBlock>();
        nlohmann::json back = block;
    } catch (const std::exception&) {
    }
    Host::World::Reset();
    return 0;
}
