#include "host/render/Bitmap.h"

#include "host/Log.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace Host {

namespace {
std::mutex g_writerSettings;

uint8_t ToByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
} // namespace

Bitmap::Bitmap(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    pixels.resize(size_t(width) * height * 4);
    const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::memcpy(&pixels[i], c, 4);
}

Color Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Bitmap::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

std::optional<Bitmap> Bitmap::Decode(const void* data, size_t size, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded =
        stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &w, &h, &channels, 4);
    if (!decoded) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "unknown image format";
        return std::nullopt;
    }
    Bitmap out;
    out.width = w;
    out.height = h;
    out.pixels.assign(decoded, decoded + size_t(w) * h * 4);
    stbi_image_free(decoded);
    return out;
}

std::optional<Bitmap> Bitmap::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!decoded) {
        if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "cannot read file";
        return std::nullopt;
    }
    Bitmap out;
    out.width = w;
    out.height = h;
    out.pixels.assign(decoded, decoded + size_t(w) * h * 4);
    stbi_image_free(decoded);
    return out;
}

bool Bitmap::WritePng(const std::string& path) const {
    if (empty()) {
        Log::Error("Bitmap.WritePng: empty picture for \"" + path + "\"");
        return false;
    }
    // Frames and screenshots are written while the app runs, so speed before size: one filter for every
    // row (the writer otherwise tries all five on each) and its shortest match search take about half the
    // time for a 720 x 1280 frame, the file within a few percent of the smallest. The writer's settings
    // are process-wide, so they are set under a lock.
    std::lock_guard lock(g_writerSettings);
    stbi_write_force_png_filter = 1;
    stbi_write_png_compression_level = 1;
    if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4)) {
        Log::Error("Bitmap.WritePng: cannot write \"" + path + "\"");
        return false;
    }
    return true;
}

void Bitmap::FlipVertically() {
    const size_t stride = size_t(width) * 4;
    std::vector<uint8_t> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = pixels.data() + y * stride;
        uint8_t* b = pixels.data() + (height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

} // namespace Host
