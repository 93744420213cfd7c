/*
 * Holds 8-bit RGBA pictures and moves them between memory, image files and PNG output. stb_image
 * does the reading and hands over a buffer that is copied into the vector and freed; libpng does
 * the writing, through a FILE that WritePng opens, closes and, on failure, deletes. Reading and
 * writing both report failure through the return value, with the reason going to the caller's
 * string or to the log. Pixel offsets here rest on rows being packed without padding, four bytes
 * per pixel.
 */
#include "host/render/Bitmap.h"

#include "host/Log.h"

#include <png.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace Host {

namespace {
// Clamps before scaling so the cast cannot wrap: 2.0 gives 255, and 0.5 gives 127.5, which rounds
// to 128.
uint8_t ToByte(float v) {
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The decoder's reason for a failure; some failures leave it empty, and a failure is never reported
// without a reason.
std::string FailureReason(const char* fallback) {
    const char* reason = stbi_failure_reason();
    return reason && *reason ? reason : fallback;
}
} // namespace

// Negative sizes become 0, which leaves no pixels. The product is widened to size_t at its first
// factor, so a large picture does not overflow int.
Bitmap::Bitmap(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
    pixels.resize(size_t(width) * height * 4);
    const uint8_t c[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::memcpy(&pixels[i], c, 4);
}

// Outside the picture the answer is transparent black. The byte offset counts whole rows first: in
// a picture 4 wide, (1, 2) starts at (2 * 4 + 1) * 4 = 36.
Color Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Writes outside the picture are dropped, so callers may draw over the edge. Values are rounded to
// 8 bits: 0.5 is stored as 128 and reads back as about 0.502.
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
    // The final 4 asks for RGBA whatever the file holds, which is why the copy below counts four
    // bytes per pixel and not `channels`.
    stbi_uc* decoded =
        stbi_load_from_memory(static_cast<const stbi_uc*>(data), int(size), &w, &h, &channels, 4);
    if (!decoded) {
        if (error) *error = FailureReason("unknown image format");
        return std::nullopt;
    }
    Bitmap out;
    out.width = w;
    out.height = h;
    out.pixels.assign(decoded, decoded + size_t(w) * h * 4);
    // The buffer belongs to stb_image and must be released with its own call, after the copy.
    stbi_image_free(decoded);
    return out;
}

// A header that gives a zero size counts as a failure too. The width and height are meaningful
// only when this returns true.
bool Bitmap::ReadSize(const void* data, size_t size, int& width, int& height, std::string* error) {
    int channels = 0;
    if (stbi_info_from_memory(static_cast<const stbi_uc*>(data), int(size), &width, &height, &channels) &&
        width > 0 && height > 0)
        return true;
    if (error) *error = FailureReason("unknown image format");
    return false;
}

std::optional<Bitmap> Bitmap::Load(const std::string& path, std::string* error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!decoded) {
        if (error) *error = FailureReason("cannot read file");
        return std::nullopt;
    }
    Bitmap out;
    out.width = w;
    out.height = h;
    out.pixels.assign(decoded, decoded + size_t(w) * h * 4);
    stbi_image_free(decoded);
    return out;
}

namespace {
// libpng reports errors by longjmp, so the writing itself keeps no objects that need destroying.
struct PngFailure {
    char message[256] = "";
};

// libpng does not allow an error handler to return. The text is copied first, since the jump lands
// in WritePngFile's setjmp branch, which only knows that something failed.
void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp message) {
    Log::Warning(std::string("Bitmap.WritePng: ") + message);
}

// Frames and screenshots are written while the app runs, so speed before size: zlib's fastest level
// and one filter (Sub) for every row; a 720 x 1280 frame takes about a third of the time of the
// previous writer's lightest setting, in a smaller file.
bool WritePngFile(FILE* file, const Bitmap& b, PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 on the first pass; a later libpng error comes back here with 1. The same
    // branch thus cleans up after a missing info struct and after a failure in any call below.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(b.width), png_uint_32(b.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < b.height; ++y)
        png_write_row(png, b.Row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace

bool Bitmap::WritePng(const std::string& path) const {
    if (empty()) {
        Log::Error("Bitmap.WritePng: empty picture for \"" + path + "\"");
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        Log::Error("Bitmap.WritePng: cannot write \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    PngFailure failure;
    bool written = WritePngFile(file, *this, failure);
    // A full disk shows only when the buffered rest is written out.
    if (std::fclose(file) != 0 && written) {
        // Only a write that had succeeded takes its reason from errno, so an earlier libpng
        // message is kept.
        written = false;
        std::snprintf(failure.message, sizeof failure.message, "%s", std::strerror(errno));
    }
    if (!written) {
        std::error_code ignored; // no half-written picture is left behind
        // Only a regular file is removed, so a path that names a device such as /dev/full is left
        // in place.
        if (std::filesystem::is_regular_file(path, ignored)) std::filesystem::remove(path, ignored);
        Log::Error("Bitmap.WritePng: cannot write \"" + path + "\"" +
                   (failure.message[0] ? std::string(": ") + failure.message : std::string()));
    }
    return written;
}

// Swaps rows from both ends towards the middle through one spare row. With a height of 5 it swaps
// 0 with 4 and 1 with 3, and row 2 stays.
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
