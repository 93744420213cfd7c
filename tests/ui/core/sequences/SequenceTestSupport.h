#pragma once
// Shared pieces of the sequence tests: a registered component for filters to call and set, a holder
// of every sequence kind for scene files and clones, a recording logger for the front end's errors,
// and an interactable to raise events with.

#include "framework/log/LogManager.h"
#include "framework/log/LogTestSupport.h"
#include "host/Component.h"
#include "host/SceneObject.h"
#include "ui/core/UIInteractable.h"
#include "ui/core/UITestScene.h"
#include "ui/core/sequences/ClutchFilter.h"
#include "ui/core/sequences/DualFilter.h"
#include "ui/core/sequences/Filter.h"
#include "ui/core/sequences/ItemFilter.h"
#include "ui/core/sequences/LayerFilter.h"
#include "ui/core/sequences/SwitchFilter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SequenceTest {

// What filters act on; registered as "Tests.SequenceTarget".
class SequenceTarget : public Host::Component {
public:
    float speed = 1;
    std::string label;
    std::string log; // one entry per call, in call order

    void Hit() { log += "Hit;"; }
    void Add(int n) { log += "Add(" + std::to_string(n) + ");"; }
    void Say(std::string text) { log += "Say(" + text + ");"; }
    void Place(Host::Vector3 at, Host::Color tint) {
        log += "Place(" + std::to_string(at.z) + "," + std::to_string(tint.g) + ");";
    }
    void Link(Host::SceneObject* object) {
        log += "Link(" + std::string(object ? object->name() : "none") + ");";
    }
    void Report() { log += "speed=" + std::to_string(speed) + ";"; }
};

// A subclass, to show that members taken from a base class find it.
class DerivedTarget : public SequenceTarget {};

// Holds one sequence of every kind, as the controls do; registered as "Tests.SequenceHolder".
class SequenceHolder : public Host::Component {
public:
    Halcyra::Sequences::Sequence sequence;
    Halcyra::Sequences::LayerSequence layerSequence;
    Halcyra::Sequences::SwitchSequence switchSequence;
    Halcyra::Sequences::ClutchSequence clutchSequence;
    Halcyra::Sequences::DualSequence dualSequence;
    Halcyra::Sequences::ItemSequence itemSequence;
};

// A filter of kind F calling `method` (with `count` parameters) of SequenceTarget on `target`.
template <class F>
std::shared_ptr<F> MakeFilter(Host::SceneObject* target, const std::string& method, size_t count = 0,
                              std::vector<Halcyra::Sequences::Value> arguments = {}) {
    auto filter = std::make_shared<F>();
    filter->target = target;
    filter->member = Halcyra::Sequences::MemberDescriptor::Method<SequenceTarget>(method, count);
    EXPECT_TRUE(filter->member) << method;
    if (!arguments.empty()) filter->SetArguments(std::move(arguments));
    filter->OnEnable();
    return filter;
}

// Installs a recording logger as the only active log while it lives.
struct FrontEndLog {
    std::shared_ptr<LogTest::RecordingLogger> logger = std::make_shared<LogTest::RecordingLogger>();
    FrontEndLog() { Halcyra::Log::LogManager::ActiveLogs = {logger}; }
    ~FrontEndLog() { Halcyra::Log::LogManager::ActiveLogs.clear(); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& call : logger->calls)
            if (call.level == Halcyra::Log::LogVerbosity::Error) out.push_back(call.formatted);
        return out;
    }
};

// An interactable on a canvas of its own, awake and started, with a settable functional flag.
struct Control {
    UITestScene scene{false};
    Host::SceneObject* object = scene.Panel("Control", {0, 0, 100, 100});
    Halcyra::UI::UIInteractable* interactable = object->AddComponent<Halcyra::UI::UIInteractable>();
    Control() { scene.Activate(); }
    void SetFunctional(bool on) { interactable->SetFunctional(on); }
};

// A target object carrying a SequenceTarget.
inline SequenceTarget* MakeTarget(const std::string& name = "Target", Host::SceneObject* parent = nullptr) {
    return Host::SceneObject::Create(name, parent)->AddComponent<SequenceTarget>();
}

} // namespace SequenceTest
