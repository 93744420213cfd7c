/*
 * Subscribes a handler to the host log on construction and removes it on destruction, so a test
 * sees just the lines logged within the object's scope.
 */
#pragma once
// Records what the host log receives while it lives.
#include "host/Log.h"

#include <string>
#include <vector>

struct LogCapture {
    struct Line {
        Host::LogType type;
        std::string text;
    };
    std::vector<Line> lines;

    LogCapture() { Host::Log::messageReceived += m_handler; }
    ~LogCapture() { Host::Log::messageReceived -= m_handler; }
    // The handler captures this object's address, so a copied one would keep writing into the
    // lines of the original.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The texts of the lines of one type.
    std::vector<std::string> Texts(Host::LogType type) const {
        std::vector<std::string> texts;
        for (const Line& l : lines)
            if (l.type == type) texts.push_back(l.text);
        return texts;
    }

private:
    Host::Delegate<const std::string&, const std::string&, Host::LogType> m_handler{
        [this](const std::string& text, const std::string&, Host::LogType type) {
            lines.push_back({type, text});
        }};
};
