#pragma once
// Shared pieces of the control tests: filters that record exactly what a control hands its sequence,
// a canvas with the control under test, and touches driven frame by frame through the input manager.

#include "host/Loop.h"
#include "host/Time.h"
#include "host/input/Input.h"
#include "ui/core/UITestScene.h"
#include "ui/core/sequences/ClutchFilter.h"
#include "ui/core/sequences/DualFilter.h"
#include "ui/core/sequences/Filter.h"
#include "ui/core/sequences/SwitchFilter.h"

#include <memory>
#include <string>
#include <vector>

namespace ControlTest {

using Phase = Halcyra::Input::Interaction::Phase;
using ClutchEvent = Halcyra::Sequences::ClutchFilter::ClutchEvent;
using DualEvent = Halcyra::Sequences::DualFilter::DualEvent;

inline const char* Name(Phase p) {
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled", "Any"};
    return names[static_cast<int>(p)];
}
inline const char* Name(ClutchEvent e) {
    static const char* names[] = {"Begin", "Update", "End", "Any"};
    return names[static_cast<int>(e)];
}
inline const char* Name(DualEvent e) {
    static const char* names[] = {"OnPressed", "OnHeld", "OnHeldReleased", "Any"};
    return names[static_cast<int>(e)];
}

// One entry per event: "<event>" plus " child" when it came from a child, plus " checked" /
// " unchecked" for switches.
using EventLog = std::vector<std::string>;

inline std::string Entry(const char* event, bool fromChild) {
    return std::string(event) + (fromChild ? " child" : "");
}

struct RecordingFilter : Halcyra::Sequences::Filter {
    EventLog* log = nullptr;
    void Invoke(Halcyra::UI::UIInteractable*, Phase phase, bool fromChild) override {
        log->push_back(Entry(Name(phase), fromChild));
    }
};
struct RecordingClutchFilter : Halcyra::Sequences::ClutchFilter {
    EventLog* log = nullptr;
    void Invoke(Halcyra::UI::UIInteractable*, ClutchEvent event, bool fromChild) override {
        log->push_back(Entry(Name(event), fromChild));
    }
};
struct RecordingDualFilter : Halcyra::Sequences::DualFilter {
    EventLog* log = nullptr;
    std::vector<float>* times = nullptr; // unscaled time of each event, when set
    void Invoke(Halcyra::UI::UIInteractable*, DualEvent event, bool fromChild) override {
        log->push_back(Entry(Name(event), fromChild));
        if (times) times->push_back(Host::Time::unscaledTime);
    }
};
struct RecordingSwitchFilter : Halcyra::Sequences::SwitchFilter {
    EventLog* log = nullptr;
    void Invoke(Halcyra::UI::UIInteractable*, Phase phase, bool fromChild, bool isChecked) override {
        log->push_back(Entry(Name(phase), fromChild) + (isChecked ? " checked" : " unchecked"));
    }
};

// Adds a recording filter of kind R to `sequence`, writing into `log`.
template <class R, class S> R& Record(S& sequence, EventLog& log) {
    auto filter = std::make_shared<R>();
    filter->log = &log;
    sequence.filters.push_back(filter);
    return *filter;
}

// An 800 x 600 canvas with the control of type C on a 100 x 100 panel at (100, 100), and an input
// manager; a test adds what else it needs, then calls Start().
template <class C> struct ControlScene {
    UITestScene scene;
    Host::SceneObject* object = scene.ImagePanel("Control", {100, 100, 100, 100});
    C* control = object->template AddComponent<C>();

    // Wakes and starts the canvas, then sets the clocks to 0 so that times read as offsets.
    void Start() {
        scene.Activate();
        Host::Time::unscaledTime = 0;
    }
};

// A point inside the control, one outside it.
inline constexpr Host::Vector2 kInside{150, 150};
inline constexpr Host::Vector2 kInside2{160, 170};
inline constexpr Host::Vector2 kOutside{400, 400};

// Queues a touch event for the next frame.
inline void Touch(int finger, Host::TouchPhase phase, Host::Vector2 at) {
    Host::Input::QueueTouch(finger, phase, at);
}
// Runs `count` frames of `seconds` each.
inline void Frames(int count = 1, float seconds = 0.125f) {
    for (int i = 0; i < count; ++i)
        Host::Loop::RunFrame(seconds);
}

} // namespace ControlTest
