#pragma once
// What the input manager needs of a UI element it delivers contacts to, and a weak handle to one.
//
// The UI toolkit's elements implement this; the framework never sees the toolkit itself. A target
// must also be a Host::Object (a component), so records and lists can tell when it is gone.

#include "host/Math.h"
#include "host/Object.h"

#include <memory>
#include <span>
#include <vector>

namespace Halcyra::Input {

class Interaction;

class IInteractionTarget {
public:
    virtual ~IInteractionTarget() = default;

    // The element became the target of `interaction`, which began on it.
    virtual void OnSelected(const std::shared_ptr<Interaction>& interaction) = 0;
    // Once per propagation: contains[i] tells whether interactions[i] lies inside the element.
    virtual void OnInteraction(std::span<const bool> contains,
                               const std::vector<std::shared_ptr<Interaction>>& interactions) = 0;
    // The element is no longer the target of any contact.
    virtual void OnDeselected() = 0;

    // Hit test of a screen point in pixels (origin bottom-left, y up).
    virtual bool ContainsPixelCoordinates(Host::Vector2 pixelCoordinates) = 0;
    // Whether the element's scene object is active in the hierarchy.
    virtual bool activeInHierarchy() const = 0;
    virtual bool culledInHierarchy() const = 0;
    virtual bool selectableInHierarchy() const = 0;
    // Sibling indices from the canvas down to the element; the list stays owned by the element.
    virtual const std::vector<int>& GetCanvasOrder() = 0;
};

// True when canvas order `a` is drawn above `b`: the first differing index decides (larger wins),
// and a longer order beats a prefix of it. Equal orders are not above each other.
bool IsDrawnAbove(const std::vector<int>& a, const std::vector<int>& b);

// A weak reference to a target: empty once the target's host object is destroyed.
class TargetRef {
public:
    TargetRef() = default;
    TargetRef(IInteractionTarget* target)
        : m_object(dynamic_cast<Host::Object*>(target)), m_target(m_object ? target : nullptr) {}

    // The target, or nullptr when it was never set or is gone.
    IInteractionTarget* get() const { return m_object ? m_target : nullptr; }
    IInteractionTarget* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const TargetRef& other) const { return get() == other.get(); }
    bool operator==(const IInteractionTarget* other) const { return get() == other; }

private:
    Host::Ref<Host::Object> m_object;
    IInteractionTarget* m_target = nullptr;
};

} // namespace Halcyra::Input
