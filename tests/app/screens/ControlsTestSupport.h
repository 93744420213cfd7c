#pragma once
// Test helpers for the HUD controls: small popped tooltips and buttons wired to an action through
// their sequence, as a scene wires them.

#include "app/screens/ScreenTestSupport.h"
#include "app/screens/TooltipLayer.h"
#include "ui/controls/VidaButton.h"
#include "ui/core/sequences/Filter.h"

#include <gtest/gtest.h>

#include <string>

namespace ControlsTest {

using State = Halcyra::UI::UILayer::State;

// A popped tooltip of 1 s with 0.25 s transitions, covering `pixels`.
inline TooltipLayer* Tooltip(ScreenTest::Screens& screens, const std::string& name, Host::Rect pixels) {
    Host::SceneObject* object = screens.scene.ui.Panel(name, pixels);
    auto* tooltip = object->AddComponent<TooltipLayer>();
    ScreenTest::Screens::SetStoredState(tooltip, State::Popped);
    tooltip->transition = TransitionTest::Make<Halcyra::UI::VidaTransitionMatchParent>(
        object, screens.scene.manager, 0.25f, 0.25f);
    return tooltip;
}

// Lets a press released on `button` call `method` of T on `target`, while the button is functional
// and, with `alsoSwitchedOff`, while it is not. The switched-off filter comes first, so an action that
// switches the button off does not run again through it in the same event.
template <class T>
void OnRelease(Halcyra::UI::VidaButton* button, Host::SceneObject* target, const std::string& method,
               bool alsoSwitchedOff) {
    for (bool functional : {false, true}) {
        if (!functional && !alsoSwitchedOff) continue;
        auto filter = std::make_shared<Halcyra::Sequences::Filter>();
        filter->target = target;
        filter->member = Halcyra::Sequences::MemberDescriptor::Method<T>(method, 0);
        ASSERT_TRUE(filter->member) << method;
        filter->phase = Halcyra::Sequences::Filter::Phase::Ended;
        filter->functional = functional;
        filter->OnEnable();
        button->sequence.filters.push_back(filter);
    }
}

inline bool Shown(const TooltipLayer* layer) {
    return layer->state() == State::Pushing || layer->state() == State::Pushed;
}

} // namespace ControlsTest
