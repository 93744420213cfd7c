#include "host/Log.h"

#include <cstdio>
#include <mutex>

namespace Host {

Event<const std::string&, const std::string&, LogType> Log::messageReceived;

namespace {
std::recursive_mutex logMutex;
thread_local bool inCallback = false;
bool echo = true;

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Error:
        return "[error] ";
    case LogType::Assert:
        return "[assert] ";
    case LogType::Warning:
        return "[warning] ";
    case LogType::Exception:
        return "[exception] ";
    case LogType::Log:
        break;
    }
    return "";
}
} // namespace

std::string Log::Clip(std::string_view text, std::size_t max) {
    if (text.size() <= max) return std::string(text);
    std::size_t cut = max;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut; // never split a UTF-8 sequence
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(logMutex);
    echo = on;
}

void Log::Write(LogType type, std::string_view whole) {
    std::string clipped = whole.size() > MaxLine ? Clip(whole, MaxLine) : std::string();
    std::string_view text = clipped.empty() ? whole : std::string_view(clipped);
    std::lock_guard lock(logMutex);
    if (echo) {
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(text.size()), text.data());
    }
    if (inCallback) return; // a handler that logs must not feed itself
    inCallback = true;
    std::string message(text);
    try {
        messageReceived.Invoke(message, std::string(), type);
    } catch (...) {
        inCallback = false;
        throw;
    }
    inCallback = false;
}

void Log::Info(std::string_view text) {
    Write(LogType::Log, text);
}
void Log::Warning(std::string_view text) {
    Write(LogType::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogType::Error, text);
}

} // namespace Host
