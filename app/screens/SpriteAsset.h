#pragma once
// Sprites by resource name. A sprite that needs more than its picture (a nine-slice border, a part of a
// texture) is described by content/sprites/<name>.json in the scene files' sprite form
// ({"texture": "item-border", "border": [left, bottom, right, top]}); any other name is the whole
// texture content/textures/<name>.

#include <memory>
#include <string_view>

namespace Host {
struct Sprite;
}

// The sprite called `name`. A broken description logs one error naming it and gives the whole texture;
// a missing texture gives the checker picture (logged by the texture loader).
std::shared_ptr<Host::Sprite> LoadSpriteAsset(std::string_view name);
