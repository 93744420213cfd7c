#pragma once
// A UI element that can be switched off without being hidden: a functional flag that flows down to
// nested interactables. A plain element in between cuts the chain.

#include "ui/core/UIElement.h"

namespace Halcyra::UI {

class UIInteractable : public UIElement {
public:
    UIInteractable();

    bool functional() const { return _functional; }
    bool functionalInHierarchy() const { return m_functionalInHierarchy; }
    // Sets the own flag and, when it changed, re-applies the state from this interactable down.
    void SetFunctional(bool functional);

    void Awake() override;
    void Start() override;

protected:
    // Called whenever functionalInHierarchy changes. Base: nothing.
    virtual void OnFunctionalChanged() {}
    // Effective functional state: the own flag and `parentIsFunctionalInHierarchy`; flows into nested
    // interactables that are direct element children.
    void UpdateFunctionalHierarchy(bool parentIsFunctionalInHierarchy);
    void setFunctionalInHierarchy(bool value) { m_functionalInHierarchy = value; }

    // Stored with the scene.
    bool _functional = true;

private:
    friend struct UIInteractableFields;
    bool m_functionalInHierarchy = false;
};

} // namespace Halcyra::UI
