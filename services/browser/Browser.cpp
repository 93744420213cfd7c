/*
 * Checks a web address, hands it to an external program and remembers the outcome. OpenURL
 * validates first, then picks the program, then starts it through the installed launcher or Spawn;
 * the shared State changes only after a successful start. The open flag is bookkeeping: it follows
 * pagesStayOpen and is not tied to the started process.
 */
#include "services/browser/Browser.h"

#include "host/Log.h"
#include "host/World.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace Services::Browser {

namespace {
struct State {
    bool open = false;
    bool pagesStayOpen = false;
    int clears = 0;
    std::string last;
    std::function<bool(const std::string&, const std::string&)> launcher;
};
State& S() {
    static State s;
    return s;
}
// Drops an installed launcher too, so it has to be set again after a world reset.
Host::WorldReset reset{"Services.Browser", [] { S() = State(); }};

// Starts the opener with the address as its only argument; never through a shell.
bool Spawn(const std::string& program, const std::string& url) {
    // The argument array needs writable char pointers, hence the local copies of both strings.
    std::string prog = program, arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ);
    // True from here on means only that the process was started, not that a page appeared.
    if (rc != 0) return false;
    // Reap the opener in the background so the frame never waits for it and no zombie stays.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
} // namespace

bool InAppBrowser::IsWebAddress(const std::string& url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    size_t scheme = lower.rfind("https://", 0) == 0 ? 8 : lower.rfind("http://", 0) == 0 ? 7 : 0;
    if (scheme == 0 || url.size() <= scheme) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return url[scheme] != '/' && url[scheme] != '-';
}

bool InAppBrowser::OpenURL(const std::string& url, const DisplayOptions&) {
    if (!IsWebAddress(url)) {
        Host::Log::Warning("InAppBrowser.OpenURL: refused '" + url + "': only http and https addresses open");
        return false;
    }
    const char* env = std::getenv("ATOMROOM_BROWSER");
    // An empty variable counts as unset.
    std::string program = env && *env ? env : "xdg-open";
    bool ok = S().launcher ? S().launcher(program, url) : Spawn(program, url);
    if (!ok) {
        Host::Log::Warning("InAppBrowser.OpenURL: could not start '" + program + "' for " + url);
        return false;
    }
    // The system's browser shows the page beside the app, which stays usable: nothing is open in it.
    S().open = S().pagesStayOpen;
    S().last = url;
    return true;
}

bool InAppBrowser::IsInAppBrowserOpened() {
    return S().open;
}
void InAppBrowser::SetPagesStayOpen(bool stayOpen) {
    S().pagesStayOpen = stayOpen;
}
void InAppBrowser::CloseBrowser() {
    S().open = false;
}
void InAppBrowser::ClearCache() {
    S().clears++;
}
void InAppBrowser::SetLauncher(std::function<bool(const std::string&, const std::string&)> launcher) {
    S().launcher = std::move(launcher);
}
int InAppBrowser::cacheClears() {
    return S().clears;
}
const std::string& InAppBrowser::lastOpened() {
    return S().last;
}

} // namespace Services::Browser
