#pragma once
// Writes log lines to the host console: Debug to WTF on the info channel, Warning on the warning
// channel, Error and Fatal (with the caller's stack) on the error channel.

#include "framework/log/ILogger.h"
#include "framework/log/LogVerbosity.h"

#include <atomic>
#include <chrono>

namespace Halcyra::Log {

class ConsoleLogger : public ILogger {
public:
    // Lowest level written by every console logger; set by the engine core before it creates one.
    static inline std::atomic<LogVerbosity> DesiredLogVerbosity{LogVerbosity::Info};

    // Time stamps count from here.
    std::chrono::steady_clock::time_point StartTime = std::chrono::steady_clock::now();

    // "Debug: " ... "Fatal: "; empty for None.
    static const char* Prefix(LogVerbosity verbosity);
    // True while this thread is writing a console logger's line to the host console (the log hook
    // ignores those host messages, so framework lines do not come back as host messages).
    static bool IsWritingToHost();

    void EnsureDependencies() override {}
    void LogDebug(const std::string& message, const LogArgs& args) override;
    void LogInfo(const std::string& message, const LogArgs& args) override;
    void LogNote(const std::string& message, const LogArgs& args) override;
    void LogWTF(const std::string& message, const LogArgs& args) override;
    void LogWarning(const std::string& message, const LogArgs& args) override;
    void LogError(const std::string& message, const LogArgs& args) override;
    void LogFatal(const std::string& message, const LogArgs& args) override;
    void Dispose() override {}

private:
    void Write(LogVerbosity level, const std::string& message, const LogArgs& args);
};

} // namespace Halcyra::Log
