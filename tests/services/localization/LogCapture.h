/*
 * Subscribes a handler to the host log on construction and removes it on destruction, so a test
 * sees what is logged between those two points. Create it before the code under test runs. Queries
 * filter the stored messages in arrival order.
 */
#pragma once
// Records the host log's messages for the life of the object.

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
    // The lambda holds this object's address, so the object has to stay where it was built while
    // it is subscribed.
    Host::Delegate<const std::string&, const std::string&, Host::LogType> handler{
        [this](const std::string& text, const std::string&, Host::LogType type) {
            messages.push_back({type, text});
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
    std::vector<std::string> Warnings() const { return Of(Host::LogType::Warning); }
    // True when some message starts with `prefix`.
    bool Has(const std::string& prefix) const {
        return std::any_of(messages.begin(), messages.end(),
                           [&](const Message& m) { return m.text.rfind(prefix, 0) == 0; });
    }
};
