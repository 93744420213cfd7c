#pragma once
// Test helpers: an engine core on its own object with chosen settings, and a scratch working folder.

#include "framework/core/HalcyraEngineCore.h"
#include "host/SceneObject.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace CoreTest {

// A core whose start-up runs with the settings `configure` made (as a scene file sets fields before
// the object wakes). Extra components can be put on the object first with `prepare`.
inline Halcyra::HalcyraEngineCore* MakeCore(std::function<void(Halcyra::HalcyraEngineCore&)> configure = {},
                                            std::function<void(Host::SceneObject&)> prepare = {}) {
    Host::SceneObject* object = Host::SceneObject::Create("Engine");
    object->SetActive(false);
    if (prepare) prepare(*object);
    auto* core = object->AddComponent<Halcyra::HalcyraEngineCore>();
    core->LogToSystemConsole = Halcyra::Log::LogVerbosity::Info;
    if (configure) configure(*core);
    object->SetActive(true);
    return core;
}

// Runs the test in a fresh empty working folder (the file logger writes relative to it).
// A scratch working folder that is also the user's state folder, where the engine's log goes.
class ScratchFolder {
public:
    ScratchFolder() {
        m_previous = std::filesystem::current_path();
        char pattern[] = "/tmp/atomroom-core-XXXXXX";
        m_path = mkdtemp(pattern);
        std::filesystem::current_path(m_path);
        if (const char* state = std::getenv("XDG_STATE_HOME")) m_previousState = state;
        setenv("XDG_STATE_HOME", (m_path / "state").c_str(), 1);
    }
    ~ScratchFolder() {
        std::filesystem::current_path(m_previous);
        if (m_previousState)
            setenv("XDG_STATE_HOME", m_previousState->c_str(), 1);
        else
            unsetenv("XDG_STATE_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& path() const { return m_path; }
    // Where the engine core's file logger writes.
    std::filesystem::path logFile() const { return m_path / "state/atomroom/HalcyraEngine.log"; }

private:
    std::filesystem::path m_previous, m_path;
    std::optional<std::string> m_previousState;
};

} // namespace CoreTest
