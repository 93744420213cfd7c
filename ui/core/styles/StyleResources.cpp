/*
 * Turns what a style stores into what it uses: paths into sprites and materials, bytes into a
 * colour. Colours share the stored-argument form of the sequences: WriteColor goes from value to
 * node to bytes, and ReadColor takes the same steps backwards.
 */
#include "ui/core/styles/StyleResources.h"

#include "framework/log/LogManager.h"
#include "host/render/Material.h"
#include "host/render/Texture.h"
#include "host/ui/Graphic.h"
#include "ui/core/sequences/ObjectBytes.h"
#include "ui/core/sequences/StoredValues.h"

namespace Halcyra::UI::StyleResources {

namespace Bytes = Sequences::ObjectBytes;

std::shared_ptr<Host::Sprite> LoadSprite(const std::string& path) {
    auto sprite = Host::Sprite::Create(Host::Texture2D::Load(path));
    if (sprite) sprite->name = path;
    return sprite;
}

std::shared_ptr<Host::Material> LoadMaterial(const std::string& path) {
    auto material = std::make_shared<Host::Material>(std::string_view(path));
    material->name = path;
    return material;
}

std::vector<std::uint8_t> WriteColor(const Host::Color& color) {
    return Bytes::Write(Sequences::StoredValues::ToNode(Host::Reflect::Value(color)));
}

// One error text serves three failures: bytes that form no node, a node that is no argument, and
// an argument of another type, such as an int. Each falls through to the single log call.
std::optional<Host::Color> ReadColor(std::span<const std::uint8_t> bytes, std::string_view owner) {
    std::string error;
    auto node = Bytes::Read(bytes, error);
    if (node) {
        auto value = Sequences::StoredValues::FromNode(*node, error);
        if (value) {
            if (auto* color = std::get_if<Host::Color>(&*value)) return *color;
            error = "they hold a " + Sequences::StoredValues::TypeOf(*value) + ", not a colour";
        }
    }
    Log::LogManager::LogError("{0}: the stored colour cannot be read: {1}", std::string(owner), error);
    return std::nullopt;
}

} // namespace Halcyra::UI::StyleResources
