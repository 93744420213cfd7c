// The main scene as written by the content generator: it loads without a warning, every event
// sequence of its buttons and layers reaches a live component (a renamed member or a moved object
// would leave a filter that never fires), and every text it shows exists in each language.
#include "e2e/E2eApp.h"

#include "app/screens/AboutLayer.h"
#include "app/screens/LocalizedText.h"
#include "app/screens/TooltipLayer.h"
#include "app/screens/TutorialManager.h"
#include "host/Scene.h"
#include "services/localization/LocalizationManager.h"
#include "support/LogCapture.h"
#include "ui/controls/VidaButton.h"
#include "ui/core/layers/UILayer.h"

#include <gtest/gtest.h>

#include <set>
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

TEST(MainSceneWiring, EveryTermTheScreensShowIsTranslatedIntoEveryLanguage) {
    E2e::App app("main-scene-terms");
    ASSERT_TRUE(app.loaded());
    auto& scene = Host::Scene::Active();
    std::set<std::string> terms{TutorialManager::STEP_TERMS.begin(), TutorialManager::STEP_TERMS.end()};
    for (auto* text : scene.FindObjectsOfType<LocalizedText>(true))
        terms.insert(text->term);
    for (auto* tooltip : scene.FindObjectsOfType<TooltipLayer>(true))
        if (!tooltip->tooltipTerm.empty()) terms.insert(tooltip->tooltipTerm);
    for (auto* about : scene.FindObjectsOfType<AboutLayer>(true))
        terms.insert(about->aboutTerm);
    EXPECT_GE(terms.size(), 20u) << "the screens' texts were found";

    const auto& table = Services::Localization::LocalizationManager::Terms();
    for (const char* language : {"en", "de", "fr", "es", "ar"}) {
        const int column = table.LanguageIndex(language);
        ASSERT_GE(column, 0) << language;
        for (const auto& term : terms)
            EXPECT_FALSE(table.RawText(term, column).empty()) << term << " has no " << language << " text";
    }
}

} // namespace
