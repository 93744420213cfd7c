// The refresh of every UI element after a language change or a return to the foreground.
#include "app/screens/FallbackAtlasFix.h"

#include "app/screens/ScreenTestSupport.h"
#include "services/localization/LocalizationManager.h"

#include <gtest/gtest.h>

namespace {

using Services::Localization::LocalizationManager;

// One fix object listens while three elements stand for the cases a refresh must reach: plainly
// shown, culled, and inactive through a parent. The tests compare dirty counts with a baseline
// taken beforehand.
struct FallbackAtlasFixTest : ::testing::Test {
    ScreenTest::Screens screens;
    FallbackAtlasFix* fix = nullptr;
    Halcyra::UI::UIElement* shown = nullptr;
    Halcyra::UI::UIElement* culled = nullptr;
    Halcyra::UI::UIElement* hidden = nullptr; // under an inactive object

    void SetUp() override {
        fix = Host::SceneObject::Create("Fix")->AddComponent<FallbackAtlasFix>();
        shown = Element("Shown");
        culled = Element("Culled");
        Host::SceneObject* away = screens.Panel("Away");
        hidden = Element("Hidden", away);
        screens.Activate();
        // Culling and deactivation come after Activate, so the three elements are activated alike
        // before they differ.
        culled->SetCulled(true);
        away->SetActive(false);
    }
    Halcyra::UI::UIElement* Element(const std::string& name, Host::SceneObject* parent = nullptr) {
        Host::SceneObject* object = screens.scene.ui.ImagePanel(name, {0, 0, 100, 100}, parent);
        return object->AddComponent<Halcyra::UI::UIElement>();
    }
    // Reads a running count from the Image that Element puts on the same object, so its value
    // means something only as a difference.
    static int Dirty(Halcyra::UI::UIElement* element) {
        return element->GetComponent<Host::Image>()->materialDirtyCount();
    }
};

TEST_F(FallbackAtlasFixTest, TwoLocalizeEventsInOneFrameRefreshEveryElementOnceOnTheNextFrame) {
    int before = Dirty(shown), beforeHidden = Dirty(hidden);
    // A graphic the element does not know yet: the refresh picks it up.
    Host::SceneObject* child = Host::SceneObject::Create("Late", shown->sceneObject(), true);
    auto* late = child->AddComponent<Host::RawImage>();
    EXPECT_EQ(shown->graphics().size(), 1u);

    // Each event merely raises onLocalize; the work waits for the next frame, so two events
    // collapse into one refresh and the count rises by 1, not 2.
    LocalizationManager::LocalizeAll();
    LocalizationManager::LocalizeAll();
    EXPECT_TRUE(fix->onLocalize);
    EXPECT_EQ(Dirty(shown), before) << "nothing before the next frame";
    screens.Frame();
    EXPECT_FALSE(fix->onLocalize);
    EXPECT_EQ(Dirty(shown), before + 1) << "one refresh, forced although nothing changed";
    EXPECT_EQ(Dirty(hidden), beforeHidden + 1) << "inactive elements too";
    ASSERT_EQ(shown->graphics().size(), 2u);
    // The element cached its graphics before Late existed, so finding it here shows that the
    // refresh collects them anew.
    EXPECT_EQ(shown->graphics()[1].get(), late);
    EXPECT_TRUE(culled->culledInHierarchy()) << "culled elements stay culled";
    EXPECT_TRUE(culled->GetComponent<Host::CanvasRenderer>()->cull);
    screens.Frame();
    EXPECT_EQ(Dirty(shown), before + 1) << "and only once";
}

TEST_F(FallbackAtlasFixTest, AReturnToTheForegroundRefreshesAndADestroyedFixNoLongerListens) {
    int before = Dirty(shown);
    // Pausing must leave the flag down; the resume raises it, and the following frame does the
    // refresh.
    Host::Loop::SetPaused(true);
    EXPECT_FALSE(fix->onLocalize) << "going away is not a reason";
    Host::Loop::SetPaused(false);
    EXPECT_TRUE(fix->onLocalize);
    screens.Frame();
    EXPECT_EQ(Dirty(shown), before + 1);

    // The event is static and outlives the component, so a handler left registered would be called
    // on a destroyed object.
    Host::DestroyImmediate(fix->sceneObject());
    EXPECT_TRUE(LocalizationManager::OnLocalizeEvent.Empty());
}

} // namespace
