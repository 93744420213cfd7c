/*
 * Sends each log message to the active loggers and raises an exception after a fatal one. Each Log
 * function hands its own ILogger member pointer to Send, which adds the prefix and walks
 * ActiveLogs in order. The list is read without a lock, so it must be filled before other threads
 * log. Shutdown takes the list apart and then closes the trace sinks.
 */
#include "framework/log/LogManager.h"

#include "framework/log/Trace.h"
#include "host/World.h"

namespace Halcyra::Log {

const std::string LogManager::HalcyraLogo =
    " \n"
    "    ##    ##   ######   ##         ######   ##    ##  #######    ######     \n"
    "    ##    ##  ##    ##  ##        ##    ##   ##  ##   ##    ##  ##    ##    \n"
    "    ########  ##    ##  ##        ##          ####    #######   ##    ##    \n"
    "    ##    ##  ########  ##        ##           ##     ##   ##   ########    \n"
    "    ##    ##  ##    ##  ##        ##    ##     ##     ##    ##  ##    ##    \n"
    "    ##    ##  ##    ##  ########   ######      ##     ##    ##  ##    ##    \n"
    " \n";

namespace {
// Loggers are disposed and dropped between test cases, as at the end of the process.
Host::WorldReset reset{"Halcyra.Log.LogManager", [] { LogManager::Shutdown(); }};

using Operation = void (ILogger::*)(const std::string&, const LogArgs&);

// The prefix is joined before any formatting, so loggers receive "Halcyra: Module {0} failed" and
// the arguments separately, and each formats the line itself.
void Send(Operation operation, std::string_view message, const LogArgs& args) {
    std::string prefixed = std::string(LogManager::Prefix) + std::string(message);
    for (const auto& logger : LogManager::ActiveLogs)
        ((*logger).*operation)(prefixed, args);
}
} // namespace

void LogManager::LogDebug(std::string_view message, const LogArgs& args) {
    Send(&ILogger::LogDebug, message, args);
}
void LogManager::LogInfo(std::string_view message, const LogArgs& args) {
    Send(&ILogger::LogInfo, message, args);
}
void LogManager::LogNote(std::string_view message, const LogArgs& args) {
    Send(&ILogger::LogNote, message, args);
}
void LogManager::LogWTF(std::string_view message, const LogArgs& args) {
    Send(&ILogger::LogWTF, message, args);
}
void LogManager::LogWarning(std::string_view message, const LogArgs& args) {
    Send(&ILogger::LogWarning, message, args);
}
void LogManager::LogError(std::string_view message, const LogArgs& args) {
    Send(&ILogger::LogError, message, args);
}
void LogManager::LogFatal(std::string_view message, const LogArgs& args) {
    Send(&ILogger::LogFatal, message, args);
    // This throw also keeps the [[noreturn]] promise when no logger is active.
    throw LogFatalException(FormatLogMessage(message, args));
}

// Loggers treat the banner as a format text, so it must stay free of braces to appear unchanged.
void LogManager::PrintHalcyraLogo() {
    for (const auto& logger : ActiveLogs)
        logger->LogNote(HalcyraLogo, {});
}

void LogManager::EnsureDependencies() {
    for (const auto& logger : ActiveLogs)
        logger->EnsureDependencies();
}

void LogManager::Dispose() {
    for (const auto& logger : ActiveLogs)
        logger->Dispose();
}

void LogManager::Shutdown() {
    // The list is emptied before the first Dispose, so a message logged while a logger shuts down
    // finds no logger instead of one already disposed. A second call finds nothing to do.
    auto loggers = std::move(ActiveLogs);
    ActiveLogs.clear();
    for (auto it = loggers.rbegin(); it != loggers.rend(); ++it)
        (*it)->Dispose();
    loggers.clear(); // the loggers end here, while everything they unregister from still exists
    Trace::Close();
}

} // namespace Halcyra::Log
