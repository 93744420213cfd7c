#pragma once
// Single-channel glyph atlas: fixed-size pages of bytes, filled shelf by shelf.
//
// Pages never move or resize, so atlas coordinates handed out stay valid for the atlas's life; when the
// pages are full a new page opens. Each page carries a version that changes whenever its bytes change,
// so a renderer re-uploads exactly the pages whose version it has not seen.
// Not thread-safe: use from one thread.

#include <cstdint>
#include <optional>
#include <vector>

namespace Services::Text {

// Signed-distance-field parameters of every atlas glyph. A texel value v means a distance of
// (v - kSdfEdgeValue) / 128 * kSdfSpread base-size pixels from the outline, positive inside.
inline constexpr int kSdfBaseSize = 48;   // pixels per em at which glyphs are rendered
inline constexpr int kSdfSpread = 8;      // largest distance stored, in base-size pixels
inline constexpr int kSdfEdgeValue = 128; // texel value on the outline

// A rectangle of one page, in texels; row 0 is the first row in memory.
struct AtlasRegion {
    int page = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
};

class GlyphAtlas {
public:
    static constexpr int kDefaultPageSize = 1024;

    // pageSize: width and height of every page in texels; padding: empty texels kept around each entry.
    explicit GlyphAtlas(int pageSize = kDefaultPageSize, int padding = 1);

    // Copies a width x height bitmap (rows `pitch` bytes apart, first row first) into free space and
    // marks its page dirty. Empty when the bitmap is larger than a page; a zero-sized bitmap gets an
    // empty region on page 0 without using space.
    std::optional<AtlasRegion> Add(int width, int height, const uint8_t* pixels, int pitch);

    int pageSize() const { return m_pageSize; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    // pageSize x pageSize bytes, row-major, row 0 first. Expects page < pageCount().
    const std::vector<uint8_t>& PagePixels(int page) const { return m_pages.at(page).pixels; }
    // Changes (grows) every time the page's bytes change.
    uint64_t PageVersion(int page) const { return m_pages.at(page).version; }
    // Changes every time any page changes or a page opens.
    uint64_t version() const { return m_version; }

    // True when some page changed since the last MarkClean().
    bool dirty() const { return m_dirty; }
    // Call after uploading every page.
    void MarkClean() { m_dirty = false; }

private:
    struct Shelf {
        int y, height, usedWidth;
    };
    struct Page {
        std::vector<uint8_t> pixels;
        std::vector<Shelf> shelves;
        int usedHeight = 0;
        uint64_t version = 0;
    };

    std::optional<AtlasRegion> Place(Page& page, int pageIndex, int width, int height);

    int m_pageSize;
    int m_padding;
    std::vector<Page> m_pages;
    uint64_t m_version = 0;
    bool m_dirty = false;
};

} // namespace Services::Text
