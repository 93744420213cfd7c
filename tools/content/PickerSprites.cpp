/*
 * Draws a picture for each chemical element and the frame of the picker's cell, and gives the
 * names and the sprite description that go with them. An element's atomic number picks a family,
 * the family picks a colour, and the tile is painted in that colour; the icon is the same tile
 * with the symbol written on it. DrawElementIcons walks the table and returns both pictures per
 * element.
 */
#include "tools/content/PickerSprites.h"

#include "host/Log.h"
#include "host/ui/RectTransform.h"
#include "services/localization/ElementTable.h"
#include "services/text/FontRegistry.h"
#include "services/text/TextBitmap.h"
#include "services/text/TextLayout.h"
#include "tools/content/Raster.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace AtomRoomContent {

namespace {
using Host::Color;
using namespace Shapes;

bool In(int z, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), z) != set.end();
}

// Lays `text` out centred in a box of the icon (y down from the top, as the raster counts) and paints it.
void DrawText(Host::Bitmap& icon, const std::string& text, float size, Services::Text::TextAnchor alignment,
              Host::Rect box) {
    Services::Text::TextSettings settings;
    settings.font = Services::Text::FontRegistry::Get(Services::Text::FontRegistry::kDefaultFont);
    settings.fontSize = size;
    settings.style = Services::Text::FontStyle::Bold;
    settings.colour = {1, 1, 1, 1};
    settings.alignment = alignment;
    Services::Text::TextLayout layout = Services::Text::Layout(text, settings, box.width, box.height);
    // Raster boxes count y from the top and the layout from the bottom, so the origin is height -
    // y - box height. In a 128-pixel icon a box 32 tall at y 10 starts at 86, and the full box at
    // 0.
    Services::Text::Bitmap canvas{icon.width, icon.height, icon.pixels};
    // The layout's origin is the box's bottom-left corner, y up.
    Services::Text::DrawInto(canvas, layout, box.x, static_cast<float>(icon.height) - box.y - box.height);
    icon.pixels = std::move(canvas.rgba);
}

// The element's tile, coloured by its family, without writing.
Host::Bitmap ElementTile(const Services::Localization::ElementRecord& element) {
    constexpr float s = kElementIconSize;
    constexpr float mid = s / 2;
    Raster tile(kElementIconSize, kElementIconSize);
    Color base = FamilyColour(FamilyOf(element.atomicNumber));
    // Half a side less 2 leaves a 2-pixel margin, so the antialiased edge isn't cut off by the
    // texture border.
    tile.Fill(RoundedBox({mid, mid}, {mid - 2, mid - 2}, 18), base);
    // A lighter upper half gives the flat tile a little depth.
    Color light{std::min(base.r + 0.12f, 1.0f), std::min(base.g + 0.12f, 1.0f),
                std::min(base.b + 0.12f, 1.0f), 1};
    // Covers roughly y 8 to 72 at 35 percent, so the base colour still dominates: a red of 0.75
    // has a light tone of 0.87 and ends near 0.79.
    tile.Fill(RoundedBox({mid, mid * 0.62f}, {mid - 8, mid * 0.5f}, 14),
              Color{light.r, light.g, light.b, 0.35f});
    tile.Fill(
        [](Host::Vector2 p) {
            return std::abs(RoundedBox({mid, mid}, {mid - 4, mid - 4}, 16)(p)) - 1.5f;
        },
        Color{1, 1, 1, 0.45f});
    return tile.bitmap();
}

// The element's picture: its symbol large on its tile.
Host::Bitmap ElementIcon(const Services::Localization::ElementRecord& element) {
    constexpr float s = kElementIconSize;
    Host::Bitmap icon = ElementTile(element);
    DrawText(icon, element.symbol, 68, Services::Text::TextAnchor::MiddleCenter, {0, 0, s, s});
    return icon;
}
} // namespace

// The lists and ranges don't overlap, and a number that matches none of them falls through to the
// transition metals. That includes 0 and negative values, so callers must pass a real atomic
// number. For example 57 is caught by the lanthanide range, while 26 reaches the last line.
ElementFamily FamilyOf(int z) {
    if (In(z, {3, 11, 19, 37, 55, 87})) return ElementFamily::AlkaliMetal;
    if (In(z, {4, 12, 20, 38, 56, 88})) return ElementFamily::AlkalineEarthMetal;
    if (z >= 57 && z <= 71) return ElementFamily::Lanthanide;
    if (z >= 89 && z <= 103) return ElementFamily::Actinide;
    if (z >= 109) return ElementFamily::Unknown;
    if (In(z, {2, 10, 18, 36, 54, 86})) return ElementFamily::NobleGas;
    if (In(z, {9, 17, 35, 53, 85})) return ElementFamily::Halogen;
    if (In(z, {1, 6, 7, 8, 15, 16, 34})) return ElementFamily::Nonmetal;
    if (In(z, {5, 14, 32, 33, 51, 52})) return ElementFamily::Metalloid;
    if (In(z, {13, 31, 49, 50, 81, 82, 83, 84})) return ElementFamily::PostTransitionMetal;
    return ElementFamily::TransitionMetal; // 21-30, 39-48, 72-80, 104-108
}

Host::Color FamilyColour(ElementFamily family) {
    // Mid-dark tones: white symbols read on every one of them.
    constexpr std::array<Color, 11> colours = {{
        {0.75f, 0.22f, 0.17f, 1}, // alkali metals
        {0.85f, 0.45f, 0.10f, 1}, // alkaline earth metals
        {0.72f, 0.22f, 0.49f, 1}, // lanthanides
        {0.49f, 0.29f, 0.69f, 1}, // actinides
        {0.18f, 0.43f, 0.71f, 1}, // transition metals
        {0.24f, 0.56f, 0.49f, 1}, // post-transition metals
        {0.48f, 0.55f, 0.16f, 1}, // metalloids
        {0.18f, 0.62f, 0.31f, 1}, // nonmetals
        {0.71f, 0.54f, 0.07f, 1}, // halogens
        {0.06f, 0.56f, 0.69f, 1}, // noble gases
        {0.37f, 0.40f, 0.44f, 1}, // unknown
    }};
    // The enum value is the index, with no range check: the colours must stay in the order of
    // ElementFamily, and a new family needs its colour at the same place.
    return colours[static_cast<size_t>(family)];
}

std::string ElementIconName(int atomicNumber, const std::string& englishName) {
    return "elements/" + std::to_string(atomicNumber) + "-" + englishName;
}

std::string ElementTileName(int atomicNumber, const std::string& englishName) {
    return "elements/tiles/" + std::to_string(atomicNumber) + "-" + englishName;
}

std::vector<NamedBitmap> DrawElementIcons(const Services::Localization::ElementTable& table) {
    std::vector<NamedBitmap> out;
    // A wrong count is logged but doesn't stop the drawing; the records that are there still get
    // their pictures.
    if (table.size() != Services::Localization::ElementTable::ELEMENT_COUNT)
        Host::Log::Error("atomroom_content: the element table holds " + std::to_string(table.size()) +
                         " elements, not 118");
    // Two entries per record, the icon followed by its bare tile, so a full table of 118 gives 236
    // bitmaps.
    for (const auto& element : table.records()) {
        out.push_back({ElementIconName(element.atomicNumber, element.name), ElementIcon(element)});
        out.push_back({ElementTileName(element.atomicNumber, element.name), ElementTile(element)});
    }
    return out;
}

NamedBitmap DrawItemBorder() {
    Raster r(128, 128);
    // The edge lies 2 pixels in and the corner curve takes 24 more, ending at 26. That is inside
    // kItemBorder's 32, so stretching the middle slices leaves the corners undistorted.
    r.Fill(RoundedBox({64, 64}, {62, 62}, 24), Color{0.08f, 0.10f, 0.16f, 0.78f});
    r.Fill(
        [](Host::Vector2 p) {
            return std::abs(RoundedBox({64, 64}, {60, 60}, 22)(p)) - 1.5f;
        },
        Color{1, 1, 1, 0.55f});
    return {"item-border", r.bitmap()};
}

std::string ItemBorderSpriteDescription() {
    // Pairs that begin with a string become an object's members, while the four bare numbers
    // become an array, one border width per side.
    nlohmann::json sprite = {{"texture", "item-border"},
                             {"border", {kItemBorder, kItemBorder, kItemBorder, kItemBorder}}};
    return sprite.dump(2) + "\n";
}

} // namespace AtomRoomContent
