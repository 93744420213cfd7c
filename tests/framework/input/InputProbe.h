#pragma once
// A stand-in UI element for the input manager's tests: a pixel rect, flags, a canvas order, and a
// log of the callbacks it received.
#include "framework/input/HalcyraInputManager.h"
#include "host/Loop.h"
#include "host/SceneObject.h"
#include "host/input/Input.h"
#include "host/ui/RectTransform.h"

#include <string>
#include <vector>

struct InputProbe : Host::Component, Halcyra::Input::IInteractionTarget {
    Host::Rect rect{};
    bool culled = false;
    bool selectable = true;
    std::vector<int> order;
    std::string* log = nullptr; // shared call log: "A+" selected, "A-" deselected
    std::vector<Halcyra::Input::InteractionPtr> selectedWith;
    std::vector<std::vector<bool>> flags; // one entry per OnInteraction call

    void OnSelected(const Halcyra::Input::InteractionPtr& interaction) override {
        selectedWith.push_back(interaction);
        if (log) *log += sceneObject()->name() + "+ ";
    }
    void OnInteraction(std::span<const bool> contains, const Halcyra::Input::Interactions&) override {
        flags.emplace_back(contains.begin(), contains.end());
    }
    void OnDeselected() override {
        if (log) *log += sceneObject()->name() + "- ";
    }
    bool ContainsPixelCoordinates(Host::Vector2 p) override { return rect.Contains(p); }
    bool activeInHierarchy() const override { return sceneObject()->activeInHierarchy(); }
    bool culledInHierarchy() const override { return culled; }
    bool selectableInHierarchy() const override { return selectable; }
    const std::vector<int>& GetCanvasOrder() override { return order; }
};

inline void RunFrame() {
    Host::Loop::RunFrame(1.0f / 60.0f);
}
