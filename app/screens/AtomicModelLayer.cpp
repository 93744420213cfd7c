/*
 * Switches the electron model and mirrors the current one in a background sprite and two icons.
 * Toggle only writes the preference, shows the tooltips and vibrates; the sprite and icons are set
 * in OnElectronDisplayChanged, which Awake subscribes to the preference's event, so a change made
 * elsewhere takes the same path. Start has to record the icon positions before that handler first
 * places the icons, because each placement uses the recorded values.
 */
#include "app/screens/AtomicModelLayer.h"

#include "app/scene/AppManager.h"
#include "app/scene/PreferenceManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/SceneObject.h"

namespace {

void ShowTooltip(AtomicModelLayer& layer, const Host::Ref<TooltipLayer>& shown,
                 const Host::Ref<TooltipLayer>& hidden) {
    // A missing tooltip for the new model is logged, since the user then gets no name for it; a
    // missing one to hide needs no action.
    if (shown)
        shown->Push(true, false);
    else
        Host::Log::Warning("AtomicModelLayer: " + layer.sceneObject()->Path() +
                           " has no tooltip for the new model");
    if (hidden) hidden->Pop(true);
}

// Null for a missing icon, which lets Place skip it and RestingPosition fall back to (0, 0).
Host::RectTransform* RectOf(const Host::Ref<Host::Image>& icon) {
    return icon ? icon->rectTransform() : nullptr;
}

void Place(const Host::Ref<Host::Image>& icon, Host::Vector2 position) {
    if (Host::RectTransform* rect = RectOf(icon)) rect->setAnchoredPosition(position);
}

Host::Vector2 RestingPosition(const Host::Ref<Host::Image>& icon) {
    Host::RectTransform* rect = RectOf(icon);
    return rect ? rect->anchoredPosition() : Host::Vector2(0, 0);
}

} // namespace

void AtomicModelLayer::Toggle() {
    if (PreferenceManager::electronDisplay == ElectronDisplay::Quantum) {
        PreferenceManager::SetElectronDisplay(ElectronDisplay::Bohr);
        ShowTooltip(*this, bohrTooltip, quantumTooltip);
    } else {
        // Taken for every mode other than Quantum, so the next tap always leads back to Bohr.
        PreferenceManager::SetElectronDisplay(ElectronDisplay::Quantum);
        ShowTooltip(*this, quantumTooltip, bohrTooltip);
    }
    AppManager::VibrateSubtle();
}

void AtomicModelLayer::OnElectronDisplayChanged() {
    bool bohr = PreferenceManager::electronDisplay == ElectronDisplay::Bohr;
    // One flag drives all three parts, so exactly one icon is pressed: in Bohr mode the Bohr icon
    // is down and the quantum icon up.
    if (image) image->setSprite(bohr ? topSprite : bottomSprite);
    Place(bohrImage, bohr ? bohrDownPosition : bohrUpPosition);
    Place(quantumImage, bohr ? quantumUpPosition : quantumDownPosition);
}

void AtomicModelLayer::Awake() {
    UILayer::Awake();
    image = Host::Ref<Host::Image>(GetComponent<Host::Image>());
    if (!image) Host::Log::Warning("AtomicModelLayer: " + sceneObject()->Path() + " has no background image");
    // Removed before it is added, so that a repeated Awake does not leave the handler subscribed
    // twice.
    PreferenceManager::OnElectronDisplayChanged -=
        Host::Delegate<>(this, &AtomicModelLayer::OnElectronDisplayChanged);
    PreferenceManager::OnElectronDisplayChanged +=
        Host::Delegate<>(this, &AtomicModelLayer::OnElectronDisplayChanged);
}

void AtomicModelLayer::Start() {
    UILayer::Start();
    const Host::Vector2 down(0, -PRESSED_OFFSET);
    // Read while the icons are still where the scene put them. An icon resting at y 20 gets a
    // pressed y of 12; reading it after a placement could take 12 for the resting position and
    // sink the icon to 4.
    bohrUpPosition = RestingPosition(bohrImage);
    bohrDownPosition = bohrUpPosition + down;
    quantumUpPosition = RestingPosition(quantumImage);
    quantumDownPosition = quantumUpPosition + down;
    // Called directly, because the preference may have had its value long before this layer
    // subscribed.
    OnElectronDisplayChanged();
}

void AtomicModelLayer::OnDestroy() {
    // The delegate points at this object, so it must be gone from the static event before the
    // object is.
    PreferenceManager::OnElectronDisplayChanged -=
        Host::Delegate<>(this, &AtomicModelLayer::OnElectronDisplayChanged);
    UILayer::OnDestroy();
}

HOST_REFLECT(AtomicModelLayer, "AtomicModelLayer", Halcyra::UI::UILayer) {
    using L = AtomicModelLayer;
    using Host::Reflect::NotStored;
    c.Field("bohrImage", &L::bohrImage);
    c.Field("quantumImage", &L::quantumImage);
    c.Field("bohrTooltip", &L::bohrTooltip);
    c.Field("quantumTooltip", &L::quantumTooltip);
    // Sprites are assets: clones share them.
    c.Property(
        "topSprite", [](const L& l) { return l.topSprite; },
        [](L& l, std::shared_ptr<Host::Sprite> s) { l.topSprite = std::move(s); });
    c.Property(
        "bottomSprite", [](const L& l) { return l.bottomSprite; },
        [](L& l, std::shared_ptr<Host::Sprite> s) { l.bottomSprite = std::move(s); });
    // Not stored: Awake and Start take these from the scene again.
    c.Field("image", &L::image, NotStored);
    c.Field("bohrUpPosition", &L::bohrUpPosition, NotStored);
    c.Field("bohrDownPosition", &L::bohrDownPosition, NotStored);
    c.Field("quantumUpPosition", &L::quantumUpPosition, NotStored);
    c.Field("quantumDownPosition", &L::quantumDownPosition, NotStored);
    c.Method("Toggle", &L::Toggle);
    c.Method("OnElectronDisplayChanged", &L::OnElectronDisplayChanged);
}
