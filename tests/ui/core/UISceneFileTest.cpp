// A scene file sets the toolkit's stored fields; scripted taps reach the elements it describes.
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/Screen.h"
#include "host/input/InputScript.h"
#include "ui/core/UIInteractable.h"
#include "ui/core/UITestScene.h"
#include "ui/core/Vida.h"

#include <gtest/gtest.h>

namespace {

using Halcyra::UI::UIElement;
using Halcyra::UI::UIInteractable;

// Zero anchors and pivots make the positions pixels from the parent's bottom-left corner. Panel
// covers 400x300, Off covers 10 to 110 on both axes, and Hidden covers 200 to 300 across and 10 to
// 110 up. Engine is listed before Canvas so that the input module exists when the elements look
// for their manager.
constexpr const char* kToolkitScene = R"({
  "name": "Toolkit",
  "objects": [
    {"name": "Engine", "components": [{"type": "Halcyra.HalcyraEngineCore", "fields": {"LogToSystemConsole": 0}}]},
    {"name": "Canvas", "rect": true,
     "components": [{"type": "Host.Canvas"}, {"type": "Halcyra.UI.VidaCanvas", "fields": {"canvas": "Canvas"}}],
     "children": [
       {"name": "Panel", "rect": true,
        "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                      "anchoredPosition": [0, 0], "sizeDelta": [400, 300]},
        "components": [{"type": "Halcyra.UI.UIInteractable", "fields": {"m_id": 7}}],
        "children": [
          {"name": "Off", "rect": true,
           "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                         "anchoredPosition": [10, 10], "sizeDelta": [100, 100]},
           "components": [{"type": "Halcyra.UI.UIInteractable", "fields": {"_functional": false}}]},
          {"name": "Hidden", "rect": true,
           "transform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                         "anchoredPosition": [200, 10], "sizeDelta": [100, 100]},
           "components": [{"type": "Halcyra.UI.UIElement", "fields": {"_culled": true, "_selectable": false}}]}
        ]}
     ]}
  ]
})";

TEST(UIElementSceneFile, StoredFieldsAndScriptedTaps) {
    // The size is set before loading so that canvas pixels and tap coordinates agree.
    Host::Screen::width = 800;
    Host::Screen::height = 600;
    ASSERT_TRUE(Host::SceneFile::LoadText(kToolkitScene, "Toolkit.json"));
    // One frame lets the loaded components start, which applies the stored flags and registers the
    // elements.
    Host::Loop::RunFrame(1.0f / 60.0f);
    Host::Scene& scene = Host::Scene::Active();
    auto* panel = scene.Find("Canvas/Panel")->GetComponent<UIInteractable>();
    auto* off = scene.Find("Canvas/Panel/Off")->GetComponent<UIInteractable>();
    auto* hidden = scene.Find("Canvas/Panel/Hidden")->GetComponent<UIElement>();
    ASSERT_TRUE(panel && off && hidden);
    ASSERT_NE(panel->inputManager(), nullptr) << "the engine core added the input module first";
    EXPECT_EQ(panel->inputManager()->elements().size(), 3u);
    EXPECT_EQ(Halcyra::UI::Vida::FindVida(7), panel);
    EXPECT_TRUE(panel->functionalInHierarchy());
    EXPECT_FALSE(off->functionalInHierarchy());
    EXPECT_TRUE(hidden->culledInHierarchy());
    EXPECT_FALSE(hidden->selectableInHierarchy());
    // Panel is the first child of Canvas and Off the first child of Panel.
    EXPECT_EQ(off->GetCanvasOrder(), (std::vector<int32_t>{0, 0}));

    // Taps as the headless driver replays them: on "Off" (drawn over the panel), then on "Hidden",
    // which is neither drawn nor selectable, so the panel takes it.
    auto script = Host::InputScript::Parse("0 tap 50 50\n10 tap 250 50\n", "taps.txt");
    ASSERT_TRUE(script);
    std::vector<const UIElement*> began;
    // Collects the element of each contact that begins; moves and releases are skipped, so one tap
    // adds one entry. A selection that is no UIElement would add null and fail the comparison.
    Host::Delegate<const Halcyra::Input::Interactions&> listener(
        [&](const Halcyra::Input::Interactions& records) {
            for (auto& r : records)
                if (r->phase == Halcyra::Input::Interaction::Phase::Began)
                    began.push_back(dynamic_cast<const UIElement*>(r->selection.get()));
        });
    Halcyra::Input::HalcyraInputManager::OnInteraction += listener;
    script->Play();
    // The second tap is scheduled at 10, so sixteen frames run past it and leave time for its
    // release.
    for (int frame = 0; frame < 16; ++frame)
        Host::Loop::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(began, (std::vector<const UIElement*>{off, panel}));
    // Puts back the size that UITestScene also restores, for the tests that run afterwards.
    Host::Screen::width = 1280;
    Host::Screen::height = 720;
}

} // namespace
