/*
 * Gives the toolkit static access to one VidaSerializer, the component that stores its data with
 * the scene. Lookups first ensure that serializer through a cached reference, then read its maps
 * by element id. A lookup that finds an entry copies it out; one that misses leaves the caller's
 * output untouched. The walk over authored item fields works by reflection and relies on its
 * caller to have ensured the serializer.
 */
#include "ui/core/Vida.h"

#include "host/Log.h"
#include "host/Scene.h"
#include "host/World.h"
#include "ui/controls/list/ItemBase.h"
#include "ui/core/UIElement.h"
#include "ui/core/VidaSerializer.h"

namespace Halcyra::UI {

namespace {
Host::Ref<VidaSerializer>& Cached() {
    static Host::Ref<VidaSerializer> cached;
    return cached;
}
// Forgets the old world's serializer, so the next call searches the active scene again.
Host::WorldReset reset{"Halcyra.UI.Vida", [] { Cached() = nullptr; }};
} // namespace

void Vida::CheckSerializer() {
    if (Cached()) return;
    // The search comes before creation because a new serializer would start without the scene's
    // authored data.
    if (auto* found = Host::Scene::Active().FindObjectOfType<VidaSerializer>(true)) {
        Cached() = found;
        return;
    }
    Host::Log::Info("creating new vida serializer");
    // Saved with the scene (it holds the scene's toolkit data), but kept out of listings.
    auto* object = Host::SceneObject::Create(HIDDEN_OBJECT_VIDA_SERIALIZER);
    object->hideFlags = Host::HideFlags::HideInHierarchy | Host::HideFlags::HideInInspector;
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

bool Vida::TryGetPreloadedViews(int32_t id, std::map<std::type_index, int32_t>& views) {
    CheckSerializer();
    auto& map = Cached()->listViews;
    auto it = map.find(id);
    if (it == map.end()) return false;
    views = it->second;
    return true;
}

bool Vida::TryGetPreloadedItems(int32_t id, std::vector<std::shared_ptr<List::ItemBase>>& items) {
    CheckSerializer();
    auto& map = Cached()->listItems;
    auto it = map.find(id);
    if (it == map.end()) return false;
    // Copies the pointers only, so the caller shares the item objects with the serializer.
    items = it->second;
    return true;
}

bool Vida::TryGetPreselectedItems(int32_t id, std::vector<int32_t>& selection) {
    CheckSerializer();
    auto& map = Cached()->preselectedItems;
    auto it = map.find(id);
    if (it == map.end()) return false;
    selection = it->second;
    return true;
}

bool Vida::TryGetPreloadedAbstract(int32_t id, std::shared_ptr<List::ValueItem<std::string>>& item) {
    CheckSerializer();
    auto& map = Cached()->abstractItems;
    auto it = map.find(id);
    if (it == map.end()) return false;
    item = it->second;
    return true;
}

void Vida::ForEachItemField(const std::string& fieldType, const std::function<void(void* field)>& relink) {
    for (const auto& [listId, items] : Cached()->listItems) {
        for (const auto& item : items) {
            if (!item) continue;
            const Host::Reflect::ClassInfo* info =
                Host::Reflect::Registry::Of(std::type_index(typeid(*item)));
            if (!info) continue;
            // The cast to void* gives the address of the most derived object, which is what the
            // class info from typeid describes; item.get() may point at a base part elsewhere in
            // it.
            void* object = dynamic_cast<void*>(item.get());
            for (const Host::Reflect::FieldInfo* field : info->AllFields()) {
                if (!field->isPublic || !field->address || field->type != fieldType) continue;
                // A field may be declared in a base class, so the pointer is first moved to that
                // part.
                if (void* owner = Host::Reflect::Upcast(info, object, field->owner))
                    relink(field->address(owner));
            }
        }
    }
}

} // namespace Halcyra::UI
