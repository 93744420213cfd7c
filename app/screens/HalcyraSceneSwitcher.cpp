/*
 * Holds at most one scene request and carries it out at the end of a frame. SwitchTo and
 * SwitchToAsync resolve the name, store the request and subscribe LoadPending to the end-of-frame
 * event; LoadPending unsubscribes once it has taken the request. The request lives in file-level
 * state, so all switcher components share it and the last call wins.
 */
#include "app/screens/HalcyraSceneSwitcher.h"

#include "host/Log.h"
#include "host/Loop.h"
#include "host/Reflect.h"
#include "host/Resources.h"
#include "host/SceneFile.h"
#include "host/World.h"

#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <sstream>

namespace {

struct Request {
    std::string name;
    std::string path;
    bool async = false;
    std::future<std::optional<std::string>> text; // async only
};

// A function-local static, created on first use, so it does not depend on the initialization order
// of other files' statics.
std::optional<Request>& Pending() {
    static std::optional<Request> pending;
    return pending;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    // Only a real read error gives nullopt; an empty file comes back as an empty string.
    if (in.bad()) return std::nullopt;
    return out.str();
}

void LoadPending();

void Unsubscribe() {
    Host::Loop::OnEndOfFrame -= Host::Delegate<>(&LoadPending);
}

void Subscribe() {
    // Keeps LoadPending subscribed just once when a second request arrives before the first has
    // loaded.
    Unsubscribe();
    Host::Loop::OnEndOfFrame += Host::Delegate<>(&LoadPending);
}

void LoadPending() {
    std::optional<Request>& pending = Pending();
    if (!pending) return Unsubscribe();
    if (pending->async) {
        // A zero wait only polls, so the frame never blocks on the read. While the text is not
        // ready, the subscription stays and the next end of frame asks again.
        if (pending->text.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        std::optional<std::string> text = pending->text.get();
        // The request is taken out and the subscription dropped before loading. A switch requested
        // during the load then sets up its own request, which would be wiped if the reset came
        // afterwards.
        Request request = std::move(*pending);
        pending.reset();
        Unsubscribe();
        if (!text) {
            Host::Log::Error("HalcyraSceneSwitcher: cannot read scene '" + request.name + "' (" +
                             request.path + ")");
            return;
        }
        Host::SceneFile::LoadText(*text, request.path, Host::SceneFile::Mode::Single);
        return;
    }
    Request request = std::move(*pending);
    pending.reset();
    Unsubscribe();
    Host::SceneFile::Load(request.path, Host::SceneFile::Mode::Single);
}

// The file of a scene name, or nullopt (logged) when there is none.
std::optional<std::string> Resolve(const std::string& sceneName) {
    if (sceneName.empty()) {
        Host::Log::Error("HalcyraSceneSwitcher: no scene name given");
        return std::nullopt;
    }
    // Checked at call time, so an unknown name never replaces a request that is already waiting.
    auto path = Host::Resources::Find(HalcyraSceneSwitcher::ScenePath(sceneName));
    if (!path) {
        Host::Log::Error("HalcyraSceneSwitcher: no scene named '" + sceneName + "'; the current scene stays");
        return std::nullopt;
    }
    return path->string();
}

Host::WorldReset reset{"HalcyraSceneSwitcher", [] {
                           // Drops the subscription and the request together, so that no old
                           // switch fires after the reset.
                           Unsubscribe();
                           Pending().reset();
                       }};

} // namespace

std::string HalcyraSceneSwitcher::ScenePath(const std::string& sceneName) {
    return "scenes/" + sceneName + ".json";
}

bool HalcyraSceneSwitcher::switchPending() {
    return Pending().has_value();
}

void HalcyraSceneSwitcher::SwitchTo(std::string sceneName) {
    auto path = Resolve(sceneName);
    if (!path) return;
    Pending() = Request{sceneName, *path, false, {}};
    Subscribe();
}

void HalcyraSceneSwitcher::SwitchToAsync(std::string sceneName) {
    auto path = Resolve(sceneName);
    if (!path) return;
    Request request{sceneName, *path, true, {}};
    // The async policy is needed: a deferred task would never report ready to the zero wait in
    // LoadPending. The path is copied into the task, so the worker shares no state with the
    // request.
    request.text = std::async(std::launch::async, ReadFile, *path);
    Pending() = std::move(request);
    Subscribe();
}

HOST_REFLECT(HalcyraSceneSwitcher, "HalcyraSceneSwitcher", Host::Component) {
    c.Method("SwitchTo", &HalcyraSceneSwitcher::SwitchTo);
    c.Method("SwitchToAsync", &HalcyraSceneSwitcher::SwitchToAsync);
}
