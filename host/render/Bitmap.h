#pragma once
// An 8-bit RGBA picture in memory, top row first: decoded images, frame read-backs, PNG files.

#include "host/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Host {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels; // width * height * 4 bytes, RGBA, top row first

    Bitmap() = default;
    Bitmap(int width, int height, Color fill = {0, 0, 0, 0});

    bool empty() const { return width <= 0 || height <= 0; }
    Color GetPixel(int x, int y) const; // (0, 0) is the top-left pixel
    void SetPixel(int x, int y, const Color& c);
    const uint8_t* Row(int y) const { return pixels.data() + size_t(y) * width * 4; }

    // Decodes a PNG (or any format stb_image reads); nullopt and `error` set on failure.
    static std::optional<Bitmap> Load(const std::string& path, std::string* error = nullptr);
    static std::optional<Bitmap> Decode(const void* data, size_t size, std::string* error = nullptr);
    // The picture's size from its header alone (nothing decoded); false and `error` set when the data is
    // no picture this reads.
    static bool ReadSize(const void* data, size_t size, int& width, int& height,
                         std::string* error = nullptr);
    // Writes a PNG; false (and an error logged naming the path) on failure. Slow: compresses.
    bool WritePng(const std::string& path) const;
    // Flips rows in place (GL read-backs are bottom row first).
    void FlipVertically();
};

} // namespace Host
