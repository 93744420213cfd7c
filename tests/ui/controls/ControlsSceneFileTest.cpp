// The controls' stored fields and sequences authored in a scene file, saved and loaded again.
#include "host/Loop.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "support/LogCapture.h"
#include "ui/controls/VidaClutch.h"
#include "ui/controls/VidaDualButton.h"
#include "ui/controls/VidaImage.h"
#include "ui/controls/VidaSwitch.h"

#include <gtest/gtest.h>

namespace {

using namespace Halcyra::UI;
using Halcyra::Sequences::ClutchFilter;
using Halcyra::Sequences::DualFilter;
using Halcyra::Sequences::SwitchFilter;

// The numbers are stored enum values: as the checks below read them, switchEvent 2 is
// OnStateChanged, phase 5 is Any, dualEvent 1 is OnHeld and clutchEvent 3 is Any, so renumbering
// one of those enums breaks this text. A graphic reference is written as the object's path, a #
// and the component type. The null among the clutch filters is a deliberately empty slot.
constexpr const char* kControlsScene = R"({
  "name": "Controls",
  "objects": [
    {"name": "Canvas", "rect": true,
     "components": [{"type": "Host.Canvas"}, {"type": "Halcyra.UI.VidaCanvas", "fields": {"canvas": "Canvas"}}],
     "children": [
       {"name": "Switch", "rect": true,
        "components": [
          {"type": "Halcyra.UI.VidaImage", "fields": {"color": [1, 0, 0, 1]}},
          {"type": "Halcyra.UI.VidaSwitch", "fields": {
            "startsChecked": false, "_functional": false, "nonfunctionalColor": [0, 0, 1, 1],
            "functionalGraphics": ["Canvas/Switch#Halcyra.UI.VidaImage"],
            "switchSequence": {"filters": [{"switchEvent": 2, "phase": 5, "ignoreChildInteractions": true}]}}}]},
       {"name": "Hold", "rect": true,
        "components": [{"type": "Halcyra.UI.VidaDualButton", "fields": {
          "threshold": 0.25, "dualSequence": {"filters": [{"dualEvent": 1, "functional": false}]}}}]},
       {"name": "Drag", "rect": true,
        "components": [{"type": "VidaClutch", "fields": {"clutchSequence": {"filters": [{"clutchEvent": 3}, null]}}}]}
     ]}
  ]
})";

// Gives null both when the path leads nowhere and when the object lacks a T, so callers check the
// result before using it.
template <class T> T* Find(const char* path) {
    Host::SceneObject* object = Host::Scene::Active().Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

void ExpectAuthoredValues() {
    auto* toggle = Find<VidaSwitch>("Canvas/Switch");
    auto* hold = Find<VidaDualButton>("Canvas/Hold");
    auto* drag = Find<VidaClutch>("Canvas/Drag");
    ASSERT_TRUE(toggle && hold && drag);

    EXPECT_FALSE(toggle->startsChecked);
    EXPECT_FALSE(toggle->isChecked()) << "taken from startsChecked at creation";
    ASSERT_EQ(toggle->functionalGraphics.size(), 1u);
    auto* image = Find<VidaImage>("Canvas/Switch");
    EXPECT_EQ(toggle->functionalGraphics[0].get(), image);
    // The image is authored red and blue is the switch's nonfunctionalColor, so this shows the
    // stored _functional flag recolouring it with no call to SetFunctional.
    EXPECT_EQ(image->color, (Host::Color{0, 0, 1, 1})) << "stored as switched off: grey from the start";
    ASSERT_EQ(toggle->switchSequence.filters.size(), 1u);
    EXPECT_EQ(toggle->switchSequence.filters[0]->switchEvent, SwitchFilter::SwitchEvent::OnStateChanged);
    EXPECT_EQ(toggle->switchSequence.filters[0]->phase, SwitchFilter::Phase::Any);
    EXPECT_TRUE(toggle->switchSequence.filters[0]->ignoreChildInteractions);

    // An exact comparison works because 0.25 has an exact binary form.
    EXPECT_EQ(hold->threshold, 0.25f);
    ASSERT_EQ(hold->dualSequence.filters.size(), 1u);
    EXPECT_EQ(hold->dualSequence.filters[0]->dualEvent, DualFilter::DualEvent::OnHeld);
    EXPECT_FALSE(hold->dualSequence.filters[0]->functional);

    // A lower bound, because this runs after both loads: the exact count of two, empty slot
    // included, is checked after the first load alone.
    ASSERT_GE(drag->clutchSequence.filters.size(), 1u);
    EXPECT_EQ(drag->clutchSequence.filters[0]->clutchEvent, ClutchFilter::ClutchEvent::Any);
}

TEST(VidaSwitchSceneFile, ControlsKeepTheirStoredFieldsThroughASaveAndALoad) {
    ASSERT_TRUE(Host::SceneFile::LoadText(kControlsScene, "Controls.json"));
    Host::Loop::RunFrame(1.0f / 60);
    ExpectAuthoredValues();
    EXPECT_EQ(Find<VidaClutch>("Canvas/Drag")->clutchSequence.filters.size(), 2u) << "an empty slot loads";

    std::string saved = Host::SceneFile::SaveText();
    // The search does not trip over the stored startsChecked, which contains "sChecked" but not
    // "isChecked".
    EXPECT_EQ(saved.find("isChecked"), std::string::npos) << "the current state is not stored";
    EXPECT_EQ(saved.find("interactionID"), std::string::npos);
    // Created just before the reload, so that the first captured message can explain a failed
    // load.
    LogCapture log;
    ASSERT_TRUE(Host::SceneFile::LoadText(saved, "Saved.json"))
        << (log.messages.empty() ? std::string() : log.messages[0].text);
    Host::Loop::RunFrame(1.0f / 60);
    ExpectAuthoredValues();
}

} // namespace
