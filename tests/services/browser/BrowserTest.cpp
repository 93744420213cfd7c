/*
 * Checks which addresses the in-app browser opens and what it remembers afterwards. A recording
 * lambda takes the place of the launcher, so these calls start no real program; the last test sets
 * none and names an opener that does not exist. Launcher, open page and counters are reached
 * through static functions.
 */
#include "services/browser/Browser.h"
#include "host/Log.h"

#include <gtest/gtest.h>

namespace {

using Services::Browser::InAppBrowser;

TEST(InAppBrowser, OpensOnlyWebAddressesThroughTheLauncher) {
    std::vector<std::string> launched;
    InAppBrowser::SetLauncher([&](const std::string& program, const std::string& url) {
        launched.push_back(program + " " + url);
        return true;
    });
    // The scheme is matched in either case. A web scheme alone is not enough: an address is
    // refused when its host is missing or begins with a dash, or when it contains a space or a
    // semicolon.
    const std::pair<const char*, bool> cases[] = {
        {"https://en.wikipedia.org/wiki/Hydrogen", true},
        {"HTTP://example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://x.org/a b", false},
        {"https://x.org/;rm -rf ~", false},
        {"--help", false},
        {"https://-oProxyCommand=x", false},
        {"", false},
    };
    int warnings = 0;
    // Kept in a variable so that the same delegate can be removed again; it refers to a local
    // counter and must not stay subscribed.
    Host::Delegate<const std::string&, const std::string&, Host::LogType> count(
        [&](const std::string&, const std::string&, Host::LogType t) {
            warnings += t == Host::LogType::Warning;
        });
    Host::Log::messageReceived += count;
    int expectedWarnings = 0;
    for (auto [url, opens] : cases) {
        EXPECT_EQ(InAppBrowser::OpenURL(url), opens) << url;
        // Each refusal is expected to log one warning, eight in all, and an opened page none.
        expectedWarnings += !opens;
    }
    Host::Log::messageReceived -= count;
    EXPECT_EQ(warnings, expectedWarnings);
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], "xdg-open https://en.wikipedia.org/wiki/Hydrogen");
    InAppBrowser::ClearCache();
    EXPECT_EQ(InAppBrowser::cacheClears(), 1);
}

// The system's browser shows the page beside the app, so nothing stays open in the app and the next
// page opens too; the phone's in-app browser keeps a page open until it is closed.
TEST(InAppBrowser, APageHandedToTheSystemBrowserLeavesNothingOpen) {
    int launches = 0;
    // The comma operator counts the call and then reports success.
    InAppBrowser::SetLauncher([&](const std::string&, const std::string&) { return ++launches, true; });
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(InAppBrowser::OpenURL("https://example.org/" + std::to_string(i)));
        EXPECT_FALSE(InAppBrowser::IsInAppBrowserOpened());
    }
    EXPECT_EQ(launches, 3);
    EXPECT_EQ(InAppBrowser::lastOpened(), "https://example.org/2");

    InAppBrowser::SetPagesStayOpen(true);
    EXPECT_TRUE(InAppBrowser::OpenURL("https://example.org/kept"));
    EXPECT_TRUE(InAppBrowser::IsInAppBrowserOpened());
    InAppBrowser::CloseBrowser();
    EXPECT_FALSE(InAppBrowser::IsInAppBrowserOpened());
}

TEST(InAppBrowser, OpenerThatCannotStartIsReported) {
    setenv("ATOMROOM_BROWSER", "/nonexistent/opener", 1);
    EXPECT_FALSE(InAppBrowser::OpenURL("https://example.org"));
    EXPECT_FALSE(InAppBrowser::IsInAppBrowserOpened());
    unsetenv("ATOMROOM_BROWSER");
}

} // namespace
