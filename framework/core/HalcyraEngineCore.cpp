/*
 * Brings the framework up when the core wakes and takes the log hook down when it is destroyed.
 * Awake runs the whole start-up in one call; components that register later reach the modules
 * through the manager built there. The thread id behind IsMainThread is shared by the process, so
 * the core that woke last decides it.
 */
#include "framework/core/HalcyraEngineCore.h"

#include "framework/core/ErrorText.h"
#include "framework/log/ConsoleLogger.h"
#include "framework/log/FileLogger.h"
#include "framework/log/LogHook.h"
#include "framework/log/LogManager.h"
#include "framework/log/ScreenLogger.h"
#include "framework/threading/HalcyraThreadingModule.h"
#include "host/Application.h"
#include "host/Reflect.h"
#include "host/World.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace Halcyra {

namespace {

// Atomic because any thread may ask IsMainThread while Awake stores the id. The default id belongs
// to no running thread, so the answer is false everywhere until a core has woken.
std::atomic<std::thread::id> mainThread{};

Host::WorldReset reset{"Halcyra.HalcyraEngineCore", [] { mainThread = std::thread::id(); }};

} // namespace

bool HalcyraEngineCore::IsMainThread() {
    return std::this_thread::get_id() == mainThread.load();
}

void HalcyraEngineCore::Awake() {
    mainThread = std::this_thread::get_id();
    Host::Application::targetFrameRate = TargetFrameRate;
    // Comes before the banner and the module discovery so that their output, errors included,
    // already has loggers to go to.
    InstallLoggers();
    Log::LogManager::PrintHalcyraLogo();
    if (EnableApplicationLogHook) Log::LogHook::Subscribe(); // removes it first: never held twice
    // The manager already catches errors from one module's dependency or initialization step; this
    // catches the rest, such as one thrown while a module is being attached.
    try {
        EnsureDependenciesExist();
    } catch (...) {
        HLOG_ERROR("{0}", ErrorText(std::current_exception()));
    }
    Host::Application::screenNeverSleeps = true;
}

void HalcyraEngineCore::InstallLoggers() {
    using namespace Log;
    LogManager::ActiveLogs.clear();
    ConsoleLogger::DesiredLogVerbosity = LogToSystemConsole;
    FileLogger::DesiredLogVerbosity = LogToFile;
    ScreenLogger::DesiredLogVerbosity = LogToScreen;
    // Lines the screen logger receives on other threads reach the overlay through the dispatcher.
    ScreenLogger::QueueOnMainThread = [](std::function<void()> write) {
        Threading::HalcyraThreadingModule::QueueActionMainThread(std::move(write));
    };
    if (LogToSystemConsole > LogVerbosity::None)
        LogManager::ActiveLogs.push_back(std::make_shared<ConsoleLogger>());
    if (LogToFile > LogVerbosity::None) {
        std::filesystem::path file = FileLogger::DefaultPath();
        std::error_code ignored; // a folder that cannot be made shows as the file logger's own error
        // This overload reports a failure through the error code. InstallLoggers runs outside
        // Awake's try block, so a filesystem exception here would cut the start-up short. A bare
        // file name has no folder to create.
        if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
        LogManager::ActiveLogs.push_back(std::make_shared<FileLogger>(file));
    }
    if (LogToScreen > LogVerbosity::None) LogManager::ActiveLogs.push_back(std::make_shared<ScreenLogger>());
}

void HalcyraEngineCore::Start() {
    Log::LogManager::EnsureDependencies();
}

void HalcyraEngineCore::OnDestroy() {
    // Reads the same flag as Awake, so the flag has to keep its value in between for the two calls
    // to match.
    if (EnableApplicationLogHook) Log::LogHook::Unsubscribe();
}

void HalcyraEngineCore::EnsureDependenciesExist() {
    // A repeated call keeps the existing manager, so pointers handed out by ModuleManager() stay
    // valid while its list is rebuilt.
    if (!m_moduleManager) m_moduleManager = std::make_unique<HalcyraModuleManager>(this);
    m_moduleManager->EnsureComponentsExist();
}

void HalcyraEngineCore::RegisterForServices(HalcyraComponent* component) {
    // A component that arrives before the manager exists is passed over, not queued.
    if (m_moduleManager) m_moduleManager->RegisterForServices(component);
}

} // namespace Halcyra

HOST_REFLECT(Halcyra::HalcyraEngineCore, "Halcyra.HalcyraEngineCore", Host::Component) {
    using Core = Halcyra::HalcyraEngineCore;
    c.Field("GlobalVerbosity", &Core::GlobalVerbosity);
    c.Field("EnableApplicationLogHook", &Core::EnableApplicationLogHook);
    c.Field("LogToSystemConsole", &Core::LogToSystemConsole);
    c.Field("LogToFile", &Core::LogToFile);
    c.Field("LogToScreen", &Core::LogToScreen);
    c.Field("TargetFrameRate", &Core::TargetFrameRate);
    c.Field("UseEngineInputEventSystem", &Core::UseEngineInputEventSystem);
}
