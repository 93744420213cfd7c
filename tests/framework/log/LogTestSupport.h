#pragma once
// Test helpers: a logger that records what the front end hands it, and a capture of the host console.

#include "framework/log/ILogger.h"
#include "framework/log/LogVerbosity.h"
#include "host/Log.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace LogTest {

using Halcyra::Log::LogArgs;
using Halcyra::Log::LogVerbosity;

// One call a logger received: level, message as passed and message formatted with its arguments.
struct Call {
    LogVerbosity level;
    std::string message;
    std::string formatted;
};

class RecordingLogger : public Halcyra::Log::ILogger {
public:
    std::vector<Call> calls;
    int ensureCalls = 0;
    int disposeCalls = 0;
    bool throwOnError = false; // LogError raises std::runtime_error("recording logger failed")

    void EnsureDependencies() override { ++ensureCalls; }
    void LogDebug(const std::string& m, const LogArgs& a) override { Add(LogVerbosity::Debug, m, a); }
    void LogInfo(const std::string& m, const LogArgs& a) override { Add(LogVerbosity::Info, m, a); }
    void LogNote(const std::string& m, const LogArgs& a) override { Add(LogVerbosity::Note, m, a); }
    void LogWTF(const std::string& m, const LogArgs& a) override { Add(LogVerbosity::WTF, m, a); }
    void LogWarning(const std::string& m, const LogArgs& a) override { Add(LogVerbosity::Warning, m, a); }
    void LogError(const std::string& m, const LogArgs& a) override {
        Add(LogVerbosity::Error, m, a);
        if (throwOnError) throw std::runtime_error("recording logger failed");
    }
    void LogFatal(const std::string& m, const LogArgs& a) override { Add(LogVerbosity::Fatal, m, a); }
    void Dispose() override { ++disposeCalls; }

private:
    void Add(LogVerbosity level, const std::string& message, const LogArgs& args) {
        calls.push_back({level, message, Halcyra::Log::FormatLogMessage(message, args)});
    }
};

// Every message the host console reports through its callback while the capture lives.
class HostLogCapture {
public:
    struct Message {
        std::string text;
        Host::LogType type;
    };

    HostLogCapture() { Host::Log::messageReceived += Host::Delegate(this, &HostLogCapture::Receive); }
    ~HostLogCapture() { Host::Log::messageReceived -= Host::Delegate(this, &HostLogCapture::Receive); }

    std::vector<Message> messages() {
        std::lock_guard lock(m_mutex);
        return m_messages;
    }

private:
    void Receive(const std::string& text, const std::string&, Host::LogType type) {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({text, type});
    }
    std::mutex m_mutex;
    std::vector<Message> m_messages;
};

} // namespace LogTest
