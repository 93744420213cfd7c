#pragma once
// A per-frame tick for plain objects that are not scene components. The scene needs one HalcyraUpdate
// for the tick to fire; subscribers remove their handler before adding it, and at their end.

#include "host/Component.h"
#include "host/Event.h"

namespace Halcyra {

class HalcyraLifecycle {
public:
    // Raised once per frame by HalcyraUpdate; empty at start.
    static inline Host::Event<> Update;
    // Raises Update if it has any subscriber.
    static void InvokeUpdate();
};

// Drives HalcyraLifecycle::Update from the frame loop's update phase.
class HalcyraUpdate : public Host::Component {
public:
    void Update() override { HalcyraLifecycle::InvokeUpdate(); }
};

} // namespace Halcyra
