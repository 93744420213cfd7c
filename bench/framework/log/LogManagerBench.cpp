// Cost of one log line through the front end, per logger, on the calling thread.
#include "framework/log/ConsoleLogger.h"
#include "framework/log/FileLogger.h"
#include "framework/log/LogManager.h"
#include "framework/log/LogTime.h"
#include "host/Log.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

using namespace Halcyra::Log;

namespace {
// Times LogManager's static front end with one logger installed at a time. Each benchmark creates
// a Quiet, which turns the host log's echo off, and then replaces the shared ActiveLogs list.
// Quiet's destructor empties that list again, but the echo setting and the loggers' static
// verbosity thresholds stay as they were left, so they carry over to the next benchmark.
struct Quiet {
    Quiet() { Host::Log::SetEcho(false); }
    ~Quiet() { LogManager::ActiveLogs.clear(); }
};
} // namespace

static void LogManager_ConsoleInfoLine(benchmark::State& state) {
    Quiet quiet;
    LogManager::ActiveLogs = {std::make_shared<ConsoleLogger>()};
    ConsoleLogger::DesiredLogVerbosity = LogVerbosity::Info;
    for (auto _ : state)
        LogManager::LogInfo("frame {0} took {1} ms", 42, 16.7);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LogManager_ConsoleInfoLine);

static void LogManager_ConsoleLineBelowThreshold(benchmark::State& state) {
    Quiet quiet;
    LogManager::ActiveLogs = {std::make_shared<ConsoleLogger>()};
    ConsoleLogger::DesiredLogVerbosity = LogVerbosity::Warning;
    for (auto _ : state)
        LogManager::LogDebug("frame {0} took {1} ms", 42, 16.7);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LogManager_ConsoleLineBelowThreshold);

static void LogManager_ConsoleErrorLineWithStack(benchmark::State& state) {
    Quiet quiet;
    // No threshold is set for this case, so it runs with the Warning left by the benchmark above
    // when that one ran earlier in the process.
    LogManager::ActiveLogs = {std::make_shared<ConsoleLogger>()};
    CaptureStackTrace(); // the first walk reads the debug information; measured apart below
    for (auto _ : state)
        LogManager::LogError("module {0} failed", "Input");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(LogManager_ConsoleErrorLineWithStack);

static void LogManager_FileInfoLine(benchmark::State& state) {
    Quiet quiet;
    auto file = std::filesystem::temp_directory_path() / "halcyra-bench.log";
    FileLogger::DesiredLogVerbosity = LogVerbosity::Info;
    LogManager::ActiveLogs = {std::make_shared<FileLogger>(file)};
    for (auto _ : state)
        LogManager::LogInfo("frame {0} took {1} ms", 42, 16.7);
    state.SetItemsProcessed(state.iterations());
    // Clearing the list drops the only reference held here, so the logger is released before its
    // file is removed. Quiet's destructor would do this only after the removal.
    LogManager::ActiveLogs.clear();
    std::filesystem::remove(file);
}
BENCHMARK(LogManager_FileInfoLine);
