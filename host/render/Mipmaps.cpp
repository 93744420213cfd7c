#include "host/render/Mipmaps.h"

#include <algorithm>
#include <cstddef>

namespace Host {

namespace {
// Rows of `level` taken in order, or last first when `turned`.
Bitmap Halve(const Bitmap& level, bool turned) {
    Bitmap out;
    if (level.empty()) return out;
    out.width = std::max(level.width / 2, 1);
    out.height = std::max(level.height / 2, 1);
    out.pixels.resize(size_t(out.width) * out.height * 4);
    // On a side of 1 both taps read the same row or column, so the mean runs along the other side.
    const int dx = level.width > 1 ? 4 : 0;
    const ptrdiff_t row = ptrdiff_t(level.width) * 4;
    const ptrdiff_t dy = level.height > 1 ? (turned ? -row : row) : 0;
    uint8_t* d = out.pixels.data();
    for (int y = 0; y < out.height; ++y) {
        const int first = std::min(2 * y, level.height - 1);
        const uint8_t* top = level.Row(turned ? level.height - 1 - first : first);
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* a = top + size_t(2 * x) * 4;
            for (int c = 0; c < 4; ++c, ++d)
                *d = uint8_t((a[c] + a[c + dx] + a[c + dy] + a[c + dx + dy] + 2) / 4);
        }
    }
    return out;
}
} // namespace

Bitmap HalveBox(const Bitmap& level) {
    return Halve(level, false);
}

Bitmap HalveBoxTurned(const Bitmap& level) {
    return Halve(level, true);
}

int MipLevelCount(int width, int height) {
    int side = std::max(width, height), levels = 1;
    while (side > 1) {
        side /= 2;
        ++levels;
    }
    return levels;
}

} // namespace Host
