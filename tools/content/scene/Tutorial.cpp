// The tutorial: its layer holding the bubble, and the dimming focus layer above it with the next
// button and one anchor point per step, so the bubble moved beside an anchor is drawn above the dim.
// Each step lifts one HUD control into the focus layer.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/screens/AnimatedButton.h"
#include "app/screens/TutorialManager.h"
#include "host/Scene.h"
#include "tools/content/HudSprites.h"

namespace AtomRoomContent {

namespace {
using Host::SceneObject;
using Host::Vector2;
using State = Halcyra::UI::UILayer::State;
using Services::Text::TextAnchor;

struct Step {
    const char* control; // the HUD control explained
    const char* anchor;  // the bubble's anchor point in the focus layer
    Vector2 corner;      // where on the canvas the anchor point sits
    Vector2 position;    // its offset from there
    TextAnchor side;     // MiddleLeft: the bubble to the anchor's left; else to its right
};
// Add and remove-all sit low at the centre and the left: their bubbles grow rightwards from the left
// edge; the meter and the toggle sit on the right: theirs grow leftwards from left of the meter's
// column, so no bubble covers the meter.
constexpr Step kSteps[] = {
    {"AddButton", "AddAnchor", {0, 0}, {40, 450}, TextAnchor::MiddleRight},
    {"TimeSlider", "SpeedAnchor", {1, 0.5f}, {-190, 60}, TextAnchor::MiddleLeft},
    {"AtomicModelToggle", "ModelAnchor", {1, 0}, {-190, 560}, TextAnchor::MiddleLeft},
    {"RemoveAllButton", "RemoveAnchor", {0, 0}, {40, 450}, TextAnchor::MiddleRight},
};
} // namespace

void BuildTutorial(SceneObject* canvas) {
    SceneObject* object = Fill("TutorialLayer", canvas);
    auto* tutorial = AddLayer<TutorialManager>(object, State::Popped, Look::MatchParent, 0.25f);
    tutorial->mainCanvas = Host::Ref<Host::Canvas>(canvas->GetComponent<Host::Canvas>());
    tutorial->displayTimeSeconds = 4;

    SceneObject* readout = Place("Readout", object, {0.5f, 0.5f}, {0, 0}, {800, 250});
    readout->SetActive(false); // shown while the tutorial runs
    tutorial->tutorialReadout = Host::Ref<Host::Image>(AddImage(readout, "panel", false, kPanelBorder));
    SceneObject* textObject = Fill("Text", readout);
    auto* text = AddText(textObject, 42);
    // The bubble is as wide as the text's longest line plus its margins; lines break in the terms.
    text->horizontalOverflow = Services::Text::HorizontalWrapMode::Overflow;
    tutorial->tutorialText = Host::Ref<Services::Text::TextGraphic>(text);

    SceneObject* focusObject = Fill("TutorialFocus", canvas);
    AddColour(focusObject, {0, 0, 0, 0.62f});
    auto* focus = AddLayer<Halcyra::UI::UILayer>(focusObject, State::Popped, Look::Fade, 0.25f);
    tutorial->focusLayer = Host::Ref<Halcyra::UI::UILayer>(focus);

    for (const Step& step : kSteps) {
        SceneObject* anchor = Place(step.anchor, focusObject, step.corner, step.position, {0, 0});
        auto item = std::make_shared<TutorialManager::TutorialItems>();
        SceneObject* control = Host::Scene::Active().Find(std::string("Canvas/") + step.control);
        if (!control) throw std::runtime_error(std::string("the tutorial's control ") + step.control);
        item->target = Host::Ref<Host::RectTransform>(Rect(control));
        item->anchorTarget = Host::Ref<Host::RectTransform>(Rect(anchor));
        item->anchor = step.side;
        item->sprite = HudSprite("panel", kPanelBorder);
        tutorial->tutorialItems.push_back(std::move(item));
    }

    // Under the tutorial button, on the side wall: clear of the bubbles and of the far wall's picture.
    SceneObject* next = Place("NextButton", focusObject, {0, 1}, {230, -330}, {380, 150});
    AddImage(next, "pill", true, kPillBorder);
    auto* button = next->AddComponent<AnimatedButton>();
    button->normalSprite = HudSprite("pill", kPillBorder);
    button->pressedSprite = HudSprite("pill_pressed", kPillBorder);
    SceneObject* label = Fill("Label", next);
    button->child = Host::Ref<Host::Graphic>(AddText(label, 50));
    Localize(label, "tut_next");
    tutorial->advanceTutorialButton = Host::Ref<Halcyra::UI::VidaButton>(button);
}

} // namespace AtomRoomContent
