// The model toggle: its icons and background follow the display mode, and a tap on it switches the
// model, names the new one in its tooltip and hides the other.
#include "app/screens/AtomicModelLayer.h"

#include "app/scene/PreferenceManager.h"
#include "app/screens/ControlsTestSupport.h"
#include "host/Prefs.h"

#include <gtest/gtest.h>

namespace {

using ControlsTest::Shown;
using ControlsTest::State;
using ScreenTest::Screens;

// A toggle at (600, 100) of 100 x 200 with the Bohr icon above the quantum one and a button over the
// whole toggle whose released press toggles; the two tooltips sit at the top left.
struct ToggleScene {
    Screens screens;
    AtomicModelLayer* toggle = nullptr;
    Host::RectTransform* bohrIcon = nullptr;
    Host::RectTransform* quantumIcon = nullptr;

    // The icons' rects are relative to the toggle. Everything is wired before Activate, because
    // start-up reads the icons' positions and shows the current model.
    ToggleScene() {
        Host::SceneObject* object = screens.scene.ui.ImagePanel("Toggle", {600, 100, 100, 200});
        toggle = object->AddComponent<AtomicModelLayer>();
        toggle->transition = TransitionTest::Make<Halcyra::UI::VidaTransitionMatchParent>(
            object, screens.scene.manager, 0.25f, 0.25f);
        toggle->topSprite = ScreenTest::NamedSprite("top");
        toggle->bottomSprite = ScreenTest::NamedSprite("bottom");
        Host::SceneObject* bohr = screens.scene.ui.ImagePanel("Bohr", {25, 120, 50, 50}, object);
        Host::SceneObject* quantum = screens.scene.ui.ImagePanel("Quantum", {25, 30, 50, 50}, object);
        toggle->bohrImage = bohr->GetComponent<Host::Image>();
        toggle->quantumImage = quantum->GetComponent<Host::Image>();
        bohrIcon = static_cast<Host::RectTransform*>(bohr->transform());
        quantumIcon = static_cast<Host::RectTransform*>(quantum->transform());
        toggle->bohrTooltip = ControlsTest::Tooltip(screens, "Bohr Tooltip", {0, 500, 200, 50});
        toggle->quantumTooltip = ControlsTest::Tooltip(screens, "Quantum Tooltip", {0, 400, 200, 50});
        auto* button = screens.scene.ui.Panel("Button", {0, 0, 100, 200}, object)
                           ->AddComponent<Halcyra::UI::VidaButton>();
        // Binds the button's release to the method named "Toggle" on the parent object, so the tap
        // goes through the event sequence instead of a direct call.
        ControlsTest::OnRelease<AtomicModelLayer>(button, object, "Toggle", false);
        screens.Activate();
    }
    std::string Background() const { return toggle->image->sprite ? toggle->image->sprite->name : "none"; }
    void Tap() const {
        // The middle of the toggle: 600 + 50 across and 100 + 100 up.
        Screens::Tap({650, 200});
        Screens::Frames(6); // the tooltips' transitions end
    }
};

// The down position is 8 below the up one: 120 - 8 = 112 for Bohr and 30 - 8 = 22 for quantum.
// Only the current model's icon is down.
TEST(AtomicModelLayer, TheIconOfTheCurrentModelSitsPressedOnItsBackground) {
    ToggleScene s;
    // The scene never sets image; the toggle finds it on its own object.
    EXPECT_EQ(s.toggle->image.get(), s.toggle->GetComponent<Host::Image>());
    EXPECT_EQ(s.toggle->bohrUpPosition, Host::Vector2(25, 120));
    EXPECT_EQ(s.toggle->bohrDownPosition, Host::Vector2(25, 112));
    EXPECT_EQ(s.toggle->quantumUpPosition, Host::Vector2(25, 30));
    EXPECT_EQ(s.toggle->quantumDownPosition, Host::Vector2(25, 22));
    // No change event has been raised yet, so this state comes from start-up alone.
    EXPECT_EQ(s.Background(), "top");
    EXPECT_EQ(s.bohrIcon->anchoredPosition(), Host::Vector2(25, 112));
    EXPECT_EQ(s.quantumIcon->anchoredPosition(), Host::Vector2(25, 30));

    // Whoever changes the mode, the toggle follows.
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Quantum);
    // No tap is involved: the toggle hears of the change through the preference's event.
    EXPECT_EQ(s.Background(), "bottom");
    EXPECT_EQ(s.bohrIcon->anchoredPosition(), Host::Vector2(25, 120));
    EXPECT_EQ(s.quantumIcon->anchoredPosition(), Host::Vector2(25, 22));
    PreferenceManager::SetElectronDisplay(ElectronDisplay::Quantum);
    EXPECT_EQ(s.quantumIcon->anchoredPosition(), Host::Vector2(25, 22))
        << "a repeat does not sink it further";

    // The event is static and outlives the toggle, so a listener left behind would be called on a
    // destroyed object.
    Host::DestroyImmediate(s.toggle->sceneObject());
    EXPECT_TRUE(PreferenceManager::OnElectronDisplayChanged.Empty()) << "unsubscribed at destruction";
}

TEST(AtomicModelLayer, TogglingTwiceReturnsToBohrWithTheBohrTooltipShownLast) {
    ToggleScene s;
    // The tick count keeps running, so the checks compare against its value before the first tap.
    int ticks = Screens::HapticTicks();
    s.Tap();
    EXPECT_EQ(PreferenceManager::electronDisplay, ElectronDisplay::Quantum);
    // The fallback of -1 matches neither model, so a value that was never stored cannot pass for
    // 0, which is Bohr.
    EXPECT_EQ(Host::Prefs::GetInt(PreferenceManager::PREF_ELECTRON_DISPLAY, -1), 1);
    EXPECT_EQ(s.Background(), "bottom");
    // By now the new model's tooltip is fully in, and the other has not left its popped state.
    EXPECT_EQ(s.toggle->quantumTooltip->state(), State::Pushed);
    EXPECT_EQ(s.toggle->bohrTooltip->state(), State::Popped);
    EXPECT_EQ(Screens::HapticTicks(), ticks + 1);

    s.Tap();
    EXPECT_EQ(PreferenceManager::electronDisplay, ElectronDisplay::Bohr);
    EXPECT_EQ(Host::Prefs::GetInt(PreferenceManager::PREF_ELECTRON_DISPLAY, -1), 0);
    EXPECT_EQ(s.Background(), "top");
    EXPECT_EQ(s.bohrIcon->anchoredPosition(), Host::Vector2(25, 112));
    // The second tap has to bring this tooltip in and also take away the quantum one that the
    // first tap pushed.
    EXPECT_TRUE(Shown(s.toggle->bohrTooltip.get()));
    EXPECT_FALSE(Shown(s.toggle->quantumTooltip.get()));
    // One tick per tap, in either direction.
    EXPECT_EQ(Screens::HapticTicks(), ticks + 2);
}

} // namespace
