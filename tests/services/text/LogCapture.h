#pragma once
// Collects the host log's messages while it lives.

#include "host/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace TextTests {

struct LogCapture {
    struct Message {
        std::string text;
        Host::LogType type;
    };
    std::vector<Message> messages;
    Host::Delegate<const std::string&, const std::string&, Host::LogType> handler{
        [this](const std::string& text, const std::string&, Host::LogType type) {
            messages.push_back({text, type});
        }};

    LogCapture() { Host::Log::messageReceived += handler; }
    ~LogCapture() { Host::Log::messageReceived -= handler; }

    std::vector<std::string> Of(Host::LogType type) const {
        std::vector<std::string> out;
        for (const auto& m : messages)
            if (m.type == type) out.push_back(m.text);
        return out;
    }
    std::vector<std::string> Errors() const { return Of(Host::LogType::Error); }
};

} // namespace TextTests
