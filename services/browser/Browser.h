#pragma once
// The in-app browser stand-in: shows a web page over the app. On the desktop the page opens in the
// system's browser; only http and https addresses are opened, through the system's opener started
// directly (no shell), so an address can never become a command.

#include <functional>
#include <string>

namespace Services::Browser {

// How the page is shown (on the phone: the in-app browser's bars and colours).
struct DisplayOptions {
    bool hideTopBar = false;
    std::string backButtonText; // "browser_back" in the scene
};

class InAppBrowser {
public:
    // Opens the page; false (with a logged warning) for an address that is not http or https, or when
    // the opener cannot start.
    static bool OpenURL(const std::string& url, const DisplayOptions& options = {});
    // Whether a page is showing over the app (until Close, or the user closes it). A page handed to the
    // system's browser does not show over the app, so on the desktop this stays false unless
    // SetPagesStayOpen(true) asks for the phone's behaviour.
    static bool IsInAppBrowserOpened();
    // True: an opened page counts as showing over the app until CloseBrowser, as the phone's in-app
    // browser does (tests of what the app does while a page shows). Reset with the world.
    static void SetPagesStayOpen(bool stayOpen);
    static void CloseBrowser();
    static void ClearCache();

    // The program that opens pages ("xdg-open" by default; setting ATOMROOM_BROWSER). Tests replace the
    // launcher to see what would run: it gets the program and the one argument.
    static void SetLauncher(std::function<bool(const std::string& program, const std::string& url)> launcher);
    static int cacheClears();
    static const std::string& lastOpened();
    // True for a well-formed http or https address without spaces or control characters.
    static bool IsWebAddress(const std::string& url);
};

} // namespace Services::Browser
