// Static scene texts from terms: shown from creation, relabelled by the root's localize, in display
// order for right-to-left languages; authoring mistakes are reported.
#include "app/screens/LocalizedText.h"

#include "app/screens/ScreenTestSupport.h"
#include "services/localization/LocalizationManager.h"
#include "services/text/TextLayout.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Services::Localization::LocalizationManager;
using Services::Text::TextGraphic;

struct LocalizedTextTest : ::testing::Test {
    ScreenTest::Screens screens;

    // A text object with a LocalizedText of `term`; the text sits on `textObject` when given.
    LocalizedText* Make(const std::string& term, Host::SceneObject* textObject = nullptr) {
        // Call it before screens.Activate(): the label fills its text during activation, so the
        // term and any foreign text must be set by then.
        Host::SceneObject* object = screens.Panel("Label");
        auto* label = object->AddComponent<LocalizedText>();
        label->term = term;
        // Without a textObject the field stays unset, and the label uses the TextGraphic on its
        // own object.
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
    // Arabic comes last on purpose, because the literal check after the loop relies on it still
    // being the current language.
    for (const char* language : {"de", "fr", "es", "ar"}) {
        SCOPED_TRACE(language);
        LocalizationManager::SetCurrentLanguage(language);
        AppManager::OnLocalize.Invoke();
        EXPECT_EQ(text->text, LocalizationManager::GetTranslation("tut_next", true));
        EXPECT_EQ(text->visualOrder, std::string(language) == "ar") << "the fix put Arabic in display order";
    }
    // Compares with the written-out Arabic word, so the result does not rest on the term table
    // alone.
    EXPECT_EQ(text->text, LocalizationManager::ApplyRTLfix("التالي"));

    Host::DestroyImmediate(label->sceneObject());
    EXPECT_TRUE(AppManager::OnLocalize.Empty()) << "unregistered at destruction";
}

TEST_F(LocalizedTextTest, FillsATextOnAnotherObjectAndReportsAMissingTextOrTerm) {
    LocalizationManager::SetCurrentLanguage("de");
    Host::SceneObject* other = screens.Panel("Other");
    other->AddComponent<TextGraphic>();
    Make("browser_back", other);
    // Bare has a term but no text, and the label made after it has a text but no term, so each
    // gives exactly one warning, in order of creation.
    Host::SceneObject* bare = screens.Panel("Bare");
    bare->AddComponent<LocalizedText>()->term = "browser_back";
    Make("");
    // The capture must exist before Activate, since that is when the labels report.
    LogCapture log;
    screens.Activate();
    EXPECT_EQ(other->GetComponent<TextGraphic>()->text, "Zurück");
    ASSERT_EQ(log.Warnings().size(), 2u);
    EXPECT_EQ(log.Warnings()[0], "LocalizedText: " + bare->Path() + " has no text to show 'browser_back' in");
    EXPECT_NE(log.Warnings()[1].find("has no term"), std::string::npos) << log.Warnings()[1];
}

TEST_F(LocalizedTextTest, ARightToLeftTextThatWrapsIsBrokenInReadingOrderBeforeTheFix) {
    const std::string words[] = {"الوصول", "إلى", "الكاميرا", "يسمح", "بعرض", "الذرات", "في", "الغرفة"};
    std::string sentence;
    for (const auto& w : words)
        sentence += (sentence.empty() ? "" : " ") + w;
    // The sentence contains no comma, so it stays a single CSV field without quotes.
    LocalizationManager::LoadTermTableText("Key,en,ar\nbody,Camera access shows the atoms," + sentence + "\n",
                                           "terms.csv");
    LocalizationManager::SetCurrentLanguage("ar");
    LocalizedText* label = Make("body");
    auto* text = label->GetComponent<TextGraphic>();
    text->fontSize = 40;
    // The size and font have to be set before activation, because the line breaks are computed
    // from them when the text is shown.
    text->rectTransform()->setSizeDelta({260, 400}); // a few words a line
    screens.Activate();

    ASSERT_TRUE(text->visualOrder);
    std::vector<std::string> lines;
    // Splits at line breaks. The last line has no break, so find returns npos and min clamps it to
    // the size; from then becomes size + 1 and ends the loop. For "ab\ncd" the ends are 2 and 5.
    for (size_t from = 0; from <= text->text.size();) {
        size_t end = std::min(text->text.find('\n', from), text->text.size());
        lines.push_back(text->text.substr(from, end - from));
        from = end + 1;
    }
    ASSERT_GT(lines.size(), 2u);
    // The first line shown holds the sentence's first words, in display order.
    std::string start;
    bool found = false;
    for (const auto& w : words) {
        // Tries the first word, the first two, and so on, each put in display order. Had the whole
        // sentence been reordered before wrapping, its last words would stand on the first line
        // and no such beginning would match.
        start += (start.empty() ? "" : " ") + w;
        found = found || LocalizationManager::ApplyRTLfix(start) == lines[0];
    }
    EXPECT_TRUE(found) << lines[0];
    for (const auto& line : lines)
        EXPECT_LE(Services::Text::PreferredWidth(line, text->settings()), 260) << line;

    // The whole sentence is compared, so a line break inserted into it would fail the check.
    LocalizationManager::SetCurrentLanguage("en");
    AppManager::OnLocalize.Invoke();
    EXPECT_EQ(text->text, "Camera access shows the atoms") << "left-to-right texts wrap as they are";
}

} // namespace
