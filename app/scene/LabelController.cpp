/*
 * Runs the panel over an atom: it wires the buttons, turns the panel each frame and takes its
 * text, height and link from the atom's side. Awake must come before the text and height setters,
 * because they size and move the canvas through the rect transform it caches. The showButtons flag
 * links placement and network: ShowButtons reads the current network state, and later changes act
 * only while the flag is set. References from the scene editor may be empty, in which case the
 * step that needs them is skipped.
 */
#include "app/scene/LabelController.h"

#include "app/screens/ElementCardLayer.h"

#include "app/scene/AppManager.h"
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/render/Camera.h"
#include "services/localization/LocalizationManager.h"

#include <algorithm>

namespace Kivenar {

// ---- lifecycle ------------------------------------------------------------------------------------------

void LabelController::Awake() {
    if (worldCanvas)
        worldCanvasRectTransform = worldCanvas->rectTransform();
    else
        Host::Log::Warning("LabelController: '" + sceneObject()->Path() + "' has no world canvas");
    if (Host::Camera* camera = Host::Camera::main()) lookTarget = camera->transform();
    if (removeButton) {
        // Removing before adding keeps a single subscription if this runs again, so one tap never
        // triggers two removals.
        removeButton->onClick -= Host::Delegate<>(this, &LabelController::Remove);
        removeButton->onClick += Host::Delegate<>(this, &LabelController::Remove);
    }
    if (nameButton) {
        nameButton->onClick -= Host::Delegate<>(this, &LabelController::OpenCard);
        nameButton->onClick += Host::Delegate<>(this, &LabelController::OpenCard);
    }
}

// Does nothing, not even the haptic tick, when no card layer exists or no atom has been set.
void LabelController::OpenCard() {
    if (!ElementCardLayer::instance || !atomController) return;
    ElementCardLayer::instance->Show(atomController.get());
    AppManager::VibrateSubtle();
}

void LabelController::Start() {
    std::shared_ptr<ConnectivityPlugin> plugin = AppManager::connectivityPlugin;
    if (!plugin) return;
    // Remembers the very plugin registered with, so OnDestroy unregisters from that one. The weak
    // pointer does not keep the plugin alive.
    m_plugin = plugin;
    plugin->RegisterOnNetworkAvailableChangedListener(
        Host::Delegate<bool>(this, &LabelController::OnNetworkAvailableChanged));
}

void LabelController::LateUpdate() {
    // The main camera may appear after the label was created (a scene still loading).
    if (!lookTarget)
        if (Host::Camera* camera = Host::Camera::main()) lookTarget = camera->transform();
    if (!lookTarget) return;
    // Points from the camera to the label, so the panel's forward axis leads away from the viewer.
    // With the camera at the origin and the label at (0, 0, 2), it is (0, 0, 2).
    Host::Vector3 along = transform()->position() - lookTarget->position();
    // Compares the squared length, so the limit is a distance of 1e-6; below it the last rotation
    // stays.
    if (glm::dot(along, along) < 1e-12f) return; // at the camera: no direction to face
    transform()->setRotation(Host::Math::LookRotation(along, Host::Math::Up));
}

void LabelController::OnDestroy() {
    // The lock yields null once the plugin is gone, and then there is nothing to unregister from.
    if (std::shared_ptr<ConnectivityPlugin> plugin = m_plugin.lock())
        plugin->UnregisterOnNetworkAvailableChangedListener(
            Host::Delegate<bool>(this, &LabelController::OnNetworkAvailableChanged));
    m_plugin.reset();
    if (removeButton) removeButton->onClick -= Host::Delegate<>(this, &LabelController::Remove);
    if (nameButton) nameButton->onClick -= Host::Delegate<>(this, &LabelController::OpenCard);
}

// ---- what the atom sets ---------------------------------------------------------------------------------

void LabelController::SetLabelText(const std::string& text) {
    if (!labelText) {
        Host::Log::Warning("LabelController: '" + sceneObject()->Path() + "' has no label text for '" + text +
                           "'");
        return;
    }
    // The atom's names come through the right-to-left fix: already in display order.
    labelText->visualOrder = Services::Localization::LocalizationManager::IsRTL(
        Services::Localization::LocalizationManager::CurrentLanguageCode());
    labelText->SetText(text);
    // Without a canvas the new text still shows, only the panel's width is left alone.
    if (!worldCanvasRectTransform) return;
    // Measured after SetText so the width belongs to the new name. A preferred width of 100 gives
    // 140; one of 10 gives 50, which is raised to 64.
    worldCanvasRectTransform->SetSizeWithCurrentAnchors(
        Host::RectTransform::Axis::Horizontal,
        std::max(labelText->preferredWidth() + TEXT_MARGIN, MIN_WIDTH));
}

void LabelController::SetLabelHeight(float height) {
    if (!worldCanvasRectTransform) {
        Host::Log::Warning("LabelController: '" + sceneObject()->Path() + "' has no world canvas to raise");
        return;
    }
    Host::Vector3 p = worldCanvasRectTransform->localPosition();
    worldCanvasRectTransform->setLocalPosition({p.x, height, p.z});
}

void LabelController::SetWikiButtonUrl(const std::string& url) {
    if (!wikiButton) {
        Host::Log::Warning("LabelController: '" + sceneObject()->Path() + "' has no link button for " + url);
        return;
    }
    wikiButton->url = url;
}

void LabelController::SetAtomController(AtomController* controller) {
    atomController = controller;
}

// ---- buttons --------------------------------------------------------------------------------------------

void LabelController::SetActive(Host::Component* button, bool active) {
    // Accepts null, so the callers need no check for buttons the template lacks. It switches the
    // button's whole scene object.
    if (button) button->sceneObject()->SetActive(active);
}

void LabelController::ShowButtons() {
    SetActive(removeButton.get(), true);
    const auto& plugin = AppManager::connectivityPlugin;
    // No plugin counts as offline, so the link stays hidden.
    SetActive(wikiButton.get(), plugin && plugin->networkIsAvailable);
    showButtons = true;
}

void LabelController::HideButtons() {
    SetActive(removeButton.get(), false);
    SetActive(wikiButton.get(), false);
    showButtons = false;
}

void LabelController::OnNetworkAvailableChanged(bool isAvailable) {
    // A network change during placement must not reveal the link early; ShowButtons reads the
    // state afresh when the atom is placed.
    if (!showButtons) return;
    SetActive(wikiButton.get(), isAvailable);
}

void LabelController::Remove() {
    // The label belongs to the atom being removed, so nothing after this call should use its
    // members; the haptic call does not.
    AtomManager::Remove(atomController.get());
    AppManager::VibrateSubtle();
}

} // namespace Kivenar

// The NotStored fields are filled at run time by Awake, LateUpdate and the atom, so they are kept
// out of saved scenes. The names in quotes identify the stored fields and must match existing
// scene data when renamed.
HOST_REFLECT(Kivenar::LabelController, "Kivenar.LabelController", Host::Component) {
    using Kivenar::LabelController;
    c.Field("worldCanvas", &LabelController::worldCanvas);
    c.Field("labelText", &LabelController::labelText);
    c.Field("removeButton", &LabelController::removeButton);
    c.Field("wikiButton", &LabelController::wikiButton);
    c.Field("nameButton", &LabelController::nameButton);
    c.Field("atomController", &LabelController::atomController, Host::Reflect::NotStored);
    c.Field("worldCanvasRectTransform", &LabelController::worldCanvasRectTransform, Host::Reflect::NotStored);
    c.Field("lookTarget", &LabelController::lookTarget, Host::Reflect::NotStored);
    c.Field("showButtons", &LabelController::showButtons, Host::Reflect::NotStored);
    c.Method("SetLabelText", &LabelController::SetLabelText);
    c.Method("SetLabelHeight", &LabelController::SetLabelHeight);
    c.Method("SetWikiButtonUrl", &LabelController::SetWikiButtonUrl);
    c.Method("ShowButtons", &LabelController::ShowButtons);
    c.Method("HideButtons", &LabelController::HideButtons);
    c.Method("Remove", &LabelController::Remove);
}
