#pragma once
// Composite format texts of log messages: "{0}", "{1,-5}", "{{" and "}}" for braces.
//
// Every log message is formatted through FormatLogMessage, so a text that is not a valid format (host
// messages with braces, an index beyond the arguments) is logged as it stands and never throws.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Halcyra::Log {

// One value for a placeholder: an integer, a floating-point number, a text or a bool.
class LogArg {
public:
    LogArg(bool value) : m_text(value ? "True" : "False") {}
    LogArg(char value) : m_text(1, value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) LogArg(T value)
        : m_text(std::to_string(value)) {}
    LogArg(double value);
    LogArg(float value);
    LogArg(std::string value) : m_text(std::move(value)) {}
    LogArg(std::string_view value) : m_text(value) {}
    LogArg(const char* value) : m_text(value ? value : "") {}

    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

using LogArgs = std::vector<LogArg>;

// `message` with its placeholders replaced by `args`, or `message` unchanged when it is not valid.
std::string FormatLogMessage(std::string_view message, const LogArgs& args);

} // namespace Halcyra::Log
