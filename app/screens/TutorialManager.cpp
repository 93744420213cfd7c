/*
 * Walks the user through a list of steps by moving live controls between parents. StartTutorial
 * shows step 0; after that Update, when the time is up, or an outside call to Next finishes the
 * current step and shows the following one, until End closes the layers and puts the bubble away.
 * Each step shown needs its Finish before the index moves on, or its control stays in the focus
 * layer. The ready flag tells Update and OnLocalize whether a step is on screen.
 */
#include "app/screens/TutorialManager.h"

#include "app/scene/AppManager.h"
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Time.h"
#include "host/World.h"
#include "services/localization/LocalizationManager.h"

using Services::Localization::LocalizationManager;

namespace {
// Extra width of the bubble around its text: its tail and padding.
constexpr float kReadoutPadding = 204;

float Now() {
    return Host::Time::realtimeSinceStartup();
}

// The static pointer outlives any single manager, so the reset callback sets it back to null.
Host::WorldReset reset{"TutorialManager", [] { TutorialManager::instance = nullptr; }};

Host::Transform* CanvasTransform(const Host::Ref<Host::Canvas>& canvas) {
    return canvas ? canvas->transform() : nullptr;
}
} // namespace

// ---- one step -----------------------------------------------------------------------------------------

void TutorialManager::TutorialItems::Next(TutorialManager& manager) {
    if (target) {
        if (Host::Transform* canvas = CanvasTransform(manager.mainCanvas)) {
            // Without a focus layer the control simply stays here, as the canvas's first child.
            target->SetParent(canvas, true);
            target->SetAsFirstSibling();
        }
        if (manager.focusLayer) target->SetParent(manager.focusLayer->transform(), true);
    }
    // Done after the control has moved: if both share a parent, the control would otherwise come
    // after the button.
    if (manager.advanceTutorialButton) manager.advanceTutorialButton->transform()->SetAsLastSibling();

    Host::Image* readout = manager.tutorialReadout.get();
    if (readout) readout->setSprite(sprite);
    Services::Text::TextGraphic* label = manager.tutorialText.get();
    if (label) {
        label->SetText(text);
        // The step texts come through the right-to-left fix: already in display order.
        label->visualOrder = LocalizationManager::IsRTL(LocalizationManager::CurrentLanguageCode());
    }
    if (!readout) return;
    auto* bubble = dynamic_cast<Host::RectTransform*>(readout->transform());
    if (!bubble) return;
    // Without an anchor target the bubble keeps its present parent and is placed against that
    // one's edges.
    if (anchorTarget) bubble->SetParent(anchorTarget.get(), true);
    // x is the edge of the parent the bubble touches, and the pivot is the opposite edge of the
    // bubble. MiddleLeft gives x = 0 and pivot 1, so the bubble's right edge meets the parent's
    // left edge; any other value gives x = 1 and pivot 0, the mirror image.
    float x = anchor == Services::Text::TextAnchor::MiddleLeft ? 0.0f : 1.0f;
    bubble->setAnchorMin({x, 0.5f});
    bubble->setAnchorMax({x, 0.5f});
    bubble->setPivot({1 - x, 0.5f});
    bubble->setAnchoredPosition({0, 0});
    // Needs the step's text already in the label: a preferred width of 396 gives a bubble 600
    // wide. With the pivot set above, the extra width grows away from the anchor.
    float width = (label ? label->preferredWidth() : 0) + kReadoutPadding;
    bubble->SetSizeWithCurrentAnchors(Host::RectTransform::Axis::Horizontal, width);
}

void TutorialManager::TutorialItems::Finish(TutorialManager& manager) {
    Host::Transform* canvas = CanvasTransform(manager.mainCanvas);
    // Without a main canvas there is nowhere to return the control to, so it stays where it is.
    if (!target || !canvas) return;
    target->SetParent(canvas, true);
    target->SetAsFirstSibling();
}

// ---- the tutorial -------------------------------------------------------------------------------------

TutorialManager::TutorialItems* TutorialManager::Current() const {
    // Null stands for an index out of range as well as for an empty slot in the list, so callers
    // need only one test.
    if (currentTutorialItem < 0 || currentTutorialItem >= static_cast<int32_t>(tutorialItems.size()))
        return nullptr;
    return tutorialItems[currentTutorialItem].get();
}

void TutorialManager::StartTutorial() {
    if (tutorialItems.empty()) {
        Host::Log::Error("TutorialManager: " + sceneObject()->Path() +
                         " has no steps; the tutorial does not start");
        return;
    }
    // Restarting while running: the control shown now goes back first, or it would stay lifted.
    if (ready)
        if (TutorialItems* step = Current()) step->Finish(*this);
    ready = true;
    changeTimeSeconds = Now() + displayTimeSeconds;
    if (tutorialReadout) {
        tutorialReadout->sceneObject()->SetActive(true);
        for (Host::CanvasRenderer* renderer :
             tutorialReadout->GetComponentsInChildren<Host::CanvasRenderer>(true))
            renderer->cull = false;
    }
    Push(true, false);
    if (focusLayer) focusLayer->Push(false, false);
    if (advanceTutorialButton) advanceTutorialButton->SetSelectable(true);
    currentTutorialItem = 0;
    // Comes last because it shows the step too: with ready true and the index at 0, it fills the
    // texts and then calls step 0's Next.
    OnLocalize();
}

void TutorialManager::OnLocalize() {
    // Bounded by both lists: a step beyond the last term keeps the text it has, and a term without
    // a step is ignored.
    for (size_t i = 0; i < tutorialItems.size() && i < STEP_TERMS.size(); ++i)
        if (tutorialItems[i])
            tutorialItems[i]->text = LocalizationManager::GetTranslation(STEP_TERMS[i], true);
    if (!ready) return;
    // Shows the step again in the new language without touching changeTimeSeconds, so the step
    // does not last longer.
    if (TutorialItems* step = Current()) step->Next(*this);
}

void TutorialManager::Next(bool vibrate) {
    changeTimeSeconds = Now() + displayTimeSeconds;
    // Must run before the index changes, since Current reads it.
    if (TutorialItems* step = Current()) step->Finish(*this);
    // With four steps, index 2 moves on to 3, while at index 3 the test 4 < 4 fails and the
    // tutorial ends.
    if (currentTutorialItem + 1 < static_cast<int32_t>(tutorialItems.size())) {
        ++currentTutorialItem;
        if (TutorialItems* step = Current()) step->Next(*this);
    } else {
        End();
    }
    if (vibrate) AppManager::VibrateSubtle();
}

void TutorialManager::End() {
    if (focusLayer) focusLayer->Pop(false);
    if (advanceTutorialButton) advanceTutorialButton->SetSelectable(false);
    Pop(true);
    if (tutorialReadout) {
        // A step may have hung the bubble under its anchor target; it comes back to this layer
        // before it is switched off.
        tutorialReadout->transform()->SetParent(transform(), false);
        tutorialReadout->sceneObject()->SetActive(false);
    }
    // Stops the timer check in Update and keeps a language change from showing a step again.
    ready = false;
}

// ---- lifecycle ----------------------------------------------------------------------------------------

void TutorialManager::Awake() {
    UILayer::Awake();
    instance = this;
    AppManager::RegisterOnLocalizeListener(Host::Delegate<>(this, &TutorialManager::OnLocalize));
}

void TutorialManager::Update() {
    if (ready && Now() > changeTimeSeconds) Next(false);
}

void TutorialManager::OnDestroy() {
    AppManager::UnregisterOnLocalizeListener(Host::Delegate<>(this, &TutorialManager::OnLocalize));
    // Another manager's Awake may have taken over the pointer, and that one must stay.
    if (instance == this) instance = nullptr;
    UILayer::OnDestroy();
}

// ---- reflection ---------------------------------------------------------------------------------------

HOST_REFLECT(TutorialManager::TutorialItems, "TutorialManager.TutorialItems", void) {
    using Items = TutorialManager::TutorialItems;
    c.Field("target", &Items::target);
    c.Field("anchorTarget", &Items::anchorTarget);
    c.Field("anchor", &Items::anchor);
    c.Field("text", &Items::text);
    // An asset: shared, not copied.
    c.Property(
        "sprite", [](const Items& i) { return i.sprite; },
        [](Items& i, std::shared_ptr<Host::Sprite> sprite) { i.sprite = std::move(sprite); });
}

HOST_REFLECT(TutorialManager, "TutorialManager", Halcyra::UI::UILayer) {
    using Host::Reflect::NotStored;
    c.Field("mainCanvas", &TutorialManager::mainCanvas);
    c.Field("focusLayer", &TutorialManager::focusLayer);
    c.Field("advanceTutorialButton", &TutorialManager::advanceTutorialButton);
    c.Field("tutorialReadout", &TutorialManager::tutorialReadout);
    c.Field("tutorialText", &TutorialManager::tutorialText);
    c.Field("tutorialItems", &TutorialManager::tutorialItems);
    c.Field("displayTimeSeconds", &TutorialManager::displayTimeSeconds);
    c.Field("currentTutorialItem", &TutorialManager::currentTutorialItem, NotStored);
    c.Field("changeTimeSeconds", &TutorialManager::changeTimeSeconds, NotStored);
    c.Field("ready", &TutorialManager::ready, NotStored);
    c.Method("StartTutorial", &TutorialManager::StartTutorial);
    c.Method("Next", &TutorialManager::Next);
    c.Method("OnLocalize", &TutorialManager::OnLocalize);
}
