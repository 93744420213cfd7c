#pragma once
// Base of scene components that use the framework's modules: before its first frame it finds the
// scene's engine core and registers with the modules through it.

#include "host/Component.h"

namespace Halcyra {

class HalcyraEngineCore;

class HalcyraComponent : public Host::Component {
public:
    // The scene's core, found before the first frame; empty when the scene has none.
    Host::Ref<HalcyraEngineCore> Engine;

    // Finds the core and calls Engine->RegisterForServices(this). Subclasses extend it and call it.
    void Start() override;
};

} // namespace Halcyra
