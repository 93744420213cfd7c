/*
 * Re-applies references and culling of the scene's UI elements after a localize event or a return
 * to the foreground. Both only set a flag, and Update does the work, so several marks before one
 * Update cost one refresh.
 */
#include "app/screens/FallbackAtlasFix.h"

#include "host/Reflect.h"
#include "services/localization/LocalizationManager.h"
#include "ui/core/UIElement.h"

using Services::Localization::LocalizationManager;

void FallbackAtlasFix::OnLocalize() {
    onLocalize = true;
}

void FallbackAtlasFix::Awake() {
    LocalizationManager::OnLocalizeEvent -= Host::Delegate<>(this, &FallbackAtlasFix::OnLocalize);
    LocalizationManager::OnLocalizeEvent += Host::Delegate<>(this, &FallbackAtlasFix::OnLocalize);
}

void FallbackAtlasFix::OnApplicationPause(bool paused) {
    if (!paused) onLocalize = true;
}

void FallbackAtlasFix::Update() {
    if (!onLocalize) return;
    // Cleared first, so that a mark made during the refresh is kept for the next Update.
    onLocalize = false;
    RefreshAllElements();
}

void FallbackAtlasFix::RefreshAllElements() {
    for (Halcyra::UI::UIElement* element : Halcyra::UI::UIElement::AllElements()) {
        // Templates are left as authored: their clones take their state when they start.
        if (!element->sceneObject()->scene()) continue;
        // References come first, so that the forced pass below reaches newly found renderers and
        // graphics too. The culled state itself is passed back unchanged.
        element->UpdateComponentReferences();
        element->UpdateCulledHierarchy(element->culledInHierarchy(), true);
    }
}

void FallbackAtlasFix::OnDestroy() {
    LocalizationManager::OnLocalizeEvent -= Host::Delegate<>(this, &FallbackAtlasFix::OnLocalize);
}

HOST_REFLECT(FallbackAtlasFix, "FallbackAtlasFix", Host::Component) {
    c.Field("onLocalize", &FallbackAtlasFix::onLocalize, Host::Reflect::NotStored);
}
