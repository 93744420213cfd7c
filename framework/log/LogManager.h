#pragma once
// The logging front end: every framework and application message goes through here to the active
// loggers (console, file, screen), each line prefixed with "Halcyra: ".
//
// Log through the macros so that a level whose build switch is off costs nothing, arguments included:
//     HLOG_ERROR("Module {0} failed: {1}", name, error.what());
// A level's switch (HALCYRA_LOG_DEBUG, _INFO, _NOTE, _WTF, _WARN, _ERROR, _FATAL) is defined by the
// build for the levels at or above the HALCYRA_GLOBAL_VERBOSITY option. HLOG_FATAL logs, then raises
// LogFatalException (the file logger's, when one is installed).

#include "framework/log/ILogger.h"
#include "framework/log/LogFormat.h"
#include "framework/log/LogVerbosity.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Halcyra::Log {

class LogManager {
public:
    // The loggers every message goes to, in order (console, file, screen). Filled by the engine core on
    // the main thread at start-up and not changed while other threads log.
    static inline std::vector<std::shared_ptr<ILogger>> ActiveLogs;
    // The framework banner: a line of one space, six art lines of 76 characters, a line of one space.
    static const std::string HalcyraLogo;
    // Put in front of every message of the seven entry points.
    static constexpr std::string_view Prefix = "Halcyra: ";

    // Each passes "Halcyra: " + message and the arguments to the same operation of every active
    // logger, in list order; an error raised by a logger stops the fan-out and reaches the caller.
    template <class... A>
    requires(std::constructible_from<LogArg, A&&>&&...) static void LogDebug(std::string_view message,
                                                                             A&&... args) {
        LogDebug(message, LogArgs{LogArg(std::forward<A>(args))...});
    }
    template <class... A>
    requires(std::constructible_from<LogArg, A&&>&&...) static void LogInfo(std::string_view message,
                                                                            A&&... args) {
        LogInfo(message, LogArgs{LogArg(std::forward<A>(args))...});
    }
    template <class... A>
    requires(std::constructible_from<LogArg, A&&>&&...) static void LogNote(std::string_view message,
                                                                            A&&... args) {
        LogNote(message, LogArgs{LogArg(std::forward<A>(args))...});
    }
    template <class... A>
    requires(std::constructible_from<LogArg, A&&>&&...) static void LogWTF(std::string_view message,
                                                                           A&&... args) {
        LogWTF(message, LogArgs{LogArg(std::forward<A>(args))...});
    }
    template <class... A>
    requires(std::constructible_from<LogArg, A&&>&&...) static void LogWarning(std::string_view message,
                                                                               A&&... args) {
        LogWarning(message, LogArgs{LogArg(std::forward<A>(args))...});
    }
    template <class... A>
    requires(std::constructible_from<LogArg, A&&>&&...) static void LogError(std::string_view message,
                                                                             A&&... args) {
        LogError(message, LogArgs{LogArg(std::forward<A>(args))...});
    }
    // Then raises LogFatalException with the formatted message (without the prefix), unless a logger
    // raised first.
    template <class... A>
    requires(std::constructible_from<LogArg, A&&>&&...)
        [[noreturn]] static void LogFatal(std::string_view message, A&&... args) {
        LogFatal(message, LogArgs{LogArg(std::forward<A>(args))...});
    }

    static void LogDebug(std::string_view message, const LogArgs& args);
    static void LogInfo(std::string_view message, const LogArgs& args);
    static void LogNote(std::string_view message, const LogArgs& args);
    static void LogWTF(std::string_view message, const LogArgs& args);
    static void LogWarning(std::string_view message, const LogArgs& args);
    static void LogError(std::string_view message, const LogArgs& args);
    [[noreturn]] static void LogFatal(std::string_view message, const LogArgs& args);

    // Hands the banner to every active logger's LogNote as it stands (no prefix, no build switch).
    static void PrintHalcyraLogo();
    // Calls EnsureDependencies on every active logger (main thread, before the first frame).
    static void EnsureDependencies();
    // Disposes every active logger.
    static void Dispose();
    // The end of logging, called once as the process ends (after the scene is gone): disposes every
    // active logger, last first, empties the list, then closes every trace sink. Later messages reach
    // the host console only.
    static void Shutdown();
};

} // namespace Halcyra::Log

// ---- build switches --------------------------------------------------------------------------------
// A disabled level's call expands to nothing: its arguments are not evaluated.

#if defined(HALCYRA_LOG_DEBUG)
#define HLOG_DEBUG(...) ::Halcyra::Log::LogManager::LogDebug(__VA_ARGS__)
#else
#define HLOG_DEBUG(...) ((void)0)
#endif
#if defined(HALCYRA_LOG_INFO)
#define HLOG_INFO(...) ::Halcyra::Log::LogManager::LogInfo(__VA_ARGS__)
#else
#define HLOG_INFO(...) ((void)0)
#endif
#if defined(HALCYRA_LOG_NOTE)
#define HLOG_NOTE(...) ::Halcyra::Log::LogManager::LogNote(__VA_ARGS__)
#else
#define HLOG_NOTE(...) ((void)0)
#endif
#if defined(HALCYRA_LOG_WTF)
#define HLOG_WTF(...) ::Halcyra::Log::LogManager::LogWTF(__VA_ARGS__)
#else
#define HLOG_WTF(...) ((void)0)
#endif
#if defined(HALCYRA_LOG_WARN)
#define HLOG_WARNING(...) ::Halcyra::Log::LogManager::LogWarning(__VA_ARGS__)
#else
#define HLOG_WARNING(...) ((void)0)
#endif
#if defined(HALCYRA_LOG_ERROR)
#define HLOG_ERROR(...) ::Halcyra::Log::LogManager::LogError(__VA_ARGS__)
#else
#define HLOG_ERROR(...) ((void)0)
#endif
#if defined(HALCYRA_LOG_FATAL)
#define HLOG_FATAL(...) ::Halcyra::Log::LogManager::LogFatal(__VA_ARGS__)
#else
#define HLOG_FATAL(...) ((void)0)
#endif
