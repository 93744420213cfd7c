// atomroom: the app in a window when a display exists, else the headless demo writing screenshots.
//
// Index: 1. start-up  2. the scene  3. frame drivers (window, headless)  4. main

#include "DemoAtoms.h"
#include "DemoLaunch.h"
#include "DemoModel.h"
#include "Display.h"
#include "Options.h"
#include "PicturesScreenshot.h"
#include "StopSignals.h"
#include "WindowInput.h"

#include "host/Application.h"
#include "host/Log.h"
#include "host/Loop.h"
#include "host/Prefs.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/Screen.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/gl/WindowContext.h"
#include "host/input/InputScript.h"
#include "host/paths/UserFolders.h"
#include "host/render/Bitmap.h"
#include "host/scenes/SceneNames.h"
#include "services/ar/TrackedPoseDriver.h"
#include "services/java/DesktopActivity.h"
#include "services/localization/LocalizationManager.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// ---- 2. the scene ----------------------------------------------------------------------------------------

// Scene-less templates the scenes clone from (the atoms of the 118 elements and their parts, the
// notification banner); they stay in the template store when the main scene replaces the active one.
constexpr const char* TEMPLATE_SCENES[] = {"scenes/AtomTemplates.json", "scenes/NotificationBanner.json"};

bool LoadScene(const AtomRoom::Options& options) {
    for (const char* templates : TEMPLATE_SCENES)
        if (auto path = Host::Resources::Find(templates))
            Host::SceneFile::Load(path->string(), Host::SceneFile::Mode::Additive);
    auto path = Host::Resources::Find(Host::SceneNames::Resolve(options.scene));
    if (!path) return false; // logged by Resources
    auto result = Host::SceneFile::Load(path->string());
    if (!result.parsed) return false;
    Host::Log::Info("atomroom: loaded " + path->string() + " (" + std::to_string(result.errors) + " errors)");
    return true;
}

// ---- 3. frame drivers ------------------------------------------------------------------------------------

struct FrameStats {
    std::vector<double> ms;
    void Report() const {
        if (ms.empty()) return;
        auto sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        double sum = 0;
        for (double v : ms)
            sum += v;
        std::printf("frames %zu  mean %.3f ms  median %.3f ms  p95 %.3f ms  max %.3f ms\n", ms.size(),
                    sum / ms.size(), sorted[sorted.size() / 2], sorted[sorted.size() * 95 / 100],
                    sorted.back());
    }
};

void WriteScreenshot(AtomRoom::Display& display, const std::string& out, int frame) {
    auto bitmap = display.ReadFrame();
    if (!bitmap) return;
    std::filesystem::create_directories(out);
    char name[64];
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    std::string path = (std::filesystem::path(out) / name).string();
    if (bitmap->WritePng(path)) Host::Log::Info("atomroom: wrote " + path);
}

int RunHeadless(AtomRoom::Display& display, const AtomRoom::Options& options) {
    int frames = options.frames < 0 ? 120 : options.frames;
    FrameStats stats;
    for (int frame = 1; frame <= frames && !Host::Application::quitRequested() && !AtomRoom::StopRequested();
         ++frame) {
        auto start = Clock::now();
        Host::Loop::RunFrame(1.0f / 60.0f);
        stats.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        bool shot = options.screenshotEvery > 0 ? frame % options.screenshotEvery == 0
                                                : frame == frames && options.screenshotAt.empty();
        shot = shot || std::find(options.screenshotAt.begin(), options.screenshotAt.end(), frame) !=
                           options.screenshotAt.end();
        if (shot && !options.bench) WriteScreenshot(display, options.out, frame);
    }
    if (options.bench) stats.Report();
    return 0;
}

int RunWindow(AtomRoom::Display& display, const AtomRoom::Options& options) {
    AtomRoom::WindowInput input(display.window());
    // The back key on the first screen sends the app to the background, as on a phone: here that
    // minimises the window (which pauses the app until it is restored).
    SDL_Window* window = display.window()->window();
    Services::Java::DesktopActivity::SetMinimizeWindow([window] { SDL_MinimizeWindow(window); });
    Host::Time::useVirtualRealtime = false;
    FrameStats stats;
    auto last = Clock::now();
    SDL_DisableScreenSaver();
    for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        if (!input.Pump() || Host::Application::quitRequested() || AtomRoom::StopRequested()) break;
        display.TrackWindowSize();
        auto now = Clock::now();
        float delta = std::chrono::duration<float>(now - last).count();
        last = now;
        Host::Loop::RunFrame(delta);
        display.Present();
        stats.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - now).count());
        if ((options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) ||
            std::find(options.screenshotAt.begin(), options.screenshotAt.end(), frame) !=
                options.screenshotAt.end())
            WriteScreenshot(display, options.out, frame);
        if (input.TakeScreenshotRequest())
            if (auto path = AtomRoom::SaveScreenshotToPictures(display)) {
                Host::Log::Info("atomroom: screenshot saved to " + path->string());
                std::printf("atomroom: screenshot saved to %s\n", path->c_str());
                std::fflush(stdout);
            }
        if (Host::Application::targetFrameRate > 0) {
            auto due = now + std::chrono::duration<double>(1.0 / Host::Application::targetFrameRate);
            std::this_thread::sleep_until(due);
        }
    }
    Services::Java::DesktopActivity::SetMinimizeWindow(nullptr);
    if (options.bench) stats.Report();
    return 0;
}

} // namespace

// ---- 4. main ---------------------------------------------------------------------------------------------

namespace {

// The terminal shows problems only unless asked for more; everything goes to the log file.
void SetUpLog(bool verbose) {
    Host::Log::SetTerminalProblemsOnly(!verbose);
    std::filesystem::path state = Host::UserFolders::StateHome();
    if (!state.empty()) Host::Log::SetFile(state / "atomroom" / "atomroom.log");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SetUpLog(std::find(args.begin(), args.end(), "--verbose") != args.end());
    using Action = AtomRoom::ParsedOptions::Action;
    auto languages = Services::Localization::LocalizationManager::GetAllLanguagesCodes();
    AtomRoom::ParsedOptions parsed = AtomRoom::ParseOptions(args, languages);
    switch (parsed.action) {
    case Action::Help:
        std::fputs(AtomRoom::Usage(languages).c_str(), stdout);
        return 0;
    case Action::Version:
        std::fputs(AtomRoom::VersionText().c_str(), stdout);
        return 0;
    case Action::Error:
        std::fprintf(stderr, "atomroom: %s\nTry 'atomroom --help' for the options.\n", parsed.error.c_str());
        return 2;
    case Action::Run:
        break;
    }
    const AtomRoom::Options& options = parsed.options;
    Host::Log::Info(std::string("atomroom ") + AtomRoom::Version() + " starting");
    if (!options.language.empty())
        Services::Localization::LocalizationManager::SetDeviceLanguageOverride(options.language);
    std::optional<Host::InputScript> script;
    if (!options.script.empty()) {
        script = Host::InputScript::Load(options.script);
        if (!script) return 2;
    }
    setenv("ATOMROOM_KERNEL", options.kernel.c_str(), 0);

    AtomRoom::CatchStopSignals();
    AtomRoom::Display display(options.headless, options.width, options.height);
    if (!display.windowed())
        Services::Ar::TrackedPoseDriver::defaultProvider.reset();
    else
        Services::Ar::TrackedPoseDriver::defaultProvider =
            std::make_shared<Services::Ar::MouseKeyboardPose>();
    if (options.demoAtoms > 0) AtomRoom::GrantDemoCameraPermission();
    if (!LoadScene(options)) Host::Log::Error("atomroom: the scene '" + options.scene + "' did not load");

    AtomRoom::BeginRun(options.demoAtoms, script ? &*script : nullptr);
    if (!options.model.empty()) AtomRoom::StandModel(options.model);
    int rc = display.windowed() ? RunWindow(display, options) : RunHeadless(display, options);
    // Components end while the GL context still exists (the electron computer releases its buffers).
    Host::Scene::Clear();
    Host::Prefs::Save();
    // Class-wide services end now, not in the static destructors: the connectivity watcher thread is
    // stopped and joined instead of holding the exit up until its next poll.
    Host::World::Reset();
    return rc;
}
