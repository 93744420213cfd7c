/*
 * Draws a text layout into an RGBA image on the CPU. RenderToBitmap fills the background and calls
 * DrawInto, which paints the quads in order, later ones over earlier. For each pixel centre
 * DrawQuad samples the atlas page, SdfCoverage turns the distance value into coverage, and Blend
 * mixes the colour in. Layout y runs up while image rows run down, so DrawQuad flips the vertical
 * axis.
 */
#include "services/text/TextBitmap.h"

#include "services/text/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

namespace Services::Text {

namespace {

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Bilinear sample of a page at texel coordinates (centres at .5), outside the page counting as 0.
float Sample(const std::vector<uint8_t>& page, int size, float tx, float ty) {
    // With centres at .5, tx = 3.5 reads column 3 alone and tx = 4 mixes columns 3 and 4 equally.
    const float fx = tx - 0.5f, fy = ty - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float ax = fx - x0, ay = fy - y0;
    auto texel = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= size || y >= size) return 0.0f;
        return page[static_cast<size_t>(y) * size + x];
    };
    const float top = texel(x0, y0) * (1 - ax) + texel(x0 + 1, y0) * ax;
    const float bottom = texel(x0, y0 + 1) * (1 - ax) + texel(x0 + 1, y0 + 1) * ax;
    return top * (1 - ay) + bottom * ay;
}

// "Over" in straight alpha.
void Blend(uint8_t* pixel, const Color& c, float alpha) {
    if (alpha <= 0) return;
    const float dstA = pixel[3] / 255.0f;
    const float outA = alpha + dstA * (1 - alpha);
    if (outA <= 0) return;
    const float src[3] = {c.r, c.g, c.b};
    for (int k = 0; k < 3; ++k) {
        const float dst = pixel[k] / 255.0f;
        // Dividing by outA undoes the alpha weighting: half-transparent red over an empty pixel
        // stays full red, with alpha 0.5.
        pixel[k] = ToByte((src[k] * alpha + dst * dstA * (1 - alpha)) / outA);
    }
    pixel[3] = ToByte(outA);
}

void DrawQuad(Bitmap& image, const GlyphQuad& q, float originX, float originY) {
    // Inverted or flat quads are refused because their extents are divisors below.
    if (!q.atlas || q.page < 0 || q.page >= q.atlas->pageCount() || q.x1 <= q.x0 || q.y1 <= q.y0) return;
    const auto& page = q.atlas->PagePixels(q.page);
    const int size = q.atlas->pageSize();
    const float x0 = q.x0 + originX, x1 = q.x1 + originX, y0 = q.y0 + originY, y1 = q.y1 + originY;
    const int columnBegin = std::max(0, static_cast<int>(std::floor(x0)));
    const int columnEnd = std::min(image.width, static_cast<int>(std::ceil(x1)));
    // In an image 100 high, a quad from y = 10 to 30 covers rows 70 to 89.
    const int rowBegin = std::max(0, static_cast<int>(std::floor(image.height - y1)));
    const int rowEnd = std::min(image.height, static_cast<int>(std::ceil(image.height - y0)));
    for (int row = rowBegin; row < rowEnd; ++row) {
        const float y = image.height - (row + 0.5f);
        const float t = (y - y0) / (y1 - y0); // 0 at the bottom edge
        const float v = q.v0 + (q.v1 - q.v0) * t;
        for (int column = columnBegin; column < columnEnd; ++column) {
            const float x = column + 0.5f;
            const float s = (x - x0) / (x1 - x0);
            // The bounds were rounded outwards, so edge pixels whose centre lies outside the quad
            // are dropped here.
            if (s < 0 || s > 1 || t < 0 || t > 1) continue;
            const float u = q.u0 + (q.u1 - q.u0) * s;
            const float value = Sample(page, size, u * size, v * size);
            Blend(&image.rgba[(static_cast<size_t>(row) * image.width + column) * 4], q.colour,
                  q.colour.a * SdfCoverage(value, q.scale));
        }
    }
}

} // namespace

float SdfCoverage(float value, float scale) {
    // At scale 1 a value of 128 gives coverage 0.5, 136 or more gives 1, and 120 or less gives 0,
    // so the soft edge is one layout pixel wide.
    const float distance = (value - kSdfEdgeValue) / 128.0f * kSdfSpread * scale; // layout pixels
    return std::clamp(distance + 0.5f, 0.0f, 1.0f);
}

Bitmap RenderToBitmap(const TextLayout& layout, int width, int height, Color background) {
    Bitmap image;
    image.width = std::max(0, width);
    image.height = std::max(0, height);
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    const uint8_t fill[4] = {ToByte(background.r), ToByte(background.g), ToByte(background.b),
                             ToByte(background.a)};
    for (size_t i = 0; i < image.rgba.size(); i += 4)
        std::copy(fill, fill + 4, &image.rgba[i]);
    DrawInto(image, layout);
    return image;
}

void DrawInto(Bitmap& image, const TextLayout& layout, float originX, float originY) {
    // DrawQuad indexes rgba from width and height alone, so a buffer of another size is left
    // untouched.
    if (image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return;
    for (const auto& quad : layout.quads)
        DrawQuad(image, quad, originX, originY);
}

} // namespace Services::Text
