// The TGA reader on arbitrary bytes: an image or a TGAError, never a crash, an overread or a huge
// allocation the bytes cannot back.
#include "modelimport/TGALoader.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        auto texture = Halcyra::TGALoader::LoadTGA(in);
        if (!texture || texture->width() <= 0 || texture->height() <= 0) std::abort();
        if (size_t(texture->width()) * size_t(texture->height()) * 3 > size) std::abort();
    } catch (const Halcyra::TGAError&) {
    }
    return 0;
}
