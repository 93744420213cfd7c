#include "ui/core/Vida.h"

#include "host/Log.h"
#include "host/Scene.h"
#include "host/World.h"
#include "ui/core/UIElement.h"
#include "ui/core/VidaSerializer.h"

namespace Halcyra::UI {

namespace {
Host::Ref<VidaSerializer>& Cached() {
    static Host::Ref<VidaSerializer> cached;
    return cached;
}
Host::WorldReset reset{"Halcyra.UI.Vida", [] { Cached() = nullptr; }};
} // namespace

void Vida::CheckSerializer() {
    if (Cached()) return;
    if (auto* found = Host::Scene::Active().FindObjectOfType<VidaSerializer>(true)) {
        Cached() = found;
        return;
    }
    Host::Log::Info("creating new vida serializer");
    // The host has no editor views to hide the object from; it is an ordinary root saved with the scene.
    auto* object = Host::SceneObject::Create(HIDDEN_OBJECT_VIDA_SERIALIZER);
    auto* created = object->AddComponent<VidaSerializer>();
    Cached() = created;
}

VidaSerializer* Vida::serializer() {
    CheckSerializer();
    return Cached().get();
}

int32_t Vida::GetID() {
    CheckSerializer();
    return Cached()->GetID();
}

UIElement* Vida::FindVida(int32_t id) {
    CheckSerializer();
    for (UIElement* element : UIElement::AllElements())
        if (element->id() == id) return element;
    return nullptr;
}

} // namespace Halcyra::UI
