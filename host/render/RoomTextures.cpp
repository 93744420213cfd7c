/*
 * Paints the room's textures pixel by pixel from hashed coordinates and fixed seeds, so each run
 * gives the same pictures. Hash supplies the random values and Noise blends them into smooth
 * patches; each painter turns these into colours, fills a bitmap and hands it to Named, which
 * wraps it as a texture. Nothing is cached: each call paints a new texture, so a caller that wants
 * to share one must keep the pointer.
 */
#include "host/render/RoomTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Host::RoomTextures {

namespace {
// Repeatable hash noise in 0..1.
float Hash(int x, int y, int seed) {
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates are fine
    // here.
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 16 bits, and both 0 and 1 can come out; code that turns the result into an index must
    // allow for exactly 1.
    return float((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise with a period of `period` pixels.
float Noise(float x, float y, float period, int seed) {
    float fx = x / period, fy = y / period;
    // floor rather than a plain cast, so tx and ty stay in 0..1 for negative coordinates too.
    int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    float tx = fx - float(ix), ty = fy - float(iy);
    // Eases the blend so that it is level at the cell borders and no grid shows: 0.25 becomes
    // about 0.156, 0.5 stays 0.5.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed),
          d = Hash(ix + 1, iy + 1, seed);
    // A weighted mean of the four corner values, so it stays in 0..1.
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Scale(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

std::shared_ptr<Texture2D> Named(Bitmap b, const char* name) {
    auto t = std::make_shared<Texture2D>(std::move(b));
    t->name = name;
    t->setFilterMode(FilterMode::Trilinear);
    return t;
}
} // namespace

std::shared_ptr<Texture2D> FloorBoards() {
    const int size = 256, boards = 4, boardWidth = size / boards;
    Bitmap b(size, size);
    const Color light{0.66f, 0.47f, 0.30f, 1}, dark{0.48f, 0.32f, 0.19f, 1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int board = x / boardWidth;
            // Boards are cut at different lengths; each has its own shade and grain.
            int offset = int(Hash(board, 7, 1) * size);
            // The wrap also covers an offset of exactly 256.
            int along = (y + offset) % size;
            // Changes where the seam falls: with an offset of 100 the index steps at y = 28 and y
            // = 156, so each plank gets a shade of its own.
            int plank = (y + offset) / (size / 2);
            float shade = 0.85f + 0.3f * Hash(board, plank, 2);
            // x is stretched and y squeezed, so a noise cell is 1.5 pixels wide and about 26 long:
            // streaks along the board.
            float grain = Noise(float(x) * 6.0f, float(along) * 0.35f, 9.0f, board + 3);
            Color c = Scale(Mix(dark, light, grain), shade);
            bool seam = x % boardWidth == 0 || along % (size / 2) == 0;
            b.SetPixel(x, y, seam ? Scale(c, 0.55f) : c);
        }
    return Named(std::move(b), "FloorBoards");
}

std::shared_ptr<Texture2D> WallPaint() {
    const int size = 128;
    Bitmap b(size, size);
    const Color paint{0.86f, 0.84f, 0.78f, 1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The weights add up to 1, so n stays in 0..1 and the paint varies only between 0.96
            // and 1.02 of its colour.
            float n =
                Noise(float(x), float(y), 16.0f, 11) * 0.6f + Noise(float(x), float(y), 4.0f, 12) * 0.4f;
            b.SetPixel(x, y, Scale(paint, 0.96f + 0.06f * n));
        }
    return Named(std::move(b), "WallPaint");
}

std::shared_ptr<Texture2D> Rug() {
    const int size = 256;
    Bitmap b(size, size);
    const Color field{0.55f, 0.18f, 0.16f, 1}, border{0.16f, 0.20f, 0.36f, 1}, motif{0.85f, 0.72f, 0.45f, 1};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int edge = std::min({x, y, size - 1 - x, size - 1 - y});
            float u = (float(x) / size - 0.5f) * 2, v = (float(y) / size - 0.5f) * 2;
            // 0 at the centre, 1 on the diamond that touches the middle of the sides, 2 at the
            // corners.
            float diamond = std::abs(u) + std::abs(v);
            Color c = field;
            if (edge < 22)
                c = border;
            else if (edge < 28 || (diamond > 0.55f && diamond < 0.62f) || diamond < 0.18f)
                c = motif;
            float weave = 0.92f + 0.08f * Hash(x, y, 21);
            b.SetPixel(x, y, Scale(c, weave));
        }
    return Named(std::move(b), "Rug");
}

std::shared_ptr<Texture2D> SoftShadow() {
    const int size = 64;
    Bitmap b(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added to measure from pixel centres, which makes the disc symmetric:
            // -0.984 to 0.984.
            float u = (float(x) + 0.5f) / size * 2 - 1, v = (float(y) + 0.5f) / size * 2 - 1;
            float r = std::sqrt(u * u + v * v);
            // The clamp matters in the corners, where r passes 1: squaring a negative value would
            // make them dark again.
            float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            b.SetPixel(x, y, {0, 0, 0, a * a * 0.75f});
        }
    auto t = Named(std::move(b), "SoftShadow");
    // The other textures are tiled; this one must not blend in its opposite edge when filtered.
    t->setWrapMode(TextureWrapMode::Clamp);
    return t;
}

} // namespace Host::RoomTextures
