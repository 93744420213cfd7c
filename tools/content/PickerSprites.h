#pragma once
// The element pictures: per element its symbol large on a tile coloured by its family
// (content/textures/elements/), and the bare tile the picker cell writes number and symbol on
// (content/textures/elements/tiles/); and the picker's framed cell
// "item-border" with its nine-slice description in content/sprites/.

#include "tools/content/HudSprites.h"

#include <string>
#include <vector>

namespace Services::Localization {
class ElementTable;
}

namespace AtomRoomContent {

// Side of an element icon, in pixels.
constexpr int kElementIconSize = 128;
// Nine-slice border of "item-border" on every side, in pixels of its texture.
constexpr float kItemBorder = 32;

// The families the icon tiles are coloured by.
enum class ElementFamily {
    AlkaliMetal,
    AlkalineEarthMetal,
    Lanthanide,
    Actinide,
    TransitionMetal,
    PostTransitionMetal,
    Metalloid,
    Nonmetal,
    Halogen,
    NobleGas,
    Unknown // 109 and beyond: too short-lived to measure
};
ElementFamily FamilyOf(int atomicNumber);
Host::Color FamilyColour(ElementFamily family);

// The texture name of an element's picture: "elements/26-Iron".
std::string ElementIconName(int atomicNumber, const std::string& englishName);
// The texture name of an element's bare tile: "elements/tiles/26-Iron".
std::string ElementTileName(int atomicNumber, const std::string& englishName);

// One icon per element of the table, in its order.
std::vector<NamedBitmap> DrawElementIcons(const Services::Localization::ElementTable& table);
// The picker cell's frame, named "item-border".
NamedBitmap DrawItemBorder();
// content/sprites/item-border.json: the frame as a sliced sprite.
std::string ItemBorderSpriteDescription();

} // namespace AtomRoomContent
