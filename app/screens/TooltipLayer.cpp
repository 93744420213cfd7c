/*
 * Shows a message and takes it away by the clock. Push first clears the tooltip's place,
 * OnAfterPush starts the timer, and Update compares the clock with endSeconds and pops. isShowing
 * limits that check to the time between the end of the push and the start of the pop.
 */
#include "app/screens/TooltipLayer.h"

#include "app/scene/AppManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/SceneObject.h"
#include "host/Time.h"

namespace {
// Horizontal room around the message: the layer's frame and icon.
constexpr float TEXT_MARGIN = 204;
} // namespace

void TooltipLayer::Push(bool playTransition, bool addToBackStack) {
    if (state() != State::Pushed) {
        HideOthersAtPlace();
        UILayer::Push(playTransition, addToBackStack);
        return;
    }
    // Reached only when already Pushed: moving the end time is enough, and the others at this
    // place were hidden by the earlier push.
    endSeconds = Host::Time::realtimeSinceStartup() + durationSeconds;
}

void TooltipLayer::HideOthersAtPlace() {
    if (place.empty() || !sceneObject()->scene()) return;
    for (TooltipLayer* other : sceneObject()->scene()->FindObjectsOfType<TooltipLayer>()) {
        if (other == this || other->place != place || other->state() == State::Popped) continue;
        // A flag left over from PushAndPop would otherwise pop that tooltip at the end of its next
        // push.
        other->popAfterPush = false;
        other->Pop(false);
    }
}

void TooltipLayer::PushAndPop() {
    popAfterPush = true;
    Push(true, false);
}

void TooltipLayer::OnAfterPush() {
    UILayer::OnAfterPush();
    isShowing = true;
    // Counted from the end of the transition, so a slow push takes nothing off the showing time.
    endSeconds = Host::Time::realtimeSinceStartup() + durationSeconds;
    if (popAfterPush) {
        popAfterPush = false;
        Pop(true);
    }
}

void TooltipLayer::OnPop() {
    UILayer::OnPop();
    // Cleared as the pop begins, so Update does not pop again while the layer is leaving.
    isShowing = false;
}

void TooltipLayer::OnLocalize() {
    if (!tooltipText) {
        Host::Log::Warning("TooltipLayer: " + sceneObject()->Path() + " has no tooltip text for '" +
                           tooltipTerm + "'");
        return;
    }
    tooltipText->SetTranslation(tooltipTerm, true);
    // Measured after the translation is set, since the width depends on it: a text 300 wide gives
    // a layer 504 wide.
    rectTransform()->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal,
                                               tooltipText->preferredWidth() + TEXT_MARGIN);
}

void TooltipLayer::Start() {
    UILayer::Start();
    if (tooltipTerm.empty()) return;
    AppManager::RegisterOnLocalizeListener(Host::Delegate<>(this, &TooltipLayer::OnLocalize));
    OnLocalize();
}

void TooltipLayer::Update() {
    // The sign test is needed because a negative duration puts endSeconds in the past.
    if (isShowing && durationSeconds >= 0 && Host::Time::realtimeSinceStartup() > endSeconds) Pop(true);
}

void TooltipLayer::OnDestroy() {
    AppManager::UnregisterOnLocalizeListener(Host::Delegate<>(this, &TooltipLayer::OnLocalize));
    UILayer::OnDestroy();
}

HOST_REFLECT(TooltipLayer, "TooltipLayer", Halcyra::UI::UILayer) {
    c.Field("tooltipText", &TooltipLayer::tooltipText);
    c.Field("tooltipTerm", &TooltipLayer::tooltipTerm);
    c.Field("durationSeconds", &TooltipLayer::durationSeconds);
    c.Field("endSeconds", &TooltipLayer::endSeconds, Host::Reflect::NotStored);
    c.Field("isShowing", &TooltipLayer::isShowing, Host::Reflect::NotStored);
    c.Field("popAfterPush", &TooltipLayer::popAfterPush, Host::Reflect::NotStored);
    c.Field("place", &TooltipLayer::place);
    c.Method("PushAndPop", &TooltipLayer::PushAndPop);
    c.Method("OnLocalize", &TooltipLayer::OnLocalize);
}
