#pragma once
// Textures: pictures sampled by shaders, and render textures that cameras draw into.

#include "host/Math.h"
#include "host/render/Bitmap.h"
#include "host/render/GpuResource.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Host {

namespace Detail {
struct ImageStorage;
}

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture : public GpuResource {
public:
    std::string name;
    int width() const { return m_width; }
    int height() const { return m_height; }
    FilterMode filterMode() const { return m_filter; }
    void setFilterMode(FilterMode mode);
    TextureWrapMode wrapMode() const { return m_wrap; }
    void setWrapMode(TextureWrapMode mode);

protected:
    int m_width = 0;
    int m_height = 0;
    FilterMode m_filter = FilterMode::Bilinear;
    TextureWrapMode m_wrap = TextureWrapMode::Repeat;
};

enum class TextureFormat {
    RGBA32, // 8 bits a channel
    Alpha8, // one byte a texel: shaders sample white with it as alpha
};

// A picture held on the CPU and uploaded when drawn.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height, Color fill = {1, 1, 1, 1}, bool mipmaps = true);
    explicit Texture2D(Bitmap pixels, bool mipmaps = true);
    // An Alpha8 texture (no mipmaps) of `alpha`, width x height bytes, top row first.
    Texture2D(int width, int height, std::vector<uint8_t> alpha);

    // content/textures/<name> (".png" added when the name has no extension). A missing or broken file
    // logs one error naming the resource (once per name) and gives the shared checker texture.
    static std::shared_ptr<Texture2D> Load(std::string_view name);
    // Any readable image file; nullptr and one error naming the file when it cannot be decoded.
    static std::shared_ptr<Texture2D> FromFile(const std::string& path);
    static std::shared_ptr<Texture2D> White();
    // Grey and white squares: what a missing texture shows.
    static std::shared_ptr<Texture2D> Checker();

    TextureFormat format() const { return m_format; }
    // The RGBA32 texture's picture (empty for Alpha8). A picture read from a file is let go once it is
    // on the GPU and decoded again when read later, so the reference holds until the next draw.
    const Bitmap& pixels() const {
        Decode();
        return m_pixels;
    }
    // The Alpha8 texture's bytes, top row first (empty for RGBA32).
    const std::vector<uint8_t>& alpha() const { return m_alpha; }
    bool mipmaps() const { return m_mipmaps; }
    Color GetPixel(int x, int y) const;
    // Alpha8 keeps only the colour's alpha.
    void SetPixel(int x, int y, const Color& c);
    void SetPixels(Bitmap pixels);
    // Replaces an Alpha8 texture's bytes (as many as it has texels); uploaded at the next draw.
    void SetAlpha(const std::vector<uint8_t>& alpha);
    // Uploads changes made with SetPixel at the next draw.
    void Apply() { MarkChanged(); }
    // True for the shared fallback given in place of a missing texture, and for a file that turned out
    // not to decode (then the same squares, 64 x 64).
    bool isFallback() const {
        if (!m_decoded.load(std::memory_order_acquire)) Decode();
        return m_fallback;
    }
    // Whether the decoded pixels are in memory (a file's picture lets them go once uploaded).
    bool holdsPixels() const { return !m_pending.load(std::memory_order_acquire); }
    // Host internals: after an upload, lets go of the decoded pixels of a picture still as its file
    // holds it (nothing else reads them; they are decoded again if read).
    void ReleaseDecoded() const;

private:
    struct Encoded {
        std::vector<uint8_t> bytes;
        std::string source; // where the bytes came from, for the error
    };
    // A loaded file is decoded when its pixels are first wanted (drawn or read), not when a scene
    // names it: scenes name many more pictures than the first frame shows. Its bytes are kept while the
    // pixels are as the file has them, so the pixels need not stay in memory once uploaded.
    Texture2D(Encoded file, int width, int height);
    // Only textures made by Load are pending, and Load makes none const.
    void Decode() const {
        if (m_pending.load(std::memory_order_acquire)) const_cast<Texture2D*>(this)->DecodeFile();
    }
    void DecodeFile();

    Bitmap m_pixels;
    std::vector<uint8_t> m_alpha;
    TextureFormat m_format = TextureFormat::RGBA32;
    bool m_mipmaps = true;
    bool m_fallback = false;
    std::unique_ptr<Encoded> m_encoded;
    std::atomic<bool> m_pending{false}; // m_encoded waits to be decoded
    std::atomic<bool> m_decoded{true};  // false until a file's bytes were decoded once
    std::mutex m_decoding;
};

enum class RenderTextureFormat { ARGB32, Depth, ARGBFloat };

// A texture on the GPU that a camera renders into. Colour targets carry a depth buffer of `depthBits`
// (0, 16 or 24); a Depth target holds only depth, readable by shaders as depth in 0..1.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24,
                  RenderTextureFormat format = RenderTextureFormat::ARGB32);
    int depthBits() const { return m_depthBits; }
    RenderTextureFormat format() const { return m_format; }
    // Changes the size (GPU storage is made again at the next use).
    void Resize(int width, int height);

    // An ARGBFloat texture with random write on is written by compute kernels (ComputeShader::
    // SetTexture) and sampled by materials; set before its first binding.
    bool enableRandomWrite = false;
    // The kernels' storage (made by the first binding, on that shader's backend); null before.
    const std::shared_ptr<Detail::ImageStorage>& computeStorage() const { return m_image; }
    void setComputeStorage(std::shared_ptr<Detail::ImageStorage> storage) { m_image = std::move(storage); }
    // Frees the kernels' storage; a later binding makes it again (zero-filled).
    void Release() { m_image.reset(); }

private:
    int m_depthBits;
    RenderTextureFormat m_format;
    std::shared_ptr<Detail::ImageStorage> m_image;
};

} // namespace Host
