/*
 * Turns each level's call into one host console line through Write, which filters by the shared
 * verbosity, builds the text and picks the channel. A per-thread flag is raised around the host
 * call, so code running inside that call can ask whether the line came from here.
 */
#include "framework/log/ConsoleLogger.h"

#include "framework/log/LevelPrefix.h"
#include "framework/log/LogTime.h"
#include "host/Log.h"
#include "host/World.h"

namespace Halcyra::Log {

namespace {
thread_local bool writingToHost = false;

Host::WorldReset reset{"Halcyra.Log.ConsoleLogger",
                       [] { ConsoleLogger::DesiredLogVerbosity = LogVerbosity::Info; }};

// Restores the previous value instead of false, so a nested write that finishes inside an outer
// one leaves the flag raised. The member initialiser saves the old value before the constructor
// body overwrites it.
struct WritingScope {
    bool outer = writingToHost;
    WritingScope() { writingToHost = true; }
    ~WritingScope() { writingToHost = outer; }
};
} // namespace

const char* ConsoleLogger::Prefix(LogVerbosity verbosity) {
    return LevelPrefix(verbosity);
}

bool ConsoleLogger::IsWritingToHost() {
    return writingToHost;
}

void ConsoleLogger::Write(LogVerbosity level, const std::string& message, const LogArgs& args) {
    if (level < DesiredLogVerbosity) return;
    // Relies on the enum order: Fatal compares above Error and so shares its channel and stack
    // capture.
    bool error = level >= LogVerbosity::Error;
    std::string stack = error ? CaptureStackTrace() : std::string();
    std::string line = TimeStamp(std::chrono::steady_clock::now() - StartTime) + Prefix(level) + stack +
                       FormatLogMessage(message, args);
    // Raised only once the line is complete, so a host message logged while capturing the stack or
    // formatting is not marked as a console logger's own.
    WritingScope scope;
    if (error)
        Host::Log::Error(line);
    else if (level == LogVerbosity::Warning)
        Host::Log::Warning(line);
    else
        Host::Log::Info(line);
}

void ConsoleLogger::LogDebug(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Debug, message, args);
}
void ConsoleLogger::LogInfo(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Info, message, args);
}
void ConsoleLogger::LogNote(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Note, message, args);
}
void ConsoleLogger::LogWTF(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::WTF, message, args);
}
void ConsoleLogger::LogWarning(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Warning, message, args);
}
void ConsoleLogger::LogError(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Error, message, args);
}
// Only writes the line; unlike FileLogger's version, it does not throw.
void ConsoleLogger::LogFatal(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Fatal, message, args);
}

} // namespace Halcyra::Log
