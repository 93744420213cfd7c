#include "framework/log/ScreenLogger.h"

#include "host/SceneObject.h"
#include "host/World.h"

namespace Halcyra::Log {

namespace {
Host::WorldReset reset{"Halcyra.Log.ScreenLogger", [] {
                           ScreenLogger::DesiredLogVerbosity = LogVerbosity::Error;
                           ScreenLogger::mainThreadId = std::thread::id();
                       }};

void AddLine(const Host::Ref<ScreenLoggerGUI>& gui, LogVerbosity level, const std::string& text) {
    if (gui) ScreenLoggerGUI::AddScreenLog(level, text);
}
} // namespace

ScreenLogger::ScreenLogger() {
    mainThreadId = std::this_thread::get_id();
    Host::SceneObject* overlay = Host::SceneObject::Create(OverlayName);
    gui = overlay->AddComponent<ScreenLoggerGUI>();
}

const char* ScreenLogger::Prefix(LogVerbosity verbosity) {
    switch (verbosity) {
    case LogVerbosity::None:
        break;
    case LogVerbosity::Debug:
        return "<color=grey>Debug: ";
    case LogVerbosity::Info:
        return "<color=white>Info: ";
    case LogVerbosity::Note:
        return "<color=aqua>Note: ";
    case LogVerbosity::WTF:
        return "<color=magenta>WTF (What's this for?): ";
    case LogVerbosity::Warning:
        return "<color=yellow>Warning: ";
    case LogVerbosity::Error:
        return "<color=red>Error: ";
    case LogVerbosity::Fatal:
        return "<color=red>Fatal: ";
    }
    return "";
}

void ScreenLogger::Write(LogVerbosity level, const std::string& message, const LogArgs& args) {
    if (level < DesiredLogVerbosity) return;
    std::string text = FormatLogMessage(Prefix(level) + message + "</color>", args);
    if (std::this_thread::get_id() == mainThreadId.load()) {
        AddLine(gui, level, text);
        return;
    }
    if (QueueOnMainThread)
        QueueOnMainThread([target = gui, level, text = std::move(text)] { AddLine(target, level, text); });
}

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
