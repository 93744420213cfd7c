#pragma once
// Test helpers for transitions and layers: the UI test scene with a transition manager beside the
// input manager, frames of a chosen unscaled length with the animation time scale at 0, and a log
// sink that records the framework's messages.

#include "framework/log/LogManager.h"
#include "framework/log/LogTestSupport.h"
#include "host/Loop.h"
#include "host/Time.h"
#include "ui/core/UITestScene.h"
#include "ui/core/transitions/VidaTransitionBase.h"
#include "ui/core/transitions/VidaTransitionManager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace TransitionTest {

using Halcyra::UI::LayerEvent;

inline const char* EventName(LayerEvent e) {
    switch (e) {
    case LayerEvent::OnBeginTransitionIn:
        return "OnBeginTransitionIn";
    case LayerEvent::OnEndTransitionIn:
        return "OnEndTransitionIn";
    case LayerEvent::OnBeginTransitionOut:
        return "OnBeginTransitionOut";
    case LayerEvent::OnEndTransitionOut:
        return "OnEndTransitionOut";
    }
    return "?";
}

inline std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", v);
    return text;
}

struct Scene {
    UITestScene ui;
    Halcyra::UI::VidaTransitionManager* manager = nullptr;
    std::shared_ptr<LogTest::RecordingLogger> log = std::make_shared<LogTest::RecordingLogger>();

    Scene() {
        manager = ui.manager->sceneObject()->AddComponent<Halcyra::UI::VidaTransitionManager>();
        Halcyra::Log::LogManager::ActiveLogs.push_back(log);
        Host::Time::timeScale = 0; // transitions run on unscaled time
    }
    ~Scene() { std::erase(Halcyra::Log::LogManager::ActiveLogs, log); }

    // One frame of `seconds` unscaled time.
    static void Frame(float seconds) { Host::Loop::RunFrame(seconds); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& c : log->calls)
            if (c.level == Halcyra::Log::LogVerbosity::Error) out.push_back(c.formatted);
        return out;
    }
};

// A transition with linear interpolators on `owner`, initialised by `manager`.
template <class T>
std::shared_ptr<T> Make(Host::SceneObject* owner, Halcyra::UI::VidaTransitionManager* manager, float in = 1,
                        float out = 1) {
    auto t = std::make_shared<T>();
    t->inInterpolator = std::make_shared<Halcyra::LinearInterpolator>();
    t->outInterpolator = std::make_shared<Halcyra::LinearInterpolator>();
    t->inDurationSeconds = in;
    t->outDurationSeconds = out;
    t->owner = static_cast<Host::RectTransform*>(owner->transform());
    if (manager) t->Initialize(manager);
    return t;
}

} // namespace TransitionTest
