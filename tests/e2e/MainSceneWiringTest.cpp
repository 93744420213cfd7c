// The main scene as written by the content generator: it loads without a warning, and every event
// sequence of its buttons and layers reaches a live component (a renamed member or a moved object
// would leave a filter that never fires).
#include "e2e/E2eApp.h"

#include "host/Scene.h"
#include "support/LogCapture.h"
#include "ui/controls/VidaButton.h"
#include "ui/core/layers/UILayer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MainSceneWiring, LoadsCleanlyAndEveryFilterOfEveryButtonAndLayerHasItsTarget) {
    LogCapture log;
    E2e::App app("main-scene-wiring");
    ASSERT_TRUE(app.loaded());
    app.Frames(1);
    EXPECT_TRUE(log.Warnings().empty()) << log.Warnings()[0];
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];

    int filters = 0;
    auto check = [&](const auto& sequence, Host::SceneObject* owner) {
        for (const auto& filter : sequence.filters) {
            ASSERT_TRUE(filter) << owner->Path() << " has an empty filter slot";
            ASSERT_TRUE(filter->member) << owner->Path() << " has a filter without a member";
            EXPECT_TRUE(filter->GetTargetComponent())
                << owner->Path() << " calls " << filter->member->ToString() << " on nothing";
            ++filters;
        }
    };
    auto& scene = Host::Scene::Active();
    for (auto* button : scene.FindObjectsOfType<Halcyra::UI::VidaButton>(true))
        check(button->sequence, button->sceneObject());
    for (auto* layer : scene.FindObjectsOfType<Halcyra::UI::UILayer>(true))
        check(layer->layerSequence, layer->sceneObject());
    // Add and remove-all (two each), tutorial, about, toggle, close, next, request, settings, prompt.
    EXPECT_EQ(filters, 12);
}

} // namespace
