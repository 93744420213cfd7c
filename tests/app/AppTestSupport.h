#pragma once
// Test helpers for the application: a log recorder, prefs in a scratch file, the main-thread
// dispatcher in the scene.

#include "framework/threading/HalcyraThreadingModule.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/SceneObject.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace AppTest {

// Records the host log's messages while it lives.
struct LogCapture {
    struct Message {
        Host::LogType type;
        std::string text;
    };
    std::vector<Message> messages;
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
    std::vector<std::string> Warnings() const { return Of(Host::LogType::Warning); }
    std::vector<std::string> Errors() const { return Of(Host::LogType::Error); }
};

// Prefs in a file of their own folder, removed afterwards.
class ScratchPrefs {
public:
    ScratchPrefs() {
        dir = std::filesystem::temp_directory_path() /
              ("atomroom-app-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        file = dir / "prefs.json";
        Host::Prefs::SetPath(file);
    }
    ~ScratchPrefs() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir, file;
};

inline Halcyra::Threading::HalcyraThreadingModule* AddDispatcher() {
    return Host::SceneObject::Create("Dispatcher")
        ->AddComponent<Halcyra::Threading::HalcyraThreadingModule>();
}

} // namespace AppTest
