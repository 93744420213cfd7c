#include "framework/input/HalcyraInputManager.h"

#include "host/World.h"

namespace Halcyra::Input {

namespace {
Host::WorldReset reset{"Halcyra.Input.HalcyraInputManager.BackButton",
                       [] { HalcyraInputManager::OnBackButtonPressed.Clear(); }};
}

void HalcyraInputManager::RegisterOnBackButtonPressedListener(const Host::Delegate<>& listener) {
    OnBackButtonPressed -= listener;
    OnBackButtonPressed += listener;
}

void HalcyraInputManager::UnregisterOnBackButtonPressedListener(const Host::Delegate<>& listener) {
    OnBackButtonPressed -= listener;
}

} // namespace Halcyra::Input
