#pragma once
// What styles share: host objects loaded by resource path, and the stored form of a colour.

#include "host/Math.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Host {
class Material;
struct Sprite;
} // namespace Host

namespace Halcyra::UI::StyleResources {

// The whole texture at `path` (content/textures) as a sprite; a missing file logs one error and
// gives the checker texture.
std::shared_ptr<Host::Sprite> LoadSprite(const std::string& path);
// A material of the shader named `path`; a missing shader logs one error and draws magenta.
std::shared_ptr<Host::Material> LoadMaterial(const std::string& path);

// A colour in the toolkit's byte form (one "Host.Color" object of "r", "g", "b", "a").
std::vector<std::uint8_t> WriteColor(const Host::Color& color);
// The colour the bytes hold; nullopt with a logged error naming `owner` when they hold none.
std::optional<Host::Color> ReadColor(std::span<const std::uint8_t> bytes, std::string_view owner);

} // namespace Halcyra::UI::StyleResources
