#pragma once
// A log sink of the front end: one operation per level, each taking a composite format text and its
// arguments. Operations may be called from any thread.

#include "framework/log/LogFormat.h"

#include <stdexcept>
#include <string>

namespace Halcyra::Log {

class ILogger {
public:
    virtual ~ILogger() = default;

    // Creates what the logger needs on the main thread before the first frame.
    virtual void EnsureDependencies() = 0;
    virtual void LogDebug(const std::string& message, const LogArgs& args) = 0;
    virtual void LogInfo(const std::string& message, const LogArgs& args) = 0;
    virtual void LogNote(const std::string& message, const LogArgs& args) = 0;
    virtual void LogWTF(const std::string& message, const LogArgs& args) = 0;
    virtual void LogWarning(const std::string& message, const LogArgs& args) = 0;
    virtual void LogError(const std::string& message, const LogArgs& args) = 0;
    virtual void LogFatal(const std::string& message, const LogArgs& args) = 0;
    // Releases what the logger holds (files, overlay lines); it logs nothing afterwards.
    virtual void Dispose() = 0;
};

// Raised by LogFatal once the message has been logged; what() is the formatted message.
class LogFatalException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Halcyra::Log
