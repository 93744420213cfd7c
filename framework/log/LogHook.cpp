/*
 * Passes error, assert and exception messages of the host console on to the framework's loggers.
 * Subscribe attaches HandleLog to the host's message event; HandleLog filters by type, escapes the
 * text and logs it through the HLOG macros. A flag per thread stops messages raised during
 * forwarding from entering again.
 */
#include "framework/log/LogHook.h"

#include "framework/log/ConsoleLogger.h"
#include "framework/log/LogManager.h"
#include "host/World.h"

#include <exception>

namespace Halcyra::Log {

namespace {
thread_local bool forwarding = false;

// Removal and lookup rely on two delegates built from the same function comparing equal.
Host::Delegate<const std::string&, const std::string&, Host::LogType> Handler() {
    return Host::Delegate(&LogHook::HandleLog);
}

Host::WorldReset reset{"Halcyra.Log.LogHook", [] { LogHook::Unsubscribe(); }};

// The destructor clears the flag on each way out, including the exception that HLOG_FATAL raises.
struct ForwardingScope {
    ForwardingScope() { forwarding = true; }
    ~ForwardingScope() { forwarding = false; }
};
} // namespace

// "{0}" becomes "{{0}}", which the formatter turns back into "{0}".
std::string EscapeFormat(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '{' || c == '}') out += c;
    }
    return out;
}

void LogHook::HandleLog(const std::string& text, const std::string& stackTrace, Host::LogType type) {
    if (forwarding || ConsoleLogger::IsWritingToHost()) return;
    bool error = type == Host::LogType::Error || type == Host::LogType::Assert;
    if (!error && type != Host::LogType::Exception) return;
    ForwardingScope scope;
    std::string message = EscapeFormat(text + stackTrace);
    try {
        if (error) {
            HLOG_ERROR(message);
        } else {
            HLOG_FATAL(message);
        }
    } catch (const LogFatalException&) {
        // The message is logged; the host's log call must not fail because of it.
    } catch (const std::exception& e) {
        // HandleLog ignores warnings, so this report cannot start another round.
        Host::Log::Warning(std::string("LogHook: a logger failed on a host message: ") + e.what());
    }
}

void LogHook::Subscribe() {
    Host::Log::messageReceived -= Handler();
    Host::Log::messageReceived += Handler();
}

void LogHook::Unsubscribe() {
    Host::Log::messageReceived -= Handler();
}

bool LogHook::IsSubscribed() {
    return Host::Log::messageReceived.Contains(Handler());
}

} // namespace Halcyra::Log
