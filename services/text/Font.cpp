/*
 * Opens font faces with FreeType, shares each with HarfBuzz for shaping, and turns glyphs into
 * signed distance fields stored in the font's atlas. A glyph request looks first in the font's own
 * map, then in the glyph cache kept from earlier runs, and only then rasterizes; pixels from
 * either of the last two go into the atlas through Place. All faces share one FreeType library,
 * which lives as long as some font holds it. Metrics are scaled from the face's design units,
 * while glyph bitmaps stay at the base size.
 */
#include "services/text/Font.h"

#include "host/Log.h"
#include "services/text/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <mutex>
#include <unordered_map>

namespace Services::Text {

// ---- FreeType library shared by every face -------------------------------------------------------

namespace {

// Only a weak reference is kept here, so the library closes with the last font and the next load
// starts a new one. The lock keeps two callers from each starting their own.
std::shared_ptr<FT_LibraryRec_> SharedLibrary() {
    static std::mutex mutex;
    static std::weak_ptr<FT_LibraryRec_> shared;
    std::lock_guard lock(mutex);
    if (auto library = shared.lock()) return library;
    FT_Library raw = nullptr;
    if (FT_Error error = FT_Init_FreeType(&raw)) {
        Host::Log::Error("Font: FreeType failed to start (error " + std::to_string(error) + ")");
        return nullptr;
    }
    FT_Int spread = kSdfSpread;
    FT_Property_Set(raw, "sdf", "spread", &spread);
    FT_Property_Set(raw, "bsdf", "spread", &spread);
    std::shared_ptr<FT_LibraryRec_> library(raw, [](FT_Library l) { FT_Done_FreeType(l); });
    shared = library;
    return library;
}

// The rasterizer's name and version, for the glyph cache: another FreeType may render differently.
std::string RendererName(FT_Library library) {
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    return "freetype " + std::to_string(major) + '.' + std::to_string(minor) + '.' + std::to_string(patch);
}

std::string ErrorText(FT_Error error) {
    const char* text = FT_Error_String(error);
    return "FreeType error " + std::to_string(error) + (text ? std::string(": ") + text : std::string());
}

// Synthetic slant of the host's italic: x += 0.2126 y, as FreeType's own oblique.
constexpr FT_Matrix kItalicShear{0x10000, 0x0366A, 0, 0x10000};

} // namespace

// ---- Font -----------------------------------------------------------------------------------------

struct Font::Data {
    std::shared_ptr<FT_LibraryRec_> library; // first member: released last
    FT_Face face = nullptr;
    hb_font_t* hbFont = nullptr;
    std::string path;
    std::string name;
    std::vector<std::shared_ptr<Font>> fallbacks;
    std::array<std::shared_ptr<Font>, 4> variants;
    GlyphAtlas atlas;
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    std::unique_ptr<GlyphCache> cache; // glyphs rendered by earlier runs

    // The HarfBuzz font holds its own reference to the face, so it is dropped first and
    // FT_Done_Face then gives up the last one. Members are destroyed after this body, in reverse
    // order, which leaves the library open until then.
    ~Data() {
        cache.reset(); // kept before the face goes
        if (hbFont) hb_font_destroy(hbFont);
        if (face) FT_Done_Face(face);
    }
    // Pixels per design unit: with 1000 units per em and a size of 20, an ascender of 800 becomes
    // 800 * 0.02 = 16 pixels. Load refuses faces with 0 units per em, so this never divides by
    // zero.
    float Scale(float size) const { return size / static_cast<float>(face->units_per_EM); }
    AtlasGlyph Render(uint32_t glyph, FontStyle synthetic);
    AtlasGlyph Place(uint32_t glyph, int width, int height, int left, int top, const uint8_t* pixels,
                     int pitch);
};

Font::Font(std::unique_ptr<Data> data) : d(std::move(data)) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    // Each early return below destroys the half-built data, and its destructor copes with a face,
    // HarfBuzz font or cache that is still null.
    auto data = std::make_unique<Data>();
    data->library = SharedLibrary();
    if (!data->library) return nullptr;
    if (FT_Error error = FT_New_Face(data->library.get(), path.c_str(), faceIndex, &data->face)) {
        data->face = nullptr;
        Host::Log::Error("Font::Load: cannot open \"" + path + "\" (" + ErrorText(error) + ")");
        return nullptr;
    }
    if (!FT_IS_SCALABLE(data->face) || data->face->units_per_EM == 0) {
        Host::Log::Error("Font::Load: \"" + path + "\" is not a scalable font");
        return nullptr;
    }
    // The size must be set before the HarfBuzz font is made, since that takes its scale from the
    // face's current size.
    if (FT_Error error = FT_Set_Pixel_Sizes(data->face, 0, kSdfBaseSize)) {
        Host::Log::Error("Font::Load: cannot size \"" + path + "\" (" + ErrorText(error) + ")");
        return nullptr;
    }
    data->hbFont = hb_ft_font_create_referenced(data->face);
    hb_ft_font_set_load_flags(data->hbFont, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
    data->path = path;
    data->cache = std::make_unique<GlyphCache>(
        GlyphCache::DefaultFolder(),
        GlyphCache::Identity(path, faceIndex, RendererName(data->library.get())));
    data->name = std::string(data->face->family_name ? data->face->family_name : "Unnamed") +
                 (data->face->style_name ? std::string(" ") + data->face->style_name : std::string());
    return std::shared_ptr<Font>(new Font(std::move(data)));
}

const std::string& Font::name() const {
    return d->name;
}
void Font::setName(std::string name) {
    d->name = std::move(name);
}
const std::string& Font::path() const {
    return d->path;
}

// Glyph 0 is the face's missing-glyph shape, so index 0 means the character is not mapped.
// Fallbacks are not asked.
bool Font::HasGlyph(char32_t character) const {
    return FT_Get_Char_Index(d->face, character) != 0;
}

float Font::Ascender(float size) const {
    return d->face->ascender * d->Scale(size);
}
float Font::Descender(float size) const {
    return d->face->descender * d->Scale(size);
}
float Font::LineHeight(float size) const {
    return d->face->height * d->Scale(size);
}

void Font::SetFallbacks(std::vector<std::shared_ptr<Font>> fallbacks) {
    d->fallbacks = std::move(fallbacks);
}
const std::vector<std::shared_ptr<Font>>& Font::fallbacks() const {
    return d->fallbacks;
}

void Font::SetStyleVariant(FontStyle style, std::shared_ptr<Font> face) {
    if (style != FontStyle::Normal) d->variants[static_cast<int>(style)] = std::move(face);
}
std::shared_ptr<Font> Font::StyleVariant(FontStyle style) const {
    return d->variants[static_cast<int>(style) & 3];
}

GlyphAtlas& Font::atlas() {
    return d->atlas;
}
const GlyphAtlas& Font::atlas() const {
    return d->atlas;
}
hb_font_t* Font::harfBuzzFont() const {
    return d->hbFont;
}

float Font::SyntheticBoldAdvance() const {
    return kSdfBaseSize / 24.0f;
}

// The returned reference stays valid as long as the font, because entries are never erased and an
// unordered_map does not move its elements when it grows. Blank results of failed glyphs are kept
// too, so a glyph that fails in one style is tried and logged only once per font.
const AtlasGlyph& Font::Glyph(uint32_t glyph, FontStyle synthetic) {
    // The two low bits hold the style, the rest the glyph: glyph 36 with style bits 1 gives 36 * 4
    // + 1 = 145. Render builds the same key, and the two must agree or cached glyphs would not be
    // found.
    const uint64_t key = (static_cast<uint64_t>(glyph) << 2) | (static_cast<uint64_t>(synthetic) & 3);
    auto it = d->glyphs.find(key);
    if (it != d->glyphs.end()) return it->second;
    AtlasGlyph entry;
    if (auto stored = d->cache->Find(key))
        entry = stored->blank() ? AtlasGlyph{}
                                : d->Place(glyph, stored->width, stored->height, stored->left, stored->top,
                                           stored->pixels, stored->width);
    else
        entry = d->Render(glyph, synthetic);
    return d->glyphs.emplace(key, entry).first->second;
}

// The distance field comes from FreeType's bitmap-based SDF rasterizer (coverage first, then
// FT_RENDER_MODE_SDF): the outline-based one mis-signs overlapping contours of composite glyphs.
AtlasGlyph Font::Data::Render(uint32_t glyph, FontStyle synthetic) {
    AtlasGlyph result;
    auto fail = [&](const std::string& why) {
        Host::Log::Warning("Font::Glyph: glyph " + std::to_string(glyph) + " of \"" + name + "\" " + why);
        return result;
    };
    if (FT_Error error = FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP))
        return fail("cannot load (" + ErrorText(error) + ")");
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return fail("has no outline");
    const uint64_t key = (static_cast<uint64_t>(glyph) << 2) | (static_cast<uint64_t>(synthetic) & 3);
    // A glyph with nothing to draw is cached with zero size, so a later run need not load it to
    // find that out. Failures are not cached and are tried again in a later run.
    auto blank = [&] {
        cache->Put(key, 0, 0, 0, 0, nullptr, 0);
        return result;
    };
    if (slot->outline.n_points == 0) return blank(); // a space
    const int style = static_cast<int>(synthetic);
    if (style & static_cast<int>(FontStyle::Italic)) FT_Outline_Transform(&slot->outline, &kItalicShear);
    if (style & static_cast<int>(FontStyle::Bold)) {
        // 1/24 em in FreeType's 1/64 pixel units: a base size of 48 would give 48 * 64 / 24 = 128,
        // or 2 pixels, the same amount as SyntheticBoldAdvance.
        const FT_Pos strength = static_cast<FT_Pos>(kSdfBaseSize * 64 / 24);
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
    }
    if (FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL))
        return fail("cannot render (" + ErrorText(error) + ")");
    if (slot->bitmap.width == 0 || slot->bitmap.rows == 0) return blank(); // too thin to cover a pixel
    if (FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_SDF))
        return fail("has no distance field (" + ErrorText(error) + ")");
    // Read after the second render: the distance field is larger than the coverage bitmap by the
    // spread on each side, and the slot's left and top offsets have moved with it.
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return fail("gave an unexpected bitmap format");
    result = Place(glyph, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), slot->bitmap_left,
                   slot->bitmap_top, bitmap.buffer, bitmap.pitch);
    if (!result.blank)
        cache->Put(key, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), slot->bitmap_left,
                   slot->bitmap_top, bitmap.buffer, bitmap.pitch);
    return result;
}

AtlasGlyph Font::Data::Place(uint32_t glyph, int width, int height, int left, int top, const uint8_t* pixels,
                             int pitch) {
    AtlasGlyph result;
    auto region = atlas.Add(width, height, pixels, pitch);
    if (!region) {
        Host::Log::Warning("Font::Glyph: glyph " + std::to_string(glyph) + " of \"" + name +
                           "\" is larger than an atlas page");
        return result;
    }
    result.region = *region;
    result.left = static_cast<float>(left);
    result.top = static_cast<float>(top);
    result.blank = false;
    return result;
}

} // namespace Services::Text
