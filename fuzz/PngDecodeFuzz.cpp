// Texture and sprite files through the picture decoder: a picture whose size the bytes back, or an
// error text, never a crash or an overread.
#include "host/render/Bitmap.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto bitmap = Host::Bitmap::Decode(data, size, &error);
    if (!bitmap) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (bitmap->width <= 0 || bitmap->height <= 0 ||
        bitmap->pixels.size() != size_t(bitmap->width) * size_t(bitmap->height) * 4)
        std::abort();
    bitmap->FlipVertically();
    return 0;
}
