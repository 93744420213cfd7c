// Scripted AR poses from arbitrary bytes: parsed or refused with one message, never a crash; a parsed
// script gives a finite pose at any time.
#include "host/Log.h"
#include "services/ar/PoseProvider.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    auto script = Services::Ar::ScriptedPose::Parse(std::string(reinterpret_cast<const char*>(data), size),
                                                    "fuzz.pose");
    if (!script) return 0;
    for (float t : {-1.0f, 0.0f, 0.5f, 3.0f, 1e6f}) {
        Services::Ar::Pose pose = script->At(t);
        for (int i = 0; i < 3; ++i)
            if (!std::isfinite(pose.position[i])) std::abort();
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(pose.rotation[i])) std::abort();
    }
    return 0;
}
