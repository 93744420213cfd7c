// atomroom: the app in a window when a display exists, else the headless demo writing screenshots.
//
// Index: 1. start-up  2. the scene  3. frame drivers (window, headless)  4. main

#include "DemoAtoms.h"
#include "DemoLaunch.h"
#include "DemoModel.h"
#include "Display.h"
#include "FlockPath.h"
#include "FrameReport.h"
#include "Monkey.h"
#include "Options.h"
#include "PicturesScreenshot.h"
#include "ResidentMemory.h"
#include "SoakInvariants.h"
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
#include "host/render/RenderPipeline.h"
#include "host/scenes/SceneNames.h"
#include "host/window/SdlLibrary.h"
#include "services/ar/TrackedPoseDriver.h"
#include "services/java/DesktopActivity.h"
#include "services/localization/LocalizationManager.h"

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

// False, logged, when the app cannot be shown: no content folder, or the scene or its templates are
// missing or unreadable.
bool LoadScene(const AtomRoom::Options& options) {
    if (Host::Resources::ContentRoot().empty()) return false; // logged by Resources
    for (const char* templates : TEMPLATE_SCENES) {
        auto path = Host::Resources::Find(templates);
        if (!path || !Host::SceneFile::Load(path->string(), Host::SceneFile::Mode::Additive).parsed) {
            Host::Log::Error(std::string("atomroom: the templates '") + templates + "' did not load");
            return false;
        }
    }
    auto path = Host::Resources::Find(Host::SceneNames::Resolve(options.scene));
    auto result = path ? Host::SceneFile::Load(path->string()) : Host::SceneFile::Result{};
    if (!path || !result.parsed) {
        Host::Log::Error("atomroom: the scene '" + options.scene + "' did not load");
        return false;
    }
    Host::Log::Info("atomroom: loaded " + path->string() + " (" + std::to_string(result.errors) + " errors)");
    return true;
}

// ---- 3. frame drivers ------------------------------------------------------------------------------------

// Whether the run writes screenshots at all.
bool WritesScreenshots(const AtomRoom::Options& options, bool windowed) {
    if (options.bench) return false;
    return options.screenshotEvery > 0 || !options.screenshotAt.empty() || (!windowed && !options.monkey);
}

// Makes the screenshot folder before the first frame, so a bad --out is refused at once.
bool MakeOutFolder(const std::string& out) {
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (!error && std::filesystem::is_directory(out, error)) return true;
    std::fprintf(stderr, "atomroom: --out: cannot make the folder '%s': %s\n", out.c_str(),
                 error ? error.message().c_str() : "a file of that name is in the way");
    return false;
}

// False (logged) when the frame could not be written.
bool WriteScreenshot(AtomRoom::Display& display, const std::string& out, int frame) {
    auto bitmap = display.ReadFrame();
    if (!bitmap) return true; // nothing is drawn (no GL): there is no picture to write
    char name[64];
    std::snprintf(name, sizeof name, "frame_%05d.png", frame);
    std::string path = (std::filesystem::path(out) / name).string();
    if (!bitmap->WritePng(path)) return false;
    Host::Log::Info("atomroom: wrote " + path);
    return true;
}

int RunHeadless(AtomRoom::Display& display, const AtomRoom::Options& options) {
    int frames = options.frames < 0 ? 120 : options.frames;
    AtomRoom::FrameReport stats;
    bool written = true;
    for (int frame = 1; frame <= frames && !Host::Application::quitRequested() && !AtomRoom::StopRequested();
         ++frame) {
        auto start = Clock::now();
        Host::Loop::RunFrame(1.0f / 60.0f);
        stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        bool shot = options.screenshotEvery > 0 ? frame % options.screenshotEvery == 0
                                                : frame == frames && options.screenshotAt.empty();
        shot = shot || std::find(options.screenshotAt.begin(), options.screenshotAt.end(), frame) !=
                           options.screenshotAt.end();
        if (shot && !options.bench) written = WriteScreenshot(display, options.out, frame) && written;
    }
    if (options.bench) std::fputs(stats.Text().c_str(), stdout);
    return written ? 0 : 1;
}

int RunWindow(AtomRoom::Display& display, const AtomRoom::Options& options) {
    AtomRoom::WindowInput input(display.window());
    // The back key on the first screen sends the app to the background, as on a phone: here that
    // minimises the window (which pauses the app until it is restored).
    SDL_Window* window = display.window()->window();
    const Host::SdlLibrary* sdl = Host::SdlLibrary::Loaded(); // loaded with the window
    Services::Java::DesktopActivity::SetMinimizeWindow([window, sdl] { sdl->SDL_MinimizeWindow(window); });
    Host::Time::useVirtualRealtime = false;
    AtomRoom::FrameReport stats;
    bool written = true;
    auto last = Clock::now();
    sdl->SDL_DisableScreenSaver();
    for (int frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
        if (!input.Pump() || Host::Application::quitRequested() || AtomRoom::StopRequested()) break;
        display.TrackWindowSize();
        auto now = Clock::now();
        float delta = std::chrono::duration<float>(now - last).count();
        last = now;
        Host::Loop::RunFrame(delta);
        display.Present();
        stats.Add(std::chrono::duration<double, std::milli>(Clock::now() - now).count());
        if ((options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) ||
            std::find(options.screenshotAt.begin(), options.screenshotAt.end(), frame) !=
                options.screenshotAt.end())
            written = WriteScreenshot(display, options.out, frame) && written;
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
    if (options.bench) std::fputs(stats.Text().c_str(), stdout);
    return written ? 0 : 1;
}

// The soak: random input every frame, the invariants checked after it. Exits 1 at the first broken one,
// naming its frame and the seed that replays the run.
int RunMonkey(AtomRoom::Display& display, const AtomRoom::Options& options) {
    const std::uint32_t seed = *options.monkey;
    const int frames = options.frames < 0 ? 3000 : options.frames;
    AtomRoom::Monkey monkey(seed);
    AtomRoom::SoakInvariants invariants;
    bool written = true;
    int done = 0;
    // A stop signal ends the soak like the other runs: at the next frame, the summary for what ran.
    for (int frame = 1; frame <= frames && !AtomRoom::StopRequested(); ++frame) {
        done = frame;
        monkey.Step();
        Host::Loop::RunFrame(1.0f / 60.0f);
        if (auto broken = invariants.Check()) {
            std::fprintf(stderr, "monkey: seed %u: frame %d: %s\n", seed, frame, broken->c_str());
            return 1;
        }
        // Progress of a long soak, with the resident memory that must stay flat over it.
        if (frame == 1 || frame % 10000 == 0) {
            auto resident = AtomRoom::ResidentBytes();
            std::printf("monkey: frame %d: %d atoms, resident %s MB\n", frame, invariants.standing(),
                        resident ? std::to_string(*resident >> 20).c_str() : "?");
            std::fflush(stdout);
        }
        bool shot = (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0) ||
                    std::find(options.screenshotAt.begin(), options.screenshotAt.end(), frame) !=
                        options.screenshotAt.end();
        if (shot) written = WriteScreenshot(display, options.out, frame) && written;
    }
    std::printf("monkey: seed %u: %d frames, every invariant held (%s; %d atoms added, %d removed, "
                "at most %d at once, the room full %d times)\n",
                seed, done, monkey.Summary().c_str(), invariants.added(), invariants.removed(),
                invariants.mostAtoms(), invariants.timesFull());
    return written ? 0 : 1;
}

// Ends the run in order: components first, while the GL context still exists (the electron computer
// releases its buffers), then the prefs, then the class-wide services and the loggers, now rather than
// in the static destructors (the connectivity watcher thread is joined instead of holding the exit up
// until its next poll).
int Finish(int rc) {
    Host::Scene::Clear();
    Host::Prefs::Save(); // a failure is logged; the run itself went well
    Host::World::Reset();
    return rc;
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
    if (options.demoAtoms > 0 || options.monkey) AtomRoom::GrantDemoCameraPermission();
    if (WritesScreenshots(options, display.windowed()) && !MakeOutFolder(options.out)) return Finish(2);
    if (!LoadScene(options)) return Finish(1);
    AtomRoom::PutFlocksOnPath(options.kernel);

    AtomRoom::BeginRun(options.demoAtoms, script ? &*script : nullptr);
    if (!options.model.empty()) AtomRoom::StandModel(options.model);
    // The pictures, meshes and programs the first frame draws, made ready now: it then takes as long
    // as any other.
    Host::RenderPipeline::Prepare();
    if (options.monkey) return Finish(RunMonkey(display, options));
    return Finish(display.windowed() ? RunWindow(display, options) : RunHeadless(display, options));
}
