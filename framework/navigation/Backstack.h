#pragma once
// The application-wide stack of what the back key undoes: identifiers with undo callbacks.
//
// Push an identifier with its callback when something the back key should close opens; Remove it when
// it closes by other means. Pop runs the newest live entry's callback (after removing the entry), or,
// with nothing left, sends the application to the background through the current Android activity.
// An identifier is live while it has a callback; removed identifiers stay on the stack until a Pop
// discards them. Main thread only; class-wide state, reset with Host::World.

#include <functional>
#include <string>
#include <vector>

namespace Halcyra {

class Backstack {
public:
    // Pushes `identifier` with `action`. A live identifier is pushed again with the new action when
    // `overwrite` is set; without it nothing changes and the result is false.
    static bool Push(const std::string& identifier, std::function<void()> action, bool overwrite);
    // Runs and returns the newest live identifier's callback; "" when none was left, after asking the
    // activity to move the task to the back.
    static std::string Pop();
    // True when a live entry was removed; the stack itself keeps the identifier until a Pop.
    static bool Remove(const std::string& identifier);

    // The live identifiers, oldest first (each once, at its newest place on the stack).
    static std::vector<std::string> LiveIdentifiers();

    // Stores the flag and subscribes OnBackButtonPressed to the input manager's back key (true) or
    // unsubscribes it (false).
    static void SetAutoDetectBackButton(bool value);
    // The flag alone: writing it neither subscribes nor unsubscribes.
    static bool& autoDetectBackButton();
    // Pops one entry.
    static void OnBackButtonPressed();
};

} // namespace Halcyra
