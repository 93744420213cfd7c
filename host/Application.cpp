#include "host/Application.h"

#include "host/Log.h"
#include "host/World.h"

namespace Host {

namespace {
bool quit = false;
WorldReset reset{"Host.Application", [] { Application::Reset(); }};
} // namespace

std::string Application::version() {
    return "0.1";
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
}

} // namespace Host
