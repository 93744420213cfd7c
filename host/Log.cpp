/*
 * Sends each message to stderr, to an optional log file and then to the subscribed handlers. One
 * mutex guards the settings and is held through all three steps, so messages from different
 * threads do not interleave. A per-thread flag keeps a handler's own messages from reaching the
 * handlers again.
 */
#include "host/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <system_error>

namespace Host {

Event<const std::string&, const std::string&, LogType> Log::messageReceived;

namespace {
// Recursive because Write calls the handlers with the lock held, and a handler may log.
std::recursive_mutex logMutex;
thread_local bool inCallback = false;
bool echo = true;
bool problemsOnly = false;
std::FILE* file = nullptr;

// "2026-12-25 21:30:00.123": local time with milliseconds, for the log file.
std::string Stamp() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    char text[40];
    // strftime returns the length without the terminator, so the milliseconds are appended right
    // there: 7,000,000 ns becomes ".007".
    size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03ld", now.tv_nsec / 1000000);
    return text;
}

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

void Log::SetEcho(bool on) {
    std::lock_guard lock(logMutex);
    echo = on;
}

void Log::SetTerminalProblemsOnly(bool on) {
    std::lock_guard lock(logMutex);
    problemsOnly = on;
}

bool Log::SetFile(const std::filesystem::path& path) {
    std::unique_lock lock(logMutex);
    if (file) std::fclose(file);
    file = nullptr;
    if (path.empty()) return true;
    std::error_code ec;
    // The error is not looked at here; a folder that could not be made shows up as a failed fopen.
    std::filesystem::create_directories(path.parent_path(), ec);
    file = std::fopen(path.c_str(), "a");
    if (!file) {
        // Copied at once, since later library calls may change errno.
        std::string why = std::strerror(errno);
        lock.unlock();
        Warning("log: cannot write the log file " + path.string() + ": " + why);
        return false;
    }
    return true;
}

void Log::Write(LogType type, std::string_view text) {
    std::lock_guard lock(logMutex);
    if (echo && (!problemsOnly || type != LogType::Log)) {
        // The text is a view that need not end in a zero byte, hence the explicit length.
        std::fprintf(stderr, "%s%.*s\n", Prefix(type), static_cast<int>(text.size()), text.data());
    }
    if (file) {
        std::fprintf(file, "%s %s%.*s\n", Stamp().c_str(), Prefix(type), static_cast<int>(text.size()),
                     text.data());
        // Flushed per message, so the lines written so far reach the system even if the process
        // then crashes.
        std::fflush(file);
    }
    if (inCallback) return; // a handler that logs must not feed itself
    inCallback = true;
    std::string message(text);
    try {
        messageReceived.Invoke(message, std::string(), type);
    } catch (...) {
        // Without this reset, one throwing handler would silence the callback on this thread for
        // good.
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
