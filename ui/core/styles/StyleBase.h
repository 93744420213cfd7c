#pragma once
// A named bundle of visual settings that list items apply to their views' graphics. Styles are shared
// plain objects (std::shared_ptr), registered by name in the toolkit's registry (Vida), and stored
// with the scene: host objects (fonts, materials, sprites) are kept as resource paths, the colour as
// colorBytes.

#include <string>

namespace Host {
class Graphic;
}

namespace Halcyra::UI {

class StyleBase {
public:
    explicit StyleBase(std::string name = {}) : name(std::move(name)) {}
    virtual ~StyleBase() = default;

    // The style's registry key.
    std::string name;

    // Before the serializer writes the style. Base: nothing.
    virtual void OnBeforeSerialize() {}
    // After the serializer read it back. Base: nothing.
    virtual void OnAfterDeserialize() {}
    // Loads the host objects named by the stored resource paths. Base: nothing.
    virtual void LoadResources() {}
    // Sets the style's values on `graphic` when it is of the kind the style addresses; else nothing.
    virtual void ApplyTo(Host::Graphic* graphic) = 0;
};

} // namespace Halcyra::UI
