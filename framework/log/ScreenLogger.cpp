/*
 * Shows log lines on the overlay, coloured by level. Each Log function calls Write, which drops
 * levels below the threshold, wraps the message in a colour tag and formats it. On the main thread
 * the line is added at once; on other threads it goes through QueueOnMainThread. The threshold,
 * thread id and queue function are shared by all screen loggers.
 */
#include "framework/log/ScreenLogger.h"

#include "framework/log/LevelPrefix.h"
#include "host/SceneObject.h"
#include "host/World.h"

#include <array>

namespace Halcyra::Log {

namespace {
Host::WorldReset reset{"Halcyra.Log.ScreenLogger", [] {
                           ScreenLogger::DesiredLogVerbosity = LogVerbosity::Error;
                           // A default id equals no running thread's id, so until a logger is
                           // created again no thread counts as the main one.
                           ScreenLogger::mainThreadId = std::thread::id();
                       }};

// AddScreenLog is static and would work without an overlay; gui serves only to test that the
// overlay still exists. For queued lines the test runs when the callback does.
void AddLine(const Host::Ref<ScreenLoggerGUI>& gui, LogVerbosity level, const std::string& text) {
    if (gui) ScreenLoggerGUI::AddScreenLog(level, text);
}
} // namespace

ScreenLogger::ScreenLogger() {
    mainThreadId = std::this_thread::get_id();
    Host::SceneObject* overlay = Host::SceneObject::Create(OverlayName);
    gui = overlay->AddComponent<ScreenLoggerGUI>();
}

const std::string& ScreenLogger::Prefix(LogVerbosity verbosity) {
    // The colour tag of each level, Debug to Fatal, in front of the level's prefix.
    static const std::array<std::string, 8> prefixes = [] {
        const char* colours[] = {"grey", "white", "aqua", "magenta", "yellow", "red", "red"};
        std::array<std::string, 8> out;
        // Level 5, Warning, takes colours[4] and gives "<color=yellow>Warning: ". Slot 0 stays
        // empty and also serves values outside the enum.
        for (int level = 1; level < 8; ++level)
            out[level] = std::string("<color=") + colours[level - 1] + ">" +
                         LevelPrefix(static_cast<LogVerbosity>(level));
        return out;
    }();
    int level = static_cast<int>(verbosity);
    return prefixes[level >= 1 && level < 8 ? level : 0];
}

void ScreenLogger::Write(LogVerbosity level, const std::string& message, const LogArgs& args) {
    if (level < DesiredLogVerbosity) return;
    // The tags hold no braces, so they pass through formatting unchanged, and they also survive
    // when the message is not a valid format.
    std::string text = FormatLogMessage(Prefix(level) + message + "</color>", args);
    if (std::this_thread::get_id() == mainThreadId.load()) {
        AddLine(gui, level, text);
        return;
    }
    // Calling an empty std::function would throw, hence the test. The callback owns copies of the
    // reference and the text, because this call and even the logger may be gone when it runs.
    if (QueueOnMainThread)
        QueueOnMainThread([target = gui, level, text = std::move(text)] { AddLine(target, level, text); });
}

// The line list is shared, so this also clears lines added by other screen loggers; the overlay
// object stays.
void ScreenLogger::Dispose() {
    ScreenLoggerGUI::ClearScreenLogs();
}

void ScreenLogger::LogDebug(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Debug, message, args);
}
void ScreenLogger::LogInfo(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Info, message, args);
}
void ScreenLogger::LogNote(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Note, message, args);
}
void ScreenLogger::LogWTF(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::WTF, message, args);
}
void ScreenLogger::LogWarning(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Warning, message, args);
}
void ScreenLogger::LogError(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Error, message, args);
}
void ScreenLogger::LogFatal(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Fatal, message, args);
}

} // namespace Halcyra::Log
