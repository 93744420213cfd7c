#pragma once
// The framework's root component, one per scene. At its creation it installs the loggers, prints the
// banner, optionally forwards the host's own error messages into the framework log, and builds the
// module manager, which attaches and initializes the modules. Other components reach the modules
// through it.
//
// Start-up order (Awake): record the main thread; empty the active loggers; set the three loggers'
// thresholds; create the console, file ("HalcyraEngine.log" in the user's state folder, FileLogger.h)
// and screen loggers whose threshold is above
// None, in that order; print the banner; subscribe the log hook when enabled; build the module manager
// and run its discovery (an error there is logged and start-up goes on). Before its first frame (Start)
// it lets the loggers create what they need.

#include "framework/core/HalcyraModuleManager.h"
#include "framework/log/LogVerbosity.h"
#include "host/Component.h"

#include <memory>

namespace Halcyra {

class HalcyraComponent;

class HalcyraEngineCore : public Host::Component {
public:
    using LogVerbosity = Log::LogVerbosity;

    // Build-time log threshold; the build's HALCYRA_GLOBAL_VERBOSITY option plays its part. Not read at
    // run time.
    LogVerbosity GlobalVerbosity = LogVerbosity::Debug;
    // Forward the host's error, assert and exception messages into the framework log.
    bool EnableApplicationLogHook = false;
    // Thresholds of the three loggers; None installs no logger of that kind.
    LogVerbosity LogToSystemConsole = LogVerbosity::Info;
    LogVerbosity LogToFile = LogVerbosity::None;
    LogVerbosity LogToScreen = LogVerbosity::Error;
    // Frame rate requested from the host.
    int TargetFrameRate = 60;
    // The input module also ensures the host's own UI event dispatcher exists on this object.
    bool UseEngineInputEventSystem = true;

    // The module manager; null until start-up built it.
    HalcyraModuleManager* ModuleManager() const { return m_moduleManager.get(); }

    // True on the thread that ran the latest core's start-up. Callable from any thread.
    static bool IsMainThread();

    // Hands a framework component to every module.
    void RegisterForServices(HalcyraComponent* component);
    // Creates the module manager if there is none, then runs its discovery.
    virtual void EnsureDependenciesExist();

    // The start-up; a second call replaces the loggers and runs discovery again.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void InstallLoggers();
    std::unique_ptr<HalcyraModuleManager> m_moduleManager;
};

} // namespace Halcyra
