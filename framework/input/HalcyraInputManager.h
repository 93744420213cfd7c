#pragma once
// The input manager's back-key event: raised once per press of the back key (Escape on the desktop;
// the Android back button arrives as that key).

#include "host/Event.h"

namespace Halcyra::Input {

class HalcyraInputManager {
public:
    // Class-wide; empty at start.
    static inline Host::Event<> OnBackButtonPressed;
    // Removes `listener`, then adds it, so it is never held twice.
    static void RegisterOnBackButtonPressedListener(const Host::Delegate<>& listener);
    static void UnregisterOnBackButtonPressedListener(const Host::Delegate<>& listener);
};

} // namespace Halcyra::Input
