/*
 * Drives a ripple by changing properties of one material that all chosen graphics share, so a
 * single write reaches them all. Initialize creates the material and assigns it once. Each begin
 * step moves the centre to the pointer and sets the starting value, and the ticks then move only
 * _Lerp.
 */
#include "ui/core/transitions/VidaTransitionRipple.h"

#include "framework/input/HalcyraInputManager.h"
#include "framework/log/LogManager.h"
#include "host/Screen.h"
#include "host/render/Shader.h"
#include "host/ui/Graphic.h"

namespace Halcyra::UI {

namespace {
// Active as far as the layer decides: every object from `object` up to (not including) `owner` is
// active itself. A layer is often inactive when its transition is initialised (hidden pages, the
// first frame), and its graphics must still get the ripple.
bool ActiveUnder(const Host::SceneObject* object, const Host::SceneObject* owner) {
    // The owner's own flag is not tested, and a graphic on the owner itself passes at once.
    for (; object && object != owner; object = object->parent())
        if (!object->activeSelf()) return false;
    return true;
}
} // namespace

void VidaTransitionRipple::Initialize(VidaTransitionManager* transitionManager) {
    VidaTransitionBase::Initialize(transitionManager);
    // Cleared first, so a failed shader lookup leaves no material, which the later steps test for.
    material.reset();
    if (std::shared_ptr<Host::Shader> shader = Host::Shader::Find("UIRipple")) {
        material = std::make_shared<Host::Material>(shader);
        if (owner)
            for (Host::Graphic* g : owner->sceneObject()->GetComponentsInChildren<Host::Graphic>(true)) {
                if (!ActiveUnder(g->sceneObject(), owner->sceneObject())) continue;
                // This compares the default material, not the assigned one, so a graphic with a
                // custom material still has it replaced.
                if (g->defaultMaterial() != Host::Graphic::defaultGraphicMaterial()) continue; // text
                g->material = material;
                g->SetMaterialDirty();
            }
    } else {
        Log::LogManager::LogError("UIRipple shader was unable to be loaded from Resources.");
    }
    if (!material) return;
    material->SetInt("_Count", 3);
    material->SetVector("_Ripple", {Host::Screen::width * 0.5f, Host::Screen::height * 0.5f, 0, 0});
}

void VidaTransitionRipple::UpdateCentre() {
    Host::Vector2 pointer = Input::HalcyraInputManager::pointerPixelCoordinates();
    // The pointer value (-1, -1) is no position, so the previous centre stays.
    if (!material || pointer == Host::Vector2(-1, -1)) return;
    Host::Vector4 ripple = material->GetVector("_Ripple");
    material->SetVector("_Ripple", {pointer.x, pointer.y, ripple.z, ripple.w});
}

void VidaTransitionRipple::SetLerp(float value) {
    if (material) material->SetFloat("_Lerp", value);
}

void VidaTransitionRipple::OnBeginTransitionIn(bool) {
    UpdateCentre();
    SetLerp(1);
}

void VidaTransitionRipple::OnTransitionIn(float lerp) {
    // The property runs backwards on the way in: lerp 0.25 writes 0.75.
    SetLerp(1 - lerp);
}

void VidaTransitionRipple::OnEndTransitionIn(float lerp) {
    SetLerp(1 - lerp);
}

void VidaTransitionRipple::OnBeginTransitionOut(bool) {
    UpdateCentre();
    SetLerp(0);
}

void VidaTransitionRipple::OnTransitionOut(float lerp) {
    SetLerp(lerp);
}

void VidaTransitionRipple::OnEndTransitionOut(float lerp) {
    SetLerp(lerp);
    VidaTransitionBase::OnEndTransitionOut(lerp);
}

} // namespace Halcyra::UI
