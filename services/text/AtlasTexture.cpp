#include "services/text/AtlasTexture.h"

#include "host/World.h"
#include "host/render/Texture.h"

#include <unordered_map>
#include <vector>

namespace Services::Text {

namespace {
struct PageTexture {
    std::shared_ptr<Host::Texture2D> texture;
    uint64_t version = 0;
};
struct Entry {
    std::weak_ptr<Font> font; // the atlas's owner: an entry of a font that is gone is dropped
    std::vector<PageTexture> pages;
};
std::unordered_map<const GlyphAtlas*, Entry>& Cache() {
    static std::unordered_map<const GlyphAtlas*, Entry> cache;
    return cache;
}
Host::WorldReset reset{"Services.Text.AtlasTexture", [] { Cache().clear(); }};

Host::Bitmap PageBitmap(const GlyphAtlas& atlas, int page) {
    const int size = atlas.pageSize();
    const auto& field = atlas.PagePixels(page);
    Host::Bitmap bitmap;
    bitmap.width = bitmap.height = size;
    bitmap.pixels.assign(size_t(size) * size * 4, 255);
    for (size_t i = 0; i < field.size(); ++i)
        bitmap.pixels[i * 4 + 3] = field[i];
    return bitmap;
}

// Brings the texture in line with its page texel by texel: glyphs are only ever added, so a refresh
// touches a few thousand texels, where a new page bitmap would cost four bytes of every texel (and a
// fresh allocation) for each text that added a glyph.
void Refresh(Host::Texture2D& texture, const GlyphAtlas& atlas, int page) {
    const int size = atlas.pageSize();
    const auto& field = atlas.PagePixels(page);
    const std::vector<uint8_t>& texels = texture.pixels().pixels;
    bool changed = false;
    for (size_t i = 0; i < field.size(); ++i) {
        if (texels[i * 4 + 3] == field[i]) continue;
        texture.SetPixel(int(i % size), int(i / size), {1, 1, 1, field[i] / 255.0f});
        changed = true;
    }
    if (changed) texture.Apply();
}
} // namespace

std::shared_ptr<Host::Texture2D> AtlasPageTexture(const std::shared_ptr<Font>& font, int page) {
    if (!font) return nullptr;
    const GlyphAtlas& atlas = font->atlas();
    if (page < 0 || page >= atlas.pageCount()) return nullptr;
    Entry& entry = Cache()[&atlas];
    if (entry.font.lock() != font) entry = Entry{font, {}};
    if (entry.pages.size() <= size_t(page)) entry.pages.resize(size_t(page) + 1);
    PageTexture& p = entry.pages[size_t(page)];
    const uint64_t version = atlas.PageVersion(page);
    if (!p.texture) {
        p.texture = std::make_shared<Host::Texture2D>(PageBitmap(atlas, page), false);
        p.texture->name = font->name() + " atlas " + std::to_string(page);
        p.texture->setWrapMode(Host::TextureWrapMode::Clamp);
        p.texture->setFilterMode(Host::FilterMode::Bilinear);
        p.version = version;
    } else if (p.version != version) {
        Refresh(*p.texture, atlas, page);
        p.version = version;
    }
    return p.texture;
}

} // namespace Services::Text
