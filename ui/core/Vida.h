#pragma once
// The toolkit's class-wide front end to its scene-stored data. Every operation first makes sure a
// serializer exists: the one cached, else one found in the scene, else a new one on a scene object
// named HIDDEN_OBJECT_VIDA_SERIALIZER.

#include <cstdint>

namespace Halcyra::UI {

class UIElement;
class VidaSerializer;

class Vida {
public:
    static constexpr const char* HIDDEN_OBJECT_VIDA_SERIALIZER = "HIDDEN_OBJECT_VIDA_SERIALIZER";

    // The serializer in use (found or created on first use, again after it was destroyed).
    static VidaSerializer* serializer();
    // The next free element id.
    static int32_t GetID();
    // The first existing UI element (in scene or not, active or not) whose id is `id`, or nullptr.
    // Reading ids on the way gives one to every element visited that had none.
    static UIElement* FindVida(int32_t id);

private:
    static void CheckSerializer();
};

} // namespace Halcyra::UI
