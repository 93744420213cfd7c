// Static scene texts from terms: shown from creation, relabelled by the root's localize, in display
// order for right-to-left languages; authoring mistakes are reported.
#include "app/screens/LocalizedText.h"

#include "app/screens/ScreenTestSupport.h"
#include "services/localization/LocalizationManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Services::Localization::LocalizationManager;
using Services::Text::TextGraphic;

struct LocalizedTextTest : ::testing::Test {
    ScreenTest::Screens screens;

    // A text object with a LocalizedText of `term`; the text sits on `textObject` when given.
    LocalizedText* Make(const std::string& term, Host::SceneObject* textObject = nullptr) {
        Host::SceneObject* object = screens.Panel("Label");
        auto* label = object->AddComponent<LocalizedText>();
        label->term = term;
        if (textObject)
            label->text = Host::Ref<TextGraphic>(textObject->GetComponent<TextGraphic>());
        else
            object->AddComponent<TextGraphic>();
        return label;
    }
};

TEST_F(LocalizedTextTest, ShowsItsTermFromCreationAndFollowsEveryLanguageOnTheRootsLocalize) {
    LocalizationManager::SetCurrentLanguage("en");
    LocalizedText* label = Make("tut_next");
    screens.Activate();
    auto* text = label->GetComponent<TextGraphic>();
    EXPECT_EQ(text->text, "Next");
    for (const char* language : {"de", "fr", "es", "ar"}) {
        SCOPED_TRACE(language);
        LocalizationManager::SetCurrentLanguage(language);
        AppManager::OnLocalize.Invoke();
        EXPECT_EQ(text->text, LocalizationManager::GetTranslation("tut_next", true));
        EXPECT_EQ(text->visualOrder, std::string(language) == "ar") << "the fix put Arabic in display order";
    }
    EXPECT_EQ(text->text, LocalizationManager::ApplyRTLfix("التالي"));

    Host::DestroyImmediate(label->sceneObject());
    EXPECT_TRUE(AppManager::OnLocalize.Empty()) << "unregistered at destruction";
}

TEST_F(LocalizedTextTest, FillsATextOnAnotherObjectAndReportsAMissingTextOrTerm) {
    LocalizationManager::SetCurrentLanguage("de");
    Host::SceneObject* other = screens.Panel("Other");
    other->AddComponent<TextGraphic>();
    Make("browser_back", other);
    Host::SceneObject* bare = screens.Panel("Bare");
    bare->AddComponent<LocalizedText>()->term = "browser_back";
    Make("");
    LogCapture log;
    screens.Activate();
    EXPECT_EQ(other->GetComponent<TextGraphic>()->text, "Zurück");
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(log.Warnings()[0], "LocalizedText: " + bare->Path() + " has no text to show 'browser_back' in");
    EXPECT_NE(log.Warnings()[1].find("has no term"), std::string::npos) << log.Warnings()[1];
}

} // namespace
