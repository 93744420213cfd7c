/*
 * Keeps one texture for each requested atlas page in a cache keyed by the atlas's address, and
 * copies the page's pixels into it again when the page's version number has moved on. A world
 * reset empties the cache; textures still held by callers live on.
 */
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

} // namespace

std::shared_ptr<Host::Texture2D> AtlasPageTexture(const std::shared_ptr<Font>& font, int page) {
    if (!font) return nullptr;
    const GlyphAtlas& atlas = font->atlas();
    if (page < 0 || page >= atlas.pageCount()) return nullptr;
    Entry& entry = Cache()[&atlas];
    // An address can be reused: when a font is freed and another font's atlas lands at the same
    // address, the old entry no longer matches and is replaced by one without textures.
    if (entry.font.lock() != font) entry = Entry{font, {}};
    if (entry.pages.size() <= size_t(page)) entry.pages.resize(size_t(page) + 1);
    PageTexture& p = entry.pages[size_t(page)];
    const uint64_t version = atlas.PageVersion(page);
    if (!p.texture) {
        p.texture =
            std::make_shared<Host::Texture2D>(atlas.pageSize(), atlas.pageSize(), atlas.PagePixels(page));
        p.texture->name = font->name() + " atlas " + std::to_string(page);
        p.texture->setWrapMode(Host::TextureWrapMode::Clamp);
        p.texture->setFilterMode(Host::FilterMode::Bilinear);
        p.version = version;
    } else if (p.version != version) {
        p.texture->SetAlpha(atlas.PagePixels(page));
        p.version = version;
    }
    return p.texture;
}

} // namespace Services::Text
