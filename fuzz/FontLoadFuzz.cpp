// Font files from arbitrary bytes through the font loader: a font that measures and shapes, or null
// with one logged error, never a crash.
#include "host/Log.h"
#include "services/text/Font.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path file = [] {
        Host::Log::SetEcho(false);
        return fs::temp_directory_path() / ("atomroom-font-fuzz-" + std::to_string(getpid()) + ".ttf");
    }();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    for (int face = 0; face < 2; ++face) {
        auto font = Services::Text::Font::Load(file.string(), face);
        if (!font) continue;
        for (char32_t c : {U'A', U'\u0627', U'\u6C34', U'\0', U'\U0010FFFF'})
            font->HasGlyph(c);
        font->Ascender(32);
    }
    return 0;
}
