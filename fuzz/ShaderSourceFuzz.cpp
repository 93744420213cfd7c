// Shader sources from arbitrary bytes (vertex and fragment split at the first NUL): state directives and
// includes are read or reported, never a crash or an endless include.
#include "host/Log.h"
#include "host/World.h"
#include "host/render/Shader.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t split = text.find('\0');
    std::string vertex = text.substr(0, split);
    std::string fragment = split == std::string::npos ? std::string() : text.substr(split + 1);
    Host::Shader::FromSource("Fuzz", vertex, fragment);
    Host::World::Reset();
    return 0;
}
