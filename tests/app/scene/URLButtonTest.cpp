/*
 * Drives a URLButton with real mouse input through the event system and checks what reaches the
 * in-app browser. A click that counts clears the browser cache, opens the page and gives one
 * haptic tick; a blocked click must do none of these. The launcher set in the fixture records each
 * address, so no real browser starts. Whether a page stays open decides if a second click works: a
 * page passed to the system browser never blocks, one kept open in the app does until it is
 * closed.
 */
#include "app/scene/URLButton.h"

#include "app/scene/AppManager.h"
#include "host/Loop.h"
#include "host/Screen.h"
#include "host/input/Input.h"
#include "host/ui/Canvas.h"
#include "host/ui/Graphic.h"
#include "services/browser/Browser.h"
#include "services/java/DesktopActivity.h"
#include "services/java/plugins/PkConnectivityPlugin.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Services::Browser::InAppBrowser;

// An overlay canvas with one link button in its middle, the host's dispatcher and an application root
// for the haptic tick; the browser's opener is recorded instead of started.
class URLButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // On a 400 x 400 screen the centred 100 x 100 button covers 150 to 250 on both axes, so a
        // click at (200, 200) lands in its middle.
        Host::Screen::width = 400;
        Host::Screen::height = 400;
        // Fixes the connectivity answer, so the tests do not depend on the network of the machine.
        Services::Java::PkConnectivityPlugin::SetAvailabilityOverride(true);
        Host::SceneObject::Create("App")->AddComponent<AppManager>();
        auto* events = Host::SceneObject::Create("EventSystem");
        events->AddComponent<Host::EventSystem>();
        events->AddComponent<Host::StandaloneInputModule>();
        auto* canvas = Host::SceneObject::Create("Canvas", nullptr, true);
        canvas->AddComponent<Host::Canvas>();
        auto* object = Host::SceneObject::Create("Wiki", canvas, true);
        // The cast relies on the last argument of Create, which asks for a RectTransform in place
        // of a plain Transform.
        static_cast<Host::RectTransform*>(object->transform())->setSizeDelta({100, 100});
        object->AddComponent<Host::Image>();
        button = object->AddComponent<URLButton>();
        button->url = "https://en.wikipedia.org/wiki/Oganesson";
        // Returning true reports a successful launch. The lambda captures the fixture to fill its
        // list.
        InAppBrowser::SetLauncher([this](const std::string&, const std::string& url) {
            launched.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The screen size is global, so it is put back for the tests that follow.
        Host::Screen::width = 1280;
        Host::Screen::height = 720;
    }
    static void Click(Host::Vector2 at, int mouseButton = 0) {
        // Press and release are queued in separate frames, so the input module sees a button that
        // goes down and then up at the same place.
        Host::Input::QueueMouseMove(at);
        Host::Input::QueueMouseButton(mouseButton, true);
        Host::Loop::RunFrame(0.016f);
        Host::Input::QueueMouseButton(mouseButton, false);
        Host::Loop::RunFrame(0.016f);
    }
    static int Ticks() {
        return Services::Java::DesktopActivity::Current()->contentView()->hapticFeedbackCount();
    }

    URLButton* button = nullptr;
    std::vector<std::string> launched;
};

TEST_F(URLButtonTest, AClickOpensThePageWithoutTopBarAfterClearingTheCache) {
    int onClick = 0;
    // The subscriber is there to prove that the inherited event stays silent: the button handles
    // the click without raising onClick.
    button->onClick += Host::Delegate<>([&] { ++onClick; });
    Click({200, 200});
    EXPECT_EQ(launched, (std::vector<std::string>{"https://en.wikipedia.org/wiki/Oganesson"}));
    EXPECT_FALSE(InAppBrowser::IsInAppBrowserOpened()) << "the page went to the system's browser";
    EXPECT_EQ(InAppBrowser::cacheClears(), 1);
    EXPECT_EQ(Ticks(), 1);
    EXPECT_EQ(onClick, 0) << "the link button opens the page itself";
}

TEST_F(URLButtonTest, ClicksThatDoNothing) {
    struct Case {
        const char* name;
        std::function<void(URLButton*)> prepare;
        int mouseButton;
    };
    const Case cases[] = {
        {"secondary button", [](URLButton*) {}, 1},
        {"not interactable", [](URLButton* b) { b->interactable = false; }, 0},
        {"disabled", [](URLButton* b) { b->setEnabled(false); }, 0},
        {"browser already open",
         [](URLButton*) {
             // Opening a page that stays open puts the browser in its busy state before the click
             // under test.
             InAppBrowser::SetPagesStayOpen(true);
             ASSERT_TRUE(InAppBrowser::OpenURL("https://example.org/"));
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a closed browser and a working button, whatever the case before it
        // changed.
        InAppBrowser::CloseBrowser();
        button->interactable = true;
        button->setEnabled(true);
        c.prepare(button);
        // Cleared after prepare, because the busy-browser case opens a page of its own there,
        // which must not count as a result of the click.
        launched.clear();
        // The counters keep growing through the loop, so each case compares with the values just
        // before its click.
        int clears = InAppBrowser::cacheClears(), ticks = Ticks();
        Click({200, 200}, c.mouseButton);
        EXPECT_EQ(InAppBrowser::cacheClears(), clears);
        EXPECT_EQ(Ticks(), ticks) << "no haptic tick";
        EXPECT_TRUE(launched.empty());
    }
}

// On the desktop the page goes to the system's browser, so every click opens it again.
TEST_F(URLButtonTest, EveryClickOpensThePageWhenTheSystemBrowserShowsIt) {
    for (int i = 1; i <= 3; ++i) {
        Click({200, 200});
        // Both totals are cumulative: after click i there are i launches and i ticks.
        EXPECT_EQ(launched.size(), static_cast<size_t>(i));
        EXPECT_EQ(Ticks(), i);
    }
}

// The phone's in-app browser: a page showing over the app blocks the link until it is closed.
TEST_F(URLButtonTest, ASecondClickWhileThePageShowsDoesNothingUntilItIsClosed) {
    InAppBrowser::SetPagesStayOpen(true);
    Click({200, 200});
    // The page from the first click is still open, so this click must add neither a launch nor a
    // tick.
    Click({200, 200});
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_EQ(Ticks(), 1);
    InAppBrowser::CloseBrowser();
    Click({200, 200});
    EXPECT_EQ(launched.size(), 2u);
    EXPECT_EQ(Ticks(), 2);
}

} // namespace
