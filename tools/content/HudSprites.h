#pragma once
// The HUD's sprites, drawn by code so that every picture the app shows is its own: round button
// faces, the add / remove-all / tutorial / about icons, the model toggle, the time meter and the
// tooltip plate. Written as PNGs under content/textures/hud/.

#include "host/render/Bitmap.h"

#include <string>
#include <vector>

namespace AtomRoomContent {

struct NamedBitmap {
    std::string name; // texture name, "hud/add" for content/textures/hud/add.png
    Host::Bitmap bitmap;
};

// Every HUD sprite, in a fixed order.
std::vector<NamedBitmap> DrawHudSprites();

// Nine-slice borders (pixels of the texture) of the stretchable HUD sprites.
constexpr float kTooltipBorder = 56;
constexpr float kMeterBorder = 48;
constexpr float kPillBorder = 76;
constexpr float kPanelBorder = 48;

} // namespace AtomRoomContent
