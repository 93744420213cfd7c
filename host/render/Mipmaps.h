#pragma once
// Mip levels made on the CPU: the software GL driver would otherwise compile its blit code for
// glGenerateMipmap on every start.

#include "host/render/Bitmap.h"

namespace Host {

// The next smaller level: each side halved (rounded down, at least 1), each pixel the rounded mean of
// the 2x2 block it covers. A side of 1 stays 1 and averages along the other side only; an odd side drops
// its last row or column, as the levels' sizes do.
Bitmap HalveBox(const Bitmap& level);
// HalveBox of `level` turned upside down (its rows read last first), so the result is bottom row first:
// a picture's first smaller level for the GPU without a turned copy of the picture itself.
Bitmap HalveBoxTurned(const Bitmap& level);

// How many levels a full chain of this size has (a 1x1 picture has one).
int MipLevelCount(int width, int height);

} // namespace Host
