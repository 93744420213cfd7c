/*
 * Keeps process-wide application state in statics: a quit flag that is raised and then polled, and
 * a data folder override that wins over the default worked out on each call.
 */
#include "host/Application.h"

#include "host/Log.h"
#include "host/World.h"
#include "host/paths/UserFolders.h"

namespace Host {

namespace {
bool quit = false;
std::string dataPath;
WorldReset reset{"Host.Application", [] { Application::Reset(); }};
} // namespace

std::string Application::version() {
    return "0.1";
}

std::string Application::persistentDataPath() {
    if (!dataPath.empty()) return dataPath;
    return (UserFolders::DataHome() / "atomroom").string();
}

void Application::SetPersistentDataPath(std::string path) {
    // Strips each trailing slash but keeps a lone root: "/data//" becomes "/data", "/" stays.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    dataPath = std::move(path);
}

void Application::Quit() {
    if (!quit) Log::Info("Application: quit requested");
    quit = true;
}

bool Application::quitRequested() {
    return quit;
}

void Application::Reset() {
    quit = false;
    targetFrameRate = -1;
    screenNeverSleeps = false;
    dataPath.clear();
}

} // namespace Host
