// The HUD controls authored in a scene file, every field set from the file, their actions wired
// through event sequences, and played with touches: what the main scene relies on.
#include "app/screens/AddButtonController.h"
#include "app/screens/AtomicModelLayer.h"
#include "app/screens/ControlTimeSlider.h"
#include "app/screens/RemoveAllButtonController.h"

#include "app/scene/AtomManager.h"
#include "app/scene/AtomSceneFixture.h"
#include "app/scene/PreferenceManager.h"
#include "app/screens/ControlsTestSupport.h"
#include "app/screens/ScenePieces.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "ui/core/sequences/StoredValues.h"

#include <gtest/gtest.h>

namespace {

using ControlsTest::Shown;
using ControlsTest::State;
using nlohmann::json;
using ScenePieces::Object;
using ScenePieces::OnRelease;
using ScenePieces::Transition;
using ScreenTest::Screens;

// ---- scene pieces -------------------------------------------------------------------------------------

json Image() {
    // The doubled braces matter: a list of pairs that start with a string becomes a JSON object,
    // here with the single key "type".
    return {{"type", "Host.Image"}};
}

// The transition is given the object's full path, so a tooltip made here has to sit directly under
// Canvas. Its one second on screen outlasts the six frames after a tap, so the tests still find it
// shown.
json Tooltip(const std::string& name, Host::Vector2 at, json children = json::array()) {
    return Object(
        name, at, {200, 40},
        {{{"type", "TooltipLayer"},
          {"fields", {{"_state", 1}, {"durationSeconds", 1}, {"transition", Transition("Canvas/" + name)}}}}},
        std::move(children));
}

// Fields refer to other objects by their path in the scene, so the names of the children here must
// match the paths in the fields. The button child covers the whole 100 x 200 toggle, and its
// release filter targets the toggle, not the button itself.
json ToggleObject() {
    const std::string toggle = "Canvas/Toggle";
    return Object(
        "Toggle", {400, -100}, {100, 200},
        {Image(),
         {{"type", "AtomicModelLayer"},
          {"fields",
           {{"transition", Transition(toggle)},
            {"bohrImage", toggle + "/Bohr"},
            {"quantumImage", toggle + "/Quantum"},
            {"bohrTooltip", "Canvas/Bohr Tooltip"},
            {"quantumTooltip", "Canvas/Quantum Tooltip"},
            {"topSprite", "hud/toggle_top"},
            {"bottomSprite", "hud/toggle_bottom"}}}}},
        {Object("Bohr", {0, 50}, {50, 50}, {Image()}), Object("Quantum", {0, -50}, {50, 50}, {Image()}),
         Object("Button", {0, 0}, {100, 200},
                {{{"type", "Halcyra.UI.VidaButton"},
                  {"fields",
                   {{"sequence", {{"filters", {OnRelease<AtomicModelLayer>(toggle, "Toggle")}}}}}}}})});
}

// The track (400 tall, centred 550 right of the canvas centre), the meter along its bottom and the
// thumb (100 tall) hanging from the meter's top.
json SliderObject() {
    // Anchor and pivot are both at the top middle, so the thumb's top edge stays on the meter's
    // top as the meter grows.
    json thumb = {
        {"name", "Slider"},
        {"rect", true},
        {"transform",
         {{"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"pivot", {0.5, 1}}, {"sizeDelta", {100, 100}}}},
        {"components",
         {Image(),
          {{"type", "ControlTimeSlider"},
           {"fields",
            {{"tooltipLayer", "Canvas/Speed Tooltip"}, {"tooltipText", "Canvas/Speed Tooltip/Value"}}}}}}};
    // Anchored to both bottom corners with no extra width, the meter is as wide as the track and
    // grows upwards from its bottom. Its height of 100 equals the thumb's, which gives the
    // slider's minimum.
    json meter = {
        {"name", "Meter"},
        {"rect", true},
        {"transform",
         {{"anchorMin", {0, 0}}, {"anchorMax", {1, 0}}, {"pivot", {0.5, 0}}, {"sizeDelta", {0, 100}}}},
        {"children", {thumb}}};
    return Object("Track", {550, 0}, {100, 400}, {Image()}, {meter});
}

// A sinking button at `at` whose released press calls `method` of T on itself, working or not. The
// switched-off filter comes first: an action that switches the button off (the last atom removed)
// must not meet the switched-off filter later in the same event.
template <class T>
json CountButton(const std::string& name, Host::Vector2 at, const std::string& method, json fields) {
    // The button and its controller share one object, so this path serves as the target of both
    // filters and as the controller's button field. It holds only if the object is placed directly
    // under Canvas.
    const std::string path = "Canvas/" + name;
    fields["button"] = path;
    // The two filters differ in the functional state they accept, so a release calls the method in
    // either state. The controller's type name is looked up in the reflection registry, so T has
    // to be registered there.
    return Object(
        name, at, {100, 100},
        {Image(),
         {{"type", "AnimatedFunctionalButton"},
          {"fields",
           {{"normalSprite", "hud/button"},
            {"nonFunctionalNormalSprite", "hud/button_disabled"},
            {"sequence",
             {{"filters", {OnRelease<T>(path, method, {}, false), OnRelease<T>(path, method, {}, true)}}}}}}},
         {{"type", Host::Reflect::Registry::Of(typeid(T))->fullName}, {"fields", std::move(fields)}}});
}

// Two root objects: the engine with the app manager, and the canvas with the controls. The result
// is plain JSON, which SetUp turns into text so that it passes through the same loader as a scene
// file.
json ControlsScene() {
    json engine = {{"name", "Engine"},
                   {"components",
                    {{{"type", "Halcyra.HalcyraEngineCore"},
                      {"fields", {{"LogToSystemConsole", 0}, {"LogToScreen", 0}}}},
                     {{"type", "AppManager"}}}}};
    // The picker is a bare layer here. That is enough for the Add button, whose test only looks at
    // whether the layer was pushed.
    json atomList = Object("Atom List", {-300, 100}, {300, 200},
                           {{{"type", "Halcyra.UI.UILayer"},
                             {"fields", {{"_state", 1}, {"transition", Transition("Canvas/Atom List")}}}}});
    // The names here are the other half of the "Canvas/..." paths in the fields; a renamed object
    // needs its paths changed too.
    json children = {
        Tooltip("Bohr Tooltip", {-500, 320}),
        Tooltip("Quantum Tooltip", {-500, 270}),
        Tooltip("Speed Tooltip", {-250, 320},
                {Object("Value", {0, 0}, {200, 40}, {{{"type", "Halcyra.UI.VidaText"}}})}),
        Tooltip("Full Tooltip", {-250, 270}),
        Tooltip("Nothing Removed", {0, 320}),
        Tooltip("All Removed", {0, 270}),
        atomList,
        ToggleObject(),
        SliderObject(),
        CountButton<AddButtonController>(
            "Add", {0, -250}, "OnPress",
            {{"atomListLayer", "Canvas/Atom List"}, {"tooltipLayer", "Canvas/Full Tooltip"}}),
        CountButton<RemoveAllButtonController>("Remove All", {-400, -250}, "OnRemoveAllPressed",
                                               {{"neutralReadoutLayer", "Canvas/Nothing Removed"},
                                                {"positiveReadoutLayer", "Canvas/All Removed"}}),
    };
    json canvas = {{"name", "Canvas"},
                   {"rect", true},
                   {"components", {{{"type", "Host.Canvas"}}, {{"type", "Halcyra.UI.VidaCanvas"}}}},
                   {"children", std::move(children)}};
    return {{"name", "Controls"}, {"objects", {engine, canvas}}};
}

// Loads the whole scene anew for each test, so the controls are tested side by side as they would
// run together. A load that fails stops the test in SetUp, before its body looks anything up.
struct ControlsSceneFile : ::testing::Test {
    AppTest::ScratchPrefs prefs;
    void SetUp() override {
        // Set before the load, so the components already meet the override when they start.
        Services::Java::PkConnectivityPlugin::SetAvailabilityOverride(true);
        // Local to SetUp, so it collects messages from the load and the first frames and not from
        // the test body.
        AppTest::LogCapture log;
        ASSERT_TRUE(Host::SceneFile::LoadText(ControlsScene().dump(), "Controls.json"));
        Screens::Frame();
        // The message is only evaluated when the check fails, which is when the list has a first
        // entry.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings()[0];
        // Well past start-up, so a first quick contact is not taken for the second of a pair of taps.
        Screens::Frames(16);
    }
    // Gives null both for a missing object and for a missing component. The tests assert on the
    // control they are about before using it.
    template <class T> static T* Find(const std::string& path) {
        Host::SceneObject* object = Host::Scene::Active().Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The screen is 1280 x 720: the canvas centre is (640, 360).
    static Host::Vector2 At(Host::Vector2 offset) { return Host::Vector2(640, 360) + offset; }
    // The extra frames let the layers pushed by the tap finish coming in, which the check for
    // Pushed in the picker test depends on.
    static void Tap(Host::Vector2 offset) {
        Screens::Tap(At(offset));
        Screens::Frames(6);
    }
};

using AtomicModelLayerSceneFile = ControlsSceneFile;
using ControlTimeSliderSceneFile = ControlsSceneFile;
using AddButtonControllerSceneFile = ControlsSceneFile;
using RemoveAllButtonControllerSceneFile = ControlsSceneFile;

// The suite name is an alias of ControlsSceneFile: the results are listed by control while the
// tests share one fixture.
TEST_F(AtomicModelLayerSceneFile, ATapOnTheToggleSwitchesToQuantumAndNamesIt) {
    auto* toggle = Find<AtomicModelLayer>("Canvas/Toggle");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->bohrImage.get(), Find<Host::Image>("Canvas/Toggle/Bohr"));
    EXPECT_EQ(toggle->quantumImage.get(), Find<Host::Image>("Canvas/Toggle/Quantum"));
    EXPECT_EQ(toggle->image->sprite->name, "hud/toggle_top");
    // Authored at 50 and already lowered by 8, because Bohr is the model at start-up.
    EXPECT_EQ(toggle->bohrImage->rectTransform()->anchoredPosition(), Host::Vector2(0, 42));
    Tap({400, -100});
    EXPECT_EQ(PreferenceManager::electronDisplay, ElectronDisplay::Quantum);
    EXPECT_EQ(toggle->image->sprite->name, "hud/toggle_bottom");
    EXPECT_TRUE(Shown(Find<TooltipLayer>("Canvas/Quantum Tooltip")));
    EXPECT_FALSE(Shown(Find<TooltipLayer>("Canvas/Bohr Tooltip")));
}

TEST_F(ControlTimeSliderSceneFile, ADragUpTheMeterSpeedsTheSceneUpAndShowsTheValue) {
    auto* slider = Find<ControlTimeSlider>("Canvas/Track/Meter/Slider");
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->min, 100);
    EXPECT_FLOAT_EQ(slider->max, 400);
    // At value 1 the meter is a third of the way up its range: 100 + (400 - 100) / 3 = 200.
    EXPECT_FLOAT_EQ(slider->size, 200);
    // The thumb's centre: the track's bottom (160) plus the meter (200) less half the thumb.
    Host::Vector2 origin = At({550, -50});
    Host::Input::QueueTouch(0, Host::TouchPhase::Began, origin);
    Screens::Frame();
    // Raises the meter from 200 to 350, and (350 - 100) / 300 * 3 = 2.5. The finger stays down
    // during the next checks, so they see the value and the tooltip in mid-drag.
    Host::Input::QueueTouch(0, Host::TouchPhase::Moved, origin + Host::Vector2(0, 150));
    Screens::Frame();
    EXPECT_EQ(Host::Time::timeScale, 2.5f);
    EXPECT_EQ(Find<Services::Text::TextGraphic>("Canvas/Speed Tooltip/Value")->text, "2.5");
    EXPECT_TRUE(Shown(Find<TooltipLayer>("Canvas/Speed Tooltip")));
    Host::Input::QueueTouch(0, Host::TouchPhase::Ended, origin + Host::Vector2(0, 150));
    Screens::Frame();
    // The preference is checked after the lift, once the drag is complete.
    EXPECT_EQ(PreferenceManager::timeFactor, 2.5f);
}

TEST_F(AddButtonControllerSceneFile, APressOpensThePicker) {
    auto* controller = Find<AddButtonController>("Canvas/Add");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->button.get(), Find<AnimatedFunctionalButton>("Canvas/Add"));
    EXPECT_TRUE(controller->button->functional());
    Tap({0, -250});
    // Pushed, not Pushing: the picker has come fully in.
    EXPECT_EQ(Find<Halcyra::UI::UILayer>("Canvas/Atom List")->state(), State::Pushed);
    EXPECT_FALSE(Shown(Find<TooltipLayer>("Canvas/Full Tooltip")));
}

TEST_F(RemoveAllButtonControllerSceneFile, APressClearsTheRoomOnceAndThenSaysThereIsNothingToRemove) {
    auto* controller = Find<RemoveAllButtonController>("Canvas/Remove All");
    ASSERT_TRUE(controller);
    // The room is empty after the load, so the button starts switched off and shows its disabled
    // sprite.
    EXPECT_FALSE(controller->button->functional());
    EXPECT_EQ(controller->button->image()->sprite->name, "hud/button_disabled");
    auto* nothing = Find<TooltipLayer>("Canvas/Nothing Removed");
    auto* all = Find<TooltipLayer>("Canvas/All Removed");
    AtomTest::AtomScene atoms;
    atoms.Place(1, {1});
    atoms.Place(2, {2}, {0.5f, 0, 1});
    // The event is raised by hand once both atoms are placed, and the button becomes functional in
    // response.
    AtomManager::OnNumAtomsChanged.Invoke();
    EXPECT_TRUE(controller->button->functional());
    int ticks = Screens::HapticTicks();

    // The functional filter matches, and the removal switches the button off during that same
    // release. With the filters the other way round, the switched-off one would match next and
    // call the method again on an empty room.
    Tap({-400, -250});
    EXPECT_TRUE(AtomManager::GetAtoms().empty());
    EXPECT_FALSE(controller->button->functional());
    EXPECT_TRUE(Shown(all));
    EXPECT_FALSE(Shown(nothing)) << "one press, one action";
    EXPECT_EQ(Screens::HapticTicks(), ticks + 1);

    // The button is now switched off but still passes the press on, this time through the other
    // filter, and the empty room brings up the other tooltip.
    Tap({-400, -250});
    EXPECT_TRUE(Shown(nothing));
    EXPECT_FALSE(Shown(all));
}

} // namespace
