#include "ui/core/UIInteractable.h"

#include "host/Reflect.h"

namespace Halcyra::UI {

UIInteractable::UIInteractable() = default;

void UIInteractable::SetFunctional(bool functional) {
    if (functional == _functional) return;
    _functional = functional;
    UpdateFunctionalHierarchy(functional);
}

void UIInteractable::UpdateFunctionalHierarchy(bool parentIsFunctionalInHierarchy) {
    bool effective = _functional && parentIsFunctionalInHierarchy;
    if (effective == m_functionalInHierarchy) return;
    m_functionalInHierarchy = effective;
    OnFunctionalChanged();
    for (const auto& child : std::vector<Host::Ref<UIElement>>(children()))
        if (auto* interactable = dynamic_cast<UIInteractable*>(child.get()))
            interactable->UpdateFunctionalHierarchy(m_functionalInHierarchy);
}

void UIInteractable::Awake() {
    UIElement::Awake();
    m_functionalInHierarchy = true;
}

void UIInteractable::Start() {
    UIElement::Start();
    // Starting from the current effective state keeps what an outer interactable that started
    // first already pushed down; with nothing pushed it is true, so the own flag decides.
    UpdateFunctionalHierarchy(m_functionalInHierarchy);
}

struct UIInteractableFields {
    static void Describe(Host::Reflect::ClassBuilder<UIInteractable>& c) {
        c.Field("_functional", &UIInteractable::_functional, Host::Reflect::Private);
        c.Method("SetFunctional", &UIInteractable::SetFunctional);
    }
};

} // namespace Halcyra::UI

HOST_REFLECT(Halcyra::UI::UIInteractable, "Halcyra.UI.UIInteractable", Halcyra::UI::UIElement) {
    Halcyra::UI::UIInteractableFields::Describe(c);
}
