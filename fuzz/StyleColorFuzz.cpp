// Style colours from arbitrary bytes (the toolkit's stored colour form): a colour or nullopt with one
// logged error, never a crash; a colour read back from its own bytes is the same colour.
#include "host/Log.h"
#include "ui/core/styles/StyleResources.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Host::Log::SetEcho(false), true);
    (void)quiet;
    using namespace Halcyra::UI::StyleResources;
    auto color = ReadColor(std::span<const std::uint8_t>(data, size), "fuzz");
    if (!color) return 0;
    auto again = ReadColor(WriteColor(*color), "fuzz again");
    if (!again) std::abort();
    // NaN never equals itself: compare the bits.
    if (std::memcmp(&*again, &*color, sizeof *color) != 0) std::abort();
    return 0;
}
