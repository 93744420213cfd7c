/*
 * Holds texture pictures on the CPU and tells the GPU side, through MarkChanged, when to upload
 * them again. Load reads a file's bytes and the size in its header, caches the texture by name and
 * leaves the decoding to DecodeFile, which runs when the pixels are first wanted. ReleaseDecoded
 * may then drop the pixels and set m_pending again, so the next read decodes the kept bytes once
 * more. Replacing or editing the picture drops those bytes, after which the pixels in memory are
 * the sole copy. m_decoding guards these changes of state, and the atomic flags let readers skip
 * the lock.
 */
#include "host/render/Texture.h"

#include "host/Log.h"
#include "host/Resources.h"
#include "host/World.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace Host {

namespace {
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> loaded;
    return loaded;
}
// Clears the cache's references; a texture still held elsewhere lives on, but the next Load of its
// name reads the file again.
WorldReset resetTextures{"Host.Texture2D", [] { Loaded().clear(); }};

// Grey and white squares of eight pixels.
Bitmap CheckerPixels(int width, int height) {
    Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixel (0, 0) gives 0 and is grey; (8, 0) gives 1 and is white; (8, 8) gives 2 and is
            // grey again.
            float v = ((x / 8 + y / 8) % 2) ? 1.0f : 0.6f;
            b.SetPixel(x, y, {v, v, v, 1});
        }
    return b;
}
} // namespace

void Texture::setFilterMode(FilterMode mode) {
    // Compared before the assignment, so setting the current mode again causes no new upload.
    if (mode != m_filter) MarkChanged();
    m_filter = mode;
}

void Texture::setWrapMode(TextureWrapMode mode) {
    if (mode != m_wrap) MarkChanged();
    m_wrap = mode;
}

// ---- Texture2D -------------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, Color fill, bool mipmaps)
    : Texture2D(Bitmap(std::max(width, 1), std::max(height, 1), fill), mipmaps) {}

Texture2D::Texture2D(Bitmap pixels, bool mipmaps) : m_mipmaps(mipmaps) {
    SetPixels(std::move(pixels));
}

Texture2D::Texture2D(int width, int height, std::vector<uint8_t> alpha)
    : m_alpha(std::move(alpha)), m_format(TextureFormat::Alpha8), m_mipmaps(false) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    // Makes the byte count match the size: missing texels become transparent and surplus bytes are
    // dropped. The cast keeps the product from overflowing int.
    m_alpha.resize(size_t(m_width) * m_height, 0);
    MarkChanged();
}

Texture2D::Texture2D(Encoded file, int width, int height)
    : m_encoded(std::make_unique<Encoded>(std::move(file))), m_pending(true), m_decoded(false) {
    m_width = width;
    m_height = height;
    MarkChanged();
}

void Texture2D::DecodeFile() {
    std::lock_guard lock(m_decoding);
    // Another thread may have decoded while this one waited for the lock. A relaxed read is enough
    // because the mutex already orders it.
    if (!m_pending.load(std::memory_order_relaxed)) return;
    std::string error;
    auto bitmap = Bitmap::Decode(m_encoded->bytes.data(), m_encoded->bytes.size(), &error);
    // Callers may have used the header's size since Load, so a picture of another size counts as
    // broken.
    if (bitmap && (bitmap->width != m_width || bitmap->height != m_height)) {
        bitmap.reset();
        error = "its size differs from its header";
    }
    if (bitmap) {
        m_pixels = std::move(*bitmap);
    } else {
        // Sprites keep the size they were made with, so their rects still cover the squares.
        Log::Error("Texture not found: \"" + name + "\" (content/" + m_encoded->source + ": " + error + ")");
        m_pixels = CheckerPixels(64, 64);
        m_width = m_height = 64;
        m_fallback = true;
        // Without the bytes, ReleaseDecoded leaves the squares in place and the broken file is not
        // tried again.
        m_encoded.reset();
    }
    // Stored after the pixels and size are written: a reader that sees false through its acquire
    // load also sees the finished picture.
    m_pending.store(false, std::memory_order_release);
    m_decoded.store(true, std::memory_order_release);
}

void Texture2D::ReleaseDecoded() const {
    auto* self = const_cast<Texture2D*>(this);
    std::lock_guard lock(self->m_decoding);
    // Without encoded bytes the pixels could not be brought back, so they stay.
    if (!m_encoded || m_pending.load(std::memory_order_relaxed)) return;
    self->m_pixels = Bitmap{};
    self->m_pending.store(true, std::memory_order_release);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (m_format == TextureFormat::Alpha8) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
        return {1, 1, 1, m_alpha[size_t(y) * m_width + x] / 255.0f};
    }
    return pixels().GetPixel(x, y);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (m_format == TextureFormat::Alpha8) {
        if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
        // Rounds to the nearest byte: alpha 0.5 is 127.5 and is stored as 128. Nothing is marked
        // changed here; Apply does that once after a run of edits.
        m_alpha[size_t(y) * m_width + x] = uint8_t(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
        return;
    }
    // Decoding comes before the bytes are dropped, since the edit needs the rest of the picture.
    Decode();
    if (m_encoded) {
        // No longer what the file holds: the pixels stay.
        std::lock_guard lock(m_decoding);
        m_encoded.reset();
    }
    m_pixels.SetPixel(x, y, c);
}

void Texture2D::SetAlpha(const std::vector<uint8_t>& alpha) {
    if (m_format != TextureFormat::Alpha8) {
        Log::Error("Texture2D.SetAlpha: \"" + name + "\" is not an Alpha8 texture");
        return;
    }
    // A shorter input replaces just the leading texels; a longer one is cut off.
    std::copy_n(alpha.begin(), std::min(alpha.size(), m_alpha.size()), m_alpha.begin());
    MarkChanged();
}

void Texture2D::SetPixels(Bitmap pixels) {
    {
        std::lock_guard lock(m_decoding);
        m_encoded.reset();
        // Stops a later read from trying to decode the bytes just dropped.
        m_pending.store(false, std::memory_order_release);
    }
    // An empty picture becomes one white pixel, so the size is never zero.
    if (pixels.empty()) pixels = Bitmap(1, 1, {1, 1, 1, 1});
    m_alpha = {};
    m_format = TextureFormat::RGBA32;
    m_pixels = std::move(pixels);
    m_width = m_pixels.width;
    m_height = m_pixels.height;
    MarkChanged();
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view name) {
    auto& loaded = Loaded();
    // The key is the name as given, so "a" and "a.png" are separate entries although both read the
    // same file.
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::string key(name);
    std::string relative = "textures/" + key;
    if (std::filesystem::path(key).extension().empty()) relative += ".png";
    std::shared_ptr<Texture2D> texture;
    std::string error = "not found";
    if (Resources::Exists(relative)) {
        if (auto bytes = Resources::ReadBytes(relative)) {
            int width = 0, height = 0;
            // Reads just the header; a failure here fills the error used below.
            if (Bitmap::ReadSize(bytes->data(), bytes->size(), width, height, &error))
                texture = std::shared_ptr<Texture2D>(
                    new Texture2D(Encoded{std::move(*bytes), relative}, width, height));
        } else {
            error = "cannot be read";
        }
    }
    if (!texture) {
        Log::Error("Texture not found: \"" + key + "\" (content/" + relative + ": " + error + ")");
        texture = Checker();
    } else {
        texture->name = key;
    }
    // Failures are cached too, as the checker, which is why a missing name is logged once.
    loaded[key] = texture;
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::FromFile(const std::string& path) {
    std::string error;
    auto bitmap = Bitmap::Load(path, &error);
    if (!bitmap) {
        Log::Error("Texture2D.FromFile: cannot read \"" + path + "\": " + error);
        return nullptr;
    }
    // Decoded at once and not cached: each call makes a new texture.
    auto texture = std::make_shared<Texture2D>(std::move(*bitmap));
    texture->name = std::filesystem::path(path).stem().string();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::White() {
    // Built at the first call and kept for the life of the process; the reset above does not touch
    // it.
    static auto white = [] {
        auto t = std::make_shared<Texture2D>(4, 4, Color{1, 1, 1, 1}, false);
        t->name = "White";
        return t;
    }();
    return white;
}

std::shared_ptr<Texture2D> Texture2D::Checker() {
    static auto checker = [] {
        auto t = std::make_shared<Texture2D>(CheckerPixels(64, 64), false);
        t->setFilterMode(FilterMode::Point);
        t->name = "Checker";
        t->m_fallback = true;
        return t;
    }();
    return checker;
}

// ---- RenderTexture ---------------------------------------------------------------------------------

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : m_depthBits(format == RenderTextureFormat::Depth ? 24 : depthBits), m_format(format) {
    m_width = std::max(width, 1);
    m_height = std::max(height, 1);
    m_wrap = TextureWrapMode::Clamp;
}

void RenderTexture::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // Compared after clamping, so asking for 0 on a texture 1 wide changes nothing and keeps its
    // storage.
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    MarkChanged();
}

} // namespace Host
