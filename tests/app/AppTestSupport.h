#pragma once
// Test helpers for the application: a log recorder, prefs in a scratch file, the main-thread
// dispatcher in the scene.

#include "framework/threading/HalcyraThreadingModule.h"
#include "host/Log.h"
#include "host/Prefs.h"
#include "host/SceneObject.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace AppTest {

using ::LogCapture;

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
