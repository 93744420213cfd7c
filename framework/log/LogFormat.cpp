#include "framework/log/LogFormat.h"

#include <charconv>
#include <optional>

namespace Halcyra::Log {

namespace {
template <class T> std::string Shortest(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Reads a decimal number at `pos`; advances past it.
std::optional<long> ReadNumber(std::string_view text, size_t& pos) {
    size_t start = pos;
    long value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
        if (value > 1000000) return std::nullopt;
    }
    if (pos == start) return std::nullopt;
    return value;
}

void SkipSpaces(std::string_view text, size_t& pos) {
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
}

// One item "{index[,alignment][:format]}" starting after its '{'; false when it is not valid.
bool AppendItem(std::string_view text, size_t& pos, const LogArgs& args, std::string& out) {
    auto index = ReadNumber(text, pos);
    if (!index || *index >= static_cast<long>(args.size())) return false;
    SkipSpaces(text, pos);
    long alignment = 0;
    if (pos < text.size() && text[pos] == ',') {
        ++pos;
        SkipSpaces(text, pos);
        bool negative = pos < text.size() && text[pos] == '-';
        if (negative) ++pos;
        auto width = ReadNumber(text, pos);
        if (!width) return false;
        alignment = negative ? -*width : *width;
        SkipSpaces(text, pos);
    }
    if (pos < text.size() && text[pos] == ':') { // formats other than the plain one are not applied here
        size_t close = text.find_first_of("{}", pos);
        if (close == std::string_view::npos || text[close] != '}') return false;
        pos = close;
    }
    if (pos >= text.size() || text[pos] != '}') return false;
    ++pos;
    const std::string& value = args[static_cast<size_t>(*index)].text();
    size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
    std::string padding(width > value.size() ? width - value.size() : 0, ' ');
    out += alignment > 0 ? padding + value : value + padding;
    return true;
}
} // namespace

LogArg::LogArg(double value) : m_text(Shortest(value)) {}
LogArg::LogArg(float value) : m_text(Shortest(value)) {}

std::string FormatLogMessage(std::string_view message, const LogArgs& args) {
    std::string out;
    out.reserve(message.size());
    size_t pos = 0;
    while (pos < message.size()) {
        char c = message[pos];
        if (c == '{' || c == '}') {
            if (pos + 1 < message.size() && message[pos + 1] == c) {
                out += c;
                pos += 2;
                continue;
            }
            if (c == '}') return std::string(message);
            ++pos;
            if (!AppendItem(message, pos, args, out)) return std::string(message);
            continue;
        }
        out += c;
        ++pos;
    }
    return out;
}

} // namespace Halcyra::Log
