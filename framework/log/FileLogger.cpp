/*
 * Owns one trace listener on a log file and sends formatted lines through the Trace facility. The
 * constructor removes the old file, opens the listener and registers it only if it opened; Dispose
 * undoes this. A null listener marks a logger that never opened or is already disposed, and Write
 * then drops every line.
 */
#include "framework/log/FileLogger.h"

#include "framework/log/ConsoleLogger.h"
#include "framework/log/LogTime.h"
#include "host/Log.h"
#include "host/World.h"
#include "host/paths/UserFolders.h"

#include <system_error>

namespace Halcyra::Log {

namespace {
Host::WorldReset reset{"Halcyra.Log.FileLogger",
                       [] { FileLogger::DesiredLogVerbosity = LogVerbosity::None; }};
} // namespace

std::filesystem::path FileLogger::DefaultPath() {
    std::filesystem::path state = Host::UserFolders::StateHome();
    return state.empty() ? std::filesystem::path(DefaultFileName) : state / "atomroom" / DefaultFileName;
}

FileLogger::FileLogger(const std::filesystem::path& fileName) {
    std::error_code error;
    // The error_code overload reports failure without throwing, and a file that does not exist is
    // not an error, so a first run logs nothing here. After a real failure, opening is still
    // attempted.
    std::filesystem::remove(fileName, error);
    if (error)
        Host::Log::Error("FileLogger: cannot delete the old '" + fileName.string() + "': " + error.message());
    listener = std::make_shared<TextWriterTraceListener>(fileName, "Halcyra");
    if (listener->isOpen())
        Trace::AddListener(listener);
    else
        listener.reset();
}

FileLogger::~FileLogger() {
    Dispose();
}

void FileLogger::Dispose() {
    // Makes repeated calls harmless, such as the destructor's after an explicit Dispose.
    if (!listener) return;
    // Unregistered before closing, so Trace does not keep a closed listener on its list.
    Trace::RemoveListener(listener);
    listener->Close();
    listener.reset();
}

void FileLogger::Write(LogVerbosity level, const std::string& message, const LogArgs& args) {
    // Tested before formatting, so a dropped line costs no time stamp or argument formatting.
    if (!listener || level < DesiredLogVerbosity) return;
    Trace::WriteLine(TimeStamp(std::chrono::steady_clock::now() - StartTime) + ConsoleLogger::Prefix(level) +
                     FormatLogMessage(message, args));
}

void FileLogger::LogDebug(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Debug, message, args);
}
void FileLogger::LogInfo(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Info, message, args);
}
void FileLogger::LogNote(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Note, message, args);
}
void FileLogger::LogWTF(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::WTF, message, args);
}
void FileLogger::LogWarning(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Warning, message, args);
}
void FileLogger::LogError(const std::string& message, const LogArgs& args) {
    Write(LogVerbosity::Error, message, args);
}
void FileLogger::LogFatal(const std::string& message, const LogArgs& args) {
    // Written first, so the line is handed to Trace before control leaves by the exception. The
    // throw does not depend on Write: it also happens when the level is filtered out or the file
    // never opened. The exception's text is formatted separately, without time stamp or level
    // prefix.
    Write(LogVerbosity::Fatal, message, args);
    throw LogFatalException(FormatLogMessage(message, args));
}

} // namespace Halcyra::Log
