// The HUD, directly on the canvas so that the tutorial can lift each control and put it back: add
// (bottom centre), remove-all (bottom left), the model toggle (bottom right), the time meter (right
// edge), tutorial (top left) and about (top right). Sizes in canvas units of the upright phone; thumbs
// reach every control. What the controls do is wired in Wiring.cpp.
#include "tools/content/scene/Authoring.h"
#include "tools/content/scene/Parts.h"

#include "app/screens/AnimatedButton.h"
#include "app/screens/AnimatedFunctionalButton.h"
#include "app/screens/AtomicModelLayer.h"
#include "app/screens/ControlTimeSlider.h"
#include "app/screens/OrientationLayout.h"
#include "tools/content/HudSprites.h"
#include "ui/core/UIElement.h"

namespace AtomRoomContent {

namespace {
using Host::SceneObject;
using Host::Vector2;

constexpr Host::Color kFacePressed{1, 0.85f, 0.55f, 1};

// A round button whose icon (its face) sinks while pressed.
SceneObject* RoundButton(const char* name, SceneObject* parent, Vector2 anchor, Vector2 position, float size,
                         const std::string& icon) {
    SceneObject* button = Place(name, parent, anchor, position, {size, size});
    AddImage(button, "button", true);
    auto* animated = button->AddComponent<AnimatedButton>();
    animated->normalSprite = HudSprite("button");
    animated->pressedSprite = HudSprite("button_pressed");
    animated->pressedChildColor = kFacePressed;
    SceneObject* face = Fill("Icon", button);
    animated->child = Host::Ref<Host::Graphic>(AddImage(face, icon, false));
    return button;
}

// A round button that looks switched off while it cannot act (the add and remove-all buttons).
SceneObject* FunctionalButton(const char* name, SceneObject* parent, Vector2 anchor, Vector2 position,
                              float size, const std::string& icon) {
    SceneObject* button = Place(name, parent, anchor, position, {size, size});
    AddImage(button, "button", true);
    auto* animated = button->AddComponent<AnimatedFunctionalButton>();
    animated->normalSprite = HudSprite("button");
    animated->pressedSprite = HudSprite("button_pressed");
    animated->nonFunctionalNormalSprite = HudSprite("button_disabled");
    animated->nonFunctionalPressedSprite = HudSprite("button_disabled_pressed");
    animated->pressedChildColor = kFacePressed;
    SceneObject* face = Fill("Icon", button);
    // The face keeps its colours (the button sets them on press and release); the plate shows the
    // switched-off state.
    animated->child = Host::Ref<Host::Graphic>(AddImage(face, icon, false));
    return button;
}
} // namespace

void BuildHud(SceneObject* canvas) {
    FunctionalButton("AddButton", canvas, {0.5f, 0}, {0, 190}, 240, "add");
    FunctionalButton("RemoveAllButton", canvas, {0, 0}, {170, 190}, 180, "remove_all");
    RoundButton("TutorialButton", canvas, {0, 1}, {120, -150}, 150, "tutorial");
    RoundButton("AboutButton", canvas, {1, 1}, {-120, -150}, 150, "about");

    // Model toggle: Bohr above, quantum below, the lit half showing the current mode; one button over
    // the whole plate switches it.
    SceneObject* toggleObject = Place("AtomicModelToggle", canvas, {1, 0}, {-170, 250}, {180, 336});
    // On a wide screen the toggle steps left of the meter, so the meter can run the screen's height.
    auto* toggleLayout = toggleObject->AddComponent<OrientationLayout>();
    toggleLayout->landscapeAnchorMin = toggleLayout->landscapeAnchorMax = {1, 0};
    toggleLayout->landscapeAnchoredPosition = {-340, 250};
    toggleLayout->landscapeSizeDelta = {180, 336};
    AddImage(toggleObject, "toggle_top", true);
    auto* toggle =
        AddLayer<AtomicModelLayer>(toggleObject, Halcyra::UI::UILayer::State::Pushed, Look::MatchParent);
    toggle->topSprite = HudSprite("toggle_top");
    toggle->bottomSprite = HudSprite("toggle_bottom");
    toggle->bohrImage = Host::Ref<Host::Image>(
        AddImage(Place("BohrIcon", toggleObject, {0.5f, 1}, {0, -90}, {130, 130}), "bohr", false));
    toggle->quantumImage = Host::Ref<Host::Image>(
        AddImage(Place("QuantumIcon", toggleObject, {0.5f, 0}, {0, 90}, {130, 130}), "quantum", false));
    Fill("ToggleButton", toggleObject)->AddComponent<Halcyra::UI::VidaButton>();

    // Time meter: the track, the fill whose height shows the factor, the thumb at the fill's top.
    // The track runs from above the toggle to 70 % of the screen's height, so it fits between the
    // toggle and the about button on any window shape.
    SceneObject* track = Place("TimeSlider", canvas, {1, 0}, {0, 0}, {0, 0});
    Rect(track)->setAnchorMax({1, kTrackTop});
    Rect(track)->setOffsetMin({-155, kTrackBottom});
    Rect(track)->setOffsetMax({-45, 0});
    {
        // On a wide screen: from near the bottom to below the about button.
        Host::RectTransform* rect = Rect(track);
        const Host::Vector2 anchorMax = rect->anchorMax(), position = rect->anchoredPosition(),
                            size = rect->sizeDelta();
        auto* layout = track->AddComponent<OrientationLayout>();
        rect->setAnchorMax({1, 1});
        rect->setOffsetMin({-155, 90});
        rect->setOffsetMax({-45, -250});
        layout->landscapeAnchorMin = rect->anchorMin();
        layout->landscapeAnchorMax = rect->anchorMax();
        layout->landscapeAnchoredPosition = rect->anchoredPosition();
        layout->landscapeSizeDelta = rect->sizeDelta();
        rect->setAnchorMax(anchorMax);
        rect->setAnchoredPosition(position);
        rect->setSizeDelta(size);
    }
    track->AddComponent<Halcyra::UI::UIElement>();
    AddImage(track, "meter_track", true, kMeterBorder);
    SceneObject* meter = Place("Meter", track, {0, 0}, {0, 0}, {0, 110});
    Host::RectTransform* meterRect = Rect(meter);
    meterRect->setAnchorMax({1, 0});
    meterRect->setPivot({0.5f, 0});
    AddImage(meter, "meter_fill", false, kMeterBorder);
    // The thumb hangs from the meter's top: its own height is the meter at value 0.
    SceneObject* thumb = Place("Slider", meter, {0.5f, 1}, {0, -55}, {110, 110});
    AddImage(thumb, "meter_thumb", true);
    thumb->AddComponent<ControlTimeSlider>();
}

} // namespace AtomRoomContent
