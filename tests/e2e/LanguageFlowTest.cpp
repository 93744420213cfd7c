// The device language changed while the app was in the background: on return, the atom's label, the picker's
// rows, the tooltips and the running tutorial's bubble read Arabic, right to left, and the tutorial keeps its
// step and timer. An element's page opened from its label stays open over a plain return and closes when the
// language changed.
#include "e2e/E2eApp.h"

#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/scene/AtomUtils.h"
#include "app/scene/LabelController.h"
#include "app/screens/RowItem.h"
#include "app/screens/RowView.h"
#include "app/screens/TooltipLayer.h"
#include "app/screens/TutorialManager.h"
#include "services/browser/Browser.h"
#include "services/localization/LocalizationManager.h"
#include "services/text/TextGraphic.h"
#include "ui/controls/list/VidaListText.h"

#include <gtest/gtest.h>

namespace {

using Services::Localization::LocalizationManager;

// The text as the current language gives it, in visual order for a left-to-right renderer; fails when the fix
// would change nothing (the text would not read right to left).
std::string RightToLeft(const std::string& logical) {
    std::string visual = LocalizationManager::ApplyRTLfix(logical);
    EXPECT_NE(visual, logical) << "not a right-to-left text: " << logical;
    return visual;
}

TEST(AppManagerFlow, PauseSwitchToArabicResumeRelabelsAtomsRowsTooltipsAndTheTutorialRightToLeft) {
    E2e::App app("language");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.PlaceAtom(6);
    ASSERT_EQ(E2e::AtomCount(), 1);
    AtomController* carbon = AtomManager::GetAtoms()[0].get();
    ASSERT_TRUE(carbon->label && carbon->label->labelText) << "the atom's label shows its name";
    ASSERT_EQ(carbon->label->labelText->text, "Carbon");

    TutorialManager* tutorial = TutorialManager::instance;
    ASSERT_TRUE(tutorial);
    app.Tap("TutorialButton", 0);
    ASSERT_TRUE(app.Until([&] { return tutorial->currentTutorialItem == 2; }, 9));
    app.Frames(4);
    const float stepEnds = tutorial->changeTimeSeconds;
    app.Shot("english");

    app.Pause();
    LocalizationManager::SetDeviceLanguageOverride("ar");
    app.Frames(2);
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en") << "nothing changes while away";
    app.Resume();
    app.Frames(2);
    ASSERT_EQ(LocalizationManager::CurrentLanguageCode(), "ar");

    EXPECT_EQ(carbon->label->labelText->text,
              RightToLeft(LocalizationManager::GetTranslation("name_carbon", false)))
        << "the atom's label";

    int rows = 0;
    for (RowView* view : Host::Scene::Active().FindObjectsOfType<RowView>(true)) {
        auto* row = dynamic_cast<RowItem*>(view->item());
        if (!row) continue;
        ++rows;
        for (int cell = 0; cell < row->atomCount(); ++cell) {
            std::array<std::string, 4> info;
            Kivenar::AtomUtils::GetLocalizedAtomInfo(row->AtomItems[cell]->atomicNumberInt, info);
            EXPECT_EQ(view->labels[cell]->text, info[Kivenar::AtomUtils::INDEX_NAME]) << "row cell " << cell;
        }
    }
    EXPECT_GT(rows, 0) << "the picker's rows are relabelled";

    int tooltips = 0;
    for (TooltipLayer* tooltip : Host::Scene::Active().FindObjectsOfType<TooltipLayer>(true)) {
        if (tooltip->tooltipTerm.empty() || !tooltip->tooltipText) continue;
        ++tooltips;
        EXPECT_EQ(tooltip->tooltipText->text,
                  RightToLeft(LocalizationManager::GetTranslation(tooltip->tooltipTerm, false)))
            << tooltip->sceneObject()->name();
    }
    EXPECT_GT(tooltips, 0);

    EXPECT_TRUE(tutorial->ready);
    EXPECT_EQ(tutorial->currentTutorialItem, 2) << "the tutorial keeps its step";
    EXPECT_EQ(tutorial->changeTimeSeconds, stepEnds) << "and its timer";
    EXPECT_EQ(tutorial->tutorialText->text,
              RightToLeft(LocalizationManager::GetTranslation(TutorialManager::STEP_TERMS[2], false)));
    app.Shot("arabic");
}

// The desktop hands the page to the system's browser: nothing stays open in the app, and every tap on
// the link opens the page again.
TEST(AppManagerFlow, EveryTapOnTheLinkOpensThePage) {
    E2e::App app("link-taps");
    ASSERT_TRUE(app.loaded());
    ASSERT_TRUE(app.LaunchToHud());
    app.PlaceAtom(8);
    ASSERT_EQ(E2e::AtomCount(), 1);
    Kivenar::LabelController* label = AtomManager::GetAtoms()[0]->label.get();
    ASSERT_TRUE(label && label->wikiButton);
    for (size_t tap = 1; tap <= 3; ++tap) {
        app.Tap(label->wikiButton->sceneObject(), "the label's link");
        ASSERT_EQ(app.openedPages().size(), tap) << "tap " << tap;
        EXPECT_EQ(app.openedPages().back(), LocalizationManager::GetTranslation("url_oxygen"));
        EXPECT_FALSE(Services::Browser::InAppBrowser::IsInAppBrowserOpened());
    }
}

// As on the phone, whose in-app browser shows the page over the app until it is closed.
TEST(AppManagerFlow, TheLinkOpensThePageAPlainReturnKeepsItOpenALanguageChangeClosesIt) {
    E2e::App app("link");
    ASSERT_TRUE(app.loaded());
    Services::Browser::InAppBrowser::SetPagesStayOpen(true);
    ASSERT_TRUE(app.LaunchToHud());
    app.PlaceAtom(6);
    ASSERT_EQ(E2e::AtomCount(), 1);
    Kivenar::LabelController* label = AtomManager::GetAtoms()[0]->label.get();
    ASSERT_TRUE(label && label->wikiButton);
    app.Shot("placed");

    app.Tap(label->wikiButton->sceneObject(), "the label's link");
    ASSERT_EQ(app.openedPages().size(), 1u) << "the link opens the element's page";
    EXPECT_EQ(app.openedPages()[0], LocalizationManager::GetTranslation("url_carbon"));
    EXPECT_TRUE(Services::Browser::InAppBrowser::IsInAppBrowserOpened());

    app.Pause();
    app.Resume();
    EXPECT_TRUE(Services::Browser::InAppBrowser::IsInAppBrowserOpened())
        << "the same language: the page stays";
    EXPECT_EQ(label->labelText->text, "Carbon");

    app.Pause();
    LocalizationManager::SetDeviceLanguageOverride("de");
    app.Resume();
    EXPECT_FALSE(Services::Browser::InAppBrowser::IsInAppBrowserOpened()) << "a new language closes the page";
    EXPECT_EQ(label->labelText->text, "Kohlenstoff");
    app.Shot("german");
}

} // namespace
