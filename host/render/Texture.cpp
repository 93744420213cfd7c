#include "host/render/Texture.h"

#include "host/Log.h"
#include "host/Resources.h"
#include "host/World.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace Host {

namespace {
std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Loaded() {
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> loaded;
    return loaded;
}
WorldReset resetTextures{"Host.Texture2D", [] { Loaded().clear(); }};
} // namespace

void Texture::setFilterMode(FilterMode mode) {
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

void Texture2D::SetPixels(Bitmap pixels) {
    if (pixels.empty()) pixels = Bitmap(1, 1, {1, 1, 1, 1});
    m_pixels = std::move(pixels);
    m_width = m_pixels.width;
    m_height = m_pixels.height;
    MarkChanged();
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view name) {
    auto& loaded = Loaded();
    if (auto it = loaded.find(name); it != loaded.end()) return it->second;
    std::string key(name);
    std::string relative = "textures/" + key;
    if (std::filesystem::path(key).extension().empty()) relative += ".png";
    std::shared_ptr<Texture2D> texture;
    std::string error = "not found";
    if (Resources::Exists(relative)) {
        if (auto bytes = Resources::ReadBytes(relative)) {
            if (auto bitmap = Bitmap::Decode(bytes->data(), bytes->size(), &error))
                texture = std::make_shared<Texture2D>(std::move(*bitmap));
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
    auto texture = std::make_shared<Texture2D>(std::move(*bitmap));
    texture->name = std::filesystem::path(path).stem().string();
    return texture;
}

std::shared_ptr<Texture2D> Texture2D::White() {
    static auto white = [] {
        auto t = std::make_shared<Texture2D>(4, 4, Color{1, 1, 1, 1}, false);
        t->name = "White";
        return t;
    }();
    return white;
}

std::shared_ptr<Texture2D> Texture2D::Checker() {
    static auto checker = [] {
        Bitmap b(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                float v = ((x / 8 + y / 8) % 2) ? 1.0f : 0.6f;
                b.SetPixel(x, y, {v, v, v, 1});
            }
        auto t = std::make_shared<Texture2D>(std::move(b), false);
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
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    MarkChanged();
}

} // namespace Host
