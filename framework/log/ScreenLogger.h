#pragma once
// Shows log lines on the on-screen overlay "Debug Text". Lines logged on other threads are handed
// to the main thread and appear after its next dispatch step. LogFatal raises nothing.

#include "framework/log/ILogger.h"
#include "framework/log/LogVerbosity.h"
#include "framework/log/ScreenLoggerGUI.h"
#include "host/Object.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace Halcyra::Log {

class ScreenLogger : public ILogger {
public:
    // The overlay's scene object.
    static constexpr const char* OverlayName = "Debug Text";

    // Lowest level shown by every screen logger; set by the engine core before it creates one.
    static inline std::atomic<LogVerbosity> DesiredLogVerbosity{LogVerbosity::Error};
    // The thread that created the latest screen logger; the overlay is touched only there.
    static inline std::atomic<std::thread::id> mainThreadId{};

    // Hands a callback to the main thread, to run in a later frame. Wired by the engine core to the
    // main-thread dispatcher; until it is, lines from other threads are dropped.
    static inline std::function<void(std::function<void()>)> QueueOnMainThread;

    std::chrono::steady_clock::time_point StartTime = std::chrono::steady_clock::now();
    // The overlay this logger created; lines written after it was destroyed are dropped.
    Host::Ref<ScreenLoggerGUI> gui;

    // Records the calling thread as the main thread and creates the overlay object. Main thread.
    ScreenLogger();

    // "<color=grey>Debug: " ... "<color=red>Fatal: "; empty for None.
    static const std::string& Prefix(LogVerbosity verbosity);

    void EnsureDependencies() override {}
    void LogDebug(const std::string& message, const LogArgs& args) override;
    void LogInfo(const std::string& message, const LogArgs& args) override;
    void LogNote(const std::string& message, const LogArgs& args) override;
    void LogWTF(const std::string& message, const LogArgs& args) override;
    void LogWarning(const std::string& message, const LogArgs& args) override;
    void LogError(const std::string& message, const LogArgs& args) override;
    void LogFatal(const std::string& message, const LogArgs& args) override;
    // Empties the overlay's line list. Main thread.
    void Dispose() override;

private:
    void Write(LogVerbosity level, const std::string& message, const LogArgs& args);
};

} // namespace Halcyra::Log
