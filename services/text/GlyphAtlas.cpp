/*
 * Packs small one-byte-per-texel bitmaps into square pages. Add tries the pages in the order they
 * opened and appends a blank one when none has room; Place picks the spot on a page and reserves
 * it, then Add copies the rows in. Space is only handed out and not taken back. The version
 * counters and the dirty flag change after the copy, which tells a renderer what to upload.
 */
#include "services/text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace Services::Text {

GlyphAtlas::GlyphAtlas(int pageSize, int padding)
    : m_pageSize(std::max(1, pageSize)), m_padding(std::max(0, padding)) {}

std::optional<AtlasRegion> GlyphAtlas::Add(int width, int height, const uint8_t* pixels, int pitch) {
    if (width <= 0 || height <= 0) return AtlasRegion{};
    if (width + 2 * m_padding > m_pageSize || height + 2 * m_padding > m_pageSize) return std::nullopt;

    std::optional<AtlasRegion> region;
    for (int i = 0; i < pageCount() && !region; ++i)
        region = Place(m_pages[i], i, width, height);
    if (!region) {
        m_pages.push_back(
            Page{std::vector<uint8_t>(static_cast<size_t>(m_pageSize) * m_pageSize, 0), {}, 0, 0});
        // Finds room on the blank page, because the size check above refuses a padded bitmap
        // larger than a page; region holds a value from here on.
        region = Place(m_pages.back(), pageCount() - 1, width, height);
    }
    Page& page = m_pages[region->page];
    for (int row = 0; row < height; ++row) {
        std::memcpy(&page.pixels[static_cast<size_t>(region->y + row) * m_pageSize + region->x],
                    pixels + static_cast<ptrdiff_t>(row) * pitch, width);
    }
    ++page.version;
    ++m_version;
    m_dirty = true;
    return region;
}

// Best-fitting shelf by wasted height, else a new shelf below the last one, else any shelf with room.
std::optional<AtlasRegion> GlyphAtlas::Place(Page& page, int pageIndex, int width, int height) {
    const int w = width + 2 * m_padding, h = height + 2 * m_padding;
    auto bestShelf = [&](bool strict) {
        Shelf* best = nullptr;
        for (Shelf& shelf : page.shelves) {
            if (shelf.height < h || shelf.usedWidth + w > m_pageSize) continue;
            // Tall shelves stay for tall glyphs while the page has room for new shelves.
            if (strict && h * 3 < shelf.height * 2) continue;
            if (!best || shelf.height < best->height) best = &shelf;
        }
        return best;
    };
    Shelf* shelf = bestShelf(true);
    if (!shelf && page.usedHeight + h <= m_pageSize) {
        page.shelves.push_back(Shelf{page.usedHeight, h, 0});
        page.usedHeight += h;
        shelf = &page.shelves.back();
    }
    if (!shelf) shelf = bestShelf(false);
    if (!shelf) return std::nullopt;
    // The region leaves out the padding but the shelf pays for it: with padding 1, a 10 x 12
    // bitmap on a fresh page lands at (1, 1), uses 12 texels, and the next one on the shelf starts
    // at x = 13.
    AtlasRegion region{pageIndex, shelf->usedWidth + m_padding, shelf->y + m_padding, width, height};
    shelf->usedWidth += w;
    return region;
}

} // namespace Services::Text
