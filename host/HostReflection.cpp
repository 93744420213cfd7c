// Registration of the host's own classes with the reflection registry.
#include "host/Reflect.h"
#include "host/Transform.h"

namespace Host::Reflect {
namespace {

// A class that is described but never added by the registry's factory: the abstract-in-spirit bases
// (a bare Component or SceneObject must not come out of a scene file).
template <class T, class B>
bool RegisterWithoutFactory(const char* fullName, void (*describe)(ClassBuilder<T>&)) {
    ClassInfo info;
    info.fullName = fullName;
    info.type = typeid(T);
    info.baseType = std::is_void_v<B> ? std::type_index(typeid(void)) : std::type_index(typeid(B));
    info.cast = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    ClassBuilder<T> builder(info);
    describe(builder);
    Registry::Add(std::move(info));
    return true;
}

// The object's own name; scene files and clones carry it on the object, not as a field.
[[maybe_unused]] const bool objectRegistered =
    RegisterWithoutFactory<Object, void>("Host.Object", [](ClassBuilder<Object>& c) {
        c.Property("name", &Object::name, &Object::setName, NotStored);
    });

[[maybe_unused]] const bool sceneObjectRegistered =
    RegisterWithoutFactory<SceneObject, Object>("Host.SceneObject", [](ClassBuilder<SceneObject>& c) {
        c.Property("layer", &SceneObject::layer, &SceneObject::setLayer);
        c.Field("tag", &SceneObject::tag);
        c.Property("activeSelf", &SceneObject::activeSelf, &SceneObject::SetActive, NotStored);
        c.Method("SetActive", &SceneObject::SetActive);
    });

// "enabled" has its own key in scene files and is copied by Instantiate directly.
[[maybe_unused]] const bool componentRegistered =
    RegisterWithoutFactory<Component, Object>("Host.Component", [](ClassBuilder<Component>& c) {
        c.Property("enabled", &Component::enabled, &Component::setEnabled, NotStored);
    });

} // namespace
} // namespace Host::Reflect

HOST_REFLECT(Host::Transform, "Host.Transform", Host::Component) {
    using Host::Transform;
    c.Property("localPosition", &Transform::localPosition, &Transform::setLocalPosition);
    c.Property("localRotation", &Transform::localRotation, &Transform::setLocalRotation);
    c.Property("localScale", &Transform::localScale, &Transform::setLocalScale);
    // World values and angles: for event sequences, never stored.
    c.Property("position", &Transform::position, &Transform::setPosition, Host::Reflect::NotStored);
    c.Property("rotation", &Transform::rotation, &Transform::setRotation, Host::Reflect::NotStored);
    c.Property("eulerAngles", &Transform::eulerAngles, &Transform::setEulerAngles, Host::Reflect::NotStored);
    c.Property("localEulerAngles", &Transform::localEulerAngles, &Transform::setLocalEulerAngles,
               Host::Reflect::NotStored);
    c.Method("SetAsFirstSibling", &Transform::SetAsFirstSibling);
    c.Method("SetAsLastSibling", &Transform::SetAsLastSibling);
    c.Method("SetSiblingIndex", &Transform::SetSiblingIndex);
    c.Method("Translate", &Transform::Translate);
    c.Method("Rotate", &Transform::Rotate);
}
