#pragma once
// The style of image views: sprite, material, colour, image type, preserve-aspect and raycast-target.

#include "host/Math.h"
#include "host/ui/Graphic.h"
#include "ui/core/styles/StyleBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Host {
class Material;
}

namespace Halcyra::UI {

class ImageStyle : public StyleBase {
public:
    explicit ImageStyle(std::string name = {});

    // Not stored (loaded from spritePath / materialPath, restored from colorBytes).
    std::shared_ptr<Host::Sprite> sprite;
    std::shared_ptr<Host::Material> material;
    Host::Color color{1, 1, 1, 1};
    // Stored.
    Host::Image::Type type = Host::Image::Type::Simple;
    bool preserveAspect = true;
    bool raycastTarget = true;

    // Resource paths and the colour's stored form, written by the authoring tools.
    const std::string& spritePath() const { return m_spritePath; }
    const std::string& materialPath() const { return m_materialPath; }
    const std::vector<std::uint8_t>& colorBytes() const { return m_colorBytes; }

    // Only on a host image: sprite, material, colour, type, preserve-aspect and raycast-target.
    void ApplyTo(Host::Graphic* graphic) override;
    // The same settings into `other`; not the name, the paths or colorBytes.
    void CopyTo(ImageStyle& other) const;
    // The sprite and material named by non-empty paths; an empty path keeps the current object.
    void LoadResources() override;
    // The colour from colorBytes, when they hold data.
    void OnAfterDeserialize() override;

private:
    friend struct ImageStyleFields;
    std::string m_spritePath;
    std::string m_materialPath;
    std::vector<std::uint8_t> m_colorBytes;
};

} // namespace Halcyra::UI
