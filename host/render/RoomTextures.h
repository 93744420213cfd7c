#pragma once
// The room's pictures, made in code (deterministic, no files): floor boards, wall paint, rug, shadow.

#include "host/render/Texture.h"

#include <memory>

namespace Host::RoomTextures {

std::shared_ptr<Texture2D> FloorBoards();
std::shared_ptr<Texture2D> WallPaint();
std::shared_ptr<Texture2D> Rug();
// A soft dark disc fading to transparent at its edge (contact shadows).
std::shared_ptr<Texture2D> SoftShadow();

} // namespace Host::RoomTextures
