#pragma once
// The host console log: info, warning and error channels and a message callback.

#include "host/Event.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace Host {

// Kind of a console message, in the host's own order.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogType type, std::string_view text);

    // Raised for every message after it is printed: (text, stack trace, type). Handlers may log;
    // messages they log are printed but do not raise the callback again (no feedback loop).
    static Event<const std::string&, const std::string&, LogType> messageReceived;

    // When false, messages are not printed to stderr (the callback still runs). Tests silence noise.
    static void SetEcho(bool echo);
    // Which messages reach stderr: all of them (the default), or with `problemsOnly` warnings, errors,
    // asserts and exceptions only (the app's quiet terminal).
    static void SetTerminalProblemsOnly(bool problemsOnly);
    // Appends every message from now on, of every kind, to `file` ("<local time> <kind>: text"),
    // creating its folder. False, logged as a warning, when it cannot be opened; an empty path closes
    // the file in use.
    static bool SetFile(const std::filesystem::path& file);
};

} // namespace Host
