/*
 * Keeps a stack of identifiers beside a map of their undo callbacks; an identifier on the stack
 * counts only while the map holds it. Push writes to both, Remove erases from the map alone, and
 * Pop walks down from the top, dropping identifiers the map no longer knows. The back key reaches
 * Pop through OnBackButtonPressed once SetAutoDetectBackButton has subscribed it.
 */
#include "framework/navigation/Backstack.h"

#include "framework/input/HalcyraInputManager.h"
#include "framework/log/LogManager.h"
#include "host/Application.h"
#include "host/World.h"
#include "services/java/JavaObject.h"

#include <unordered_map>
#include <vector>

namespace Halcyra {

namespace {

struct State {
    std::vector<std::string> stack;
    std::unordered_map<std::string, std::function<void()>> dictionary;
    bool autoDetectBackButton = false;
};

State& state() {
    static State s;
    return s;
}

Host::Delegate<> BackKeyHandler() {
    return Host::Delegate(&Backstack::OnBackButtonPressed);
}

Host::WorldReset reset{"Halcyra.Backstack", [] {
                           Input::HalcyraInputManager::UnregisterOnBackButtonPressedListener(
                               BackKeyHandler());
                           state() = State{};
                       }};

// The engine host's player class, whose static "currentActivity" is the running activity.
constexpr const char* PLAYER_CLASS = "org.atomroom.host.HostPlayer";

// Asks the current activity to go to the background; false when it refused.
bool MoveTaskToBack() {
    using namespace Services::Java;
    JavaObject activity = JavaClass(PLAYER_CLASS).GetStatic<JavaObject>("currentActivity");
    return activity.Call<bool>("moveTaskToBack", true);
}

} // namespace

bool Backstack::Push(const std::string& identifier, std::function<void()> action, bool overwrite) {
    State& s = state();
    auto live = s.dictionary.find(identifier);
    if (live != s.dictionary.end() && !overwrite) return false;
    s.stack.push_back(identifier);
    // Pushing a live identifier again leaves its older copy further down, and both copies share
    // this one map entry. After pushing a, b and a, the first Pop returns a and erases the entry,
    // the second returns b, and the third discards the old a as stale.
    s.dictionary[identifier] = std::move(action);
    return true;
}

std::string Backstack::Pop() {
    State& s = state();
    while (!s.stack.empty()) {
        std::string identifier = std::move(s.stack.back());
        s.stack.pop_back();
        auto live = s.dictionary.find(identifier);
        if (live == s.dictionary.end()) continue; // a stale copy
        std::function<void()> action = std::move(live->second);
        s.dictionary.erase(live);
        // By now the entry has left both containers and no iterator is used afterwards, so the
        // callback may itself call Push, Pop or Remove.
        if (action) action();
        return identifier;
    }
    if (!MoveTaskToBack()) Host::Application::Quit();
    return "";
}

bool Backstack::Remove(const std::string& identifier) {
    return state().dictionary.erase(identifier) > 0;
}

void Backstack::SetAutoDetectBackButton(bool value) {
    state().autoDetectBackButton = value;
    if (value)
        Input::HalcyraInputManager::RegisterOnBackButtonPressedListener(BackKeyHandler());
    else
        Input::HalcyraInputManager::UnregisterOnBackButtonPressedListener(BackKeyHandler());
}

bool& Backstack::autoDetectBackButton() {
    return state().autoDetectBackButton;
}

void Backstack::OnBackButtonPressed() {
    Pop();
}

} // namespace Halcyra
