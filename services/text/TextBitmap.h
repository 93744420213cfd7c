#pragma once
// CPU compositing of laid-out text into an RGBA image, for tests and golden images: the same SDF
// evaluation a renderer's shader does, one pixel at a time.

#include "services/text/TextTypes.h"

#include <cstdint>
#include <vector>

namespace Services::Text {

// Straight-alpha RGBA8, row 0 at the top (the usual image file order).
struct Bitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4
    // The pixel at (x, y), y counted from the top. Expects coordinates inside the image.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Coverage of a pixel whose centre has SDF texel value `value` (0..255) at `scale` layout pixels per
// atlas texel: a linear ramp one layout pixel wide across the outline.
float SdfCoverage(float value, float scale);

// A width x height image of `background` with the layout composited over it; layout pixel (x, y) (y up,
// origin bottom-left) lands at image column x, row height - 1 - y.
Bitmap RenderToBitmap(const TextLayout& layout, int width, int height, Color background = {0, 0, 0, 0});

// Composites a layout over an existing image, moved by (originX, originY) layout pixels.
void DrawInto(Bitmap& image, const TextLayout& layout, float originX = 0, float originY = 0);

} // namespace Services::Text
