#pragma once
// Writes log lines through the trace facility to a log file, one "[time] Level: message" line each.
// LogFatal raises LogFatalException after the line is written.

#include "framework/log/ILogger.h"
#include "framework/log/LogVerbosity.h"
#include "framework/log/Trace.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>

namespace Halcyra::Log {

class FileLogger : public ILogger {
public:
    // The name of the file the engine core logs to, and where it goes: the user's state folder,
    // $XDG_STATE_HOME/atomroom/ (else ~/.local/state/atomroom/); the working directory without a home.
    static constexpr const char* DefaultFileName = "HalcyraEngine.log";
    static std::filesystem::path DefaultPath();

    // Lowest level written by every file logger; set by the engine core before it creates one.
    static inline std::atomic<LogVerbosity> DesiredLogVerbosity{LogVerbosity::None};

    std::chrono::steady_clock::time_point StartTime = std::chrono::steady_clock::now();
    // The sink "Halcyra" on the file, registered with the trace facility until Dispose.
    std::shared_ptr<TextWriterTraceListener> listener;

    // Deletes an existing `fileName`, then opens a new one; a failure is logged to the host console
    // and the logger then writes nothing (LogFatal still raises).
    explicit FileLogger(const std::filesystem::path& fileName = DefaultFileName);
    ~FileLogger() override;

    void EnsureDependencies() override {}
    void LogDebug(const std::string& message, const LogArgs& args) override;
    void LogInfo(const std::string& message, const LogArgs& args) override;
    void LogNote(const std::string& message, const LogArgs& args) override;
    void LogWTF(const std::string& message, const LogArgs& args) override;
    void LogWarning(const std::string& message, const LogArgs& args) override;
    void LogError(const std::string& message, const LogArgs& args) override;
    void LogFatal(const std::string& message, const LogArgs& args) override;
    // Flushes and closes the file and removes the sink from the trace facility.
    void Dispose() override;

private:
    void Write(LogVerbosity level, const std::string& message, const LogArgs& args);
};

} // namespace Halcyra::Log
