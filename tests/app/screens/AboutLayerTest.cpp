// The about text: the term as a format with the two versions, in each language, relabelled on demand.
#include "app/screens/AboutLayer.h"

#include "app/screens/ScreenTestSupport.h"
#include "host/Application.h"
#include "services/localization/LocalizationManager.h"

#include <gtest/gtest.h>

namespace {

using Services::Localization::LocalizationManager;

// Make builds the layer and its text for a given term; the tests then switch languages and raise
// AppManager::OnLocalize to see the label change.
struct AboutLayerTest : ::testing::Test {
    ScreenTest::Screens screens;
    AboutLayer* about = nullptr;
    Services::Text::TextGraphic* text = nullptr;

    // The text reference and the term are set before Activate, because the layer fills in its
    // label when it wakes. A test has to pick the language before calling this.
    void Make(const std::string& term) {
        about = screens.Layer<AboutLayer>("About", Halcyra::UI::UILayer::State::Popped);
        text = screens.Panel("Text", about->sceneObject())->AddComponent<Services::Text::TextGraphic>();
        about->aboutText = Host::Ref<Services::Text::TextGraphic>(text);
        about->aboutTerm = term;
        screens.Activate();
    }
};

TEST_F(AboutLayerTest, TheTermIsAFormatOfTheApplicationsAndTheFrameworksVersionsInEveryLanguage) {
    LocalizationManager::SetCurrentLanguage("en");
    Make("about_atom_room");
    const std::string version = Host::Application::version();
    // The first placeholder takes the application's version, read at run time, and the second the
    // framework's, which is expected as 1.9.
    EXPECT_NE(text->text.find("Version " + version + " (framework 1.9)"), std::string::npos) << text->text;
    for (const char* language : {"de", "fr", "es", "ar"}) {
        SCOPED_TRACE(language);
        LocalizationManager::SetCurrentLanguage(language);
        // Changing the language does not touch the label by itself; the event makes the layer
        // format the term again.
        AppManager::OnLocalize.Invoke();
        EXPECT_NE(text->text.find(version), std::string::npos) << text->text;
        EXPECT_NE(text->text.find("1.9"), std::string::npos) << text->text;
        EXPECT_EQ(text->text.find('{'), std::string::npos) << "every placeholder filled: " << text->text;
        // Arabic is the only language in the list that is written from right to left, so the flag
        // must be set for it and cleared for the others.
        EXPECT_EQ(text->visualOrder, std::string(language) == "ar");
    }
}

TEST_F(AboutLayerTest, ATranslationWithoutTheSecondPlaceholderSimplyLeavesItOut) {
    // Loads a small table from memory in which the term uses only {0}. The second argument is
    // still passed to the format and must vanish without leaving a trace.
    LocalizationManager::LoadTermTableText("Key,en,de\nabout_short,Atom Room {0},Atom Room {0} (deutsch)\n",
                                           "terms.csv");
    LocalizationManager::SetCurrentLanguage("en");
    Make("about_short");
    EXPECT_EQ(text->text, "Atom Room " + Host::Application::version());
    LocalizationManager::SetCurrentLanguage("de");
    // The language is already German here, yet the English text stays until the event is raised.
    EXPECT_EQ(text->text, "Atom Room " + Host::Application::version()) << "only the root's listeners relabel";
    AppManager::OnLocalize.Invoke();
    EXPECT_EQ(text->text, "Atom Room " + Host::Application::version() + " (deutsch)");

    // The event is static, so a destroyed layer that stayed subscribed would be called at the next
    // relabelling.
    Host::DestroyImmediate(about->sceneObject());
    EXPECT_TRUE(AppManager::OnLocalize.Empty());
}

} // namespace
