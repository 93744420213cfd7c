#pragma once
// The label's link button: the host's standard button that opens the page address it holds in the
// in-app browser. A primary-button click on an active, interactable button while no page is showing
// clears the browser's cache, opens `url` without the browser's top bar and gives the subtle haptic
// tick; any other click does nothing (onClick is not raised).

#include "host/ui/EventSystem.h"

#include <string>

class URLButton : public Host::Button {
public:
    // The page address; empty until the atom sets it.
    std::string url;

    void OnPointerClick(const Host::PointerEventData& data) override;
};
