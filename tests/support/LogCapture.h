#pragma once
// Records what the host log receives while it lives (every test program shares this one).

#include "host/Log.h"

#include <algorithm>
#include <string>
#include <vector>

struct LogCapture {
    struct Message {
        Host::LogType type;
        std::string text;
    };
    std::vector<Message> messages;
    std::vector<Message>& lines = messages; // older name of the same list

    LogCapture() { Host::Log::messageReceived += m_handler; }
    ~LogCapture() { Host::Log::messageReceived -= m_handler; }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The texts of the messages of one type, in order.
    std::vector<std::string> Of(Host::LogType type) const {
        std::vector<std::string> out;
        for (const auto& m : messages)
            if (m.type == type) out.push_back(m.text);
        return out;
    }
    std::vector<std::string> Texts(Host::LogType type) const { return Of(type); }
    std::vector<std::string> Errors() const { return Of(Host::LogType::Error); }
    std::vector<std::string> Warnings() const { return Of(Host::LogType::Warning); }
    // The errors and warnings, one "E: " or "W: " line each, in order: empty when there were none.
    std::string All() const {
        std::string out;
        for (const auto& m : messages)
            if (m.type == Host::LogType::Error || m.type == Host::LogType::Warning)
                out += (m.type == Host::LogType::Error ? "E: " : "W: ") + m.text + "\n";
        return out;
    }
    // True when some message starts with `prefix`.
    bool Has(const std::string& prefix) const {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const Message& m) { return m.text.rfind(prefix, 0) == 0; });
    }

private:
    Host::Delegate<const std::string&, const std::string&, Host::LogType> m_handler{
        [this](const std::string& text, const std::string&, Host::LogType type) {
            messages.push_back({type, text});
        }};
};
