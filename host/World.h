#pragma once
// Class-wide state and its reset.
//
// Static state is allowed where the system keeps it for the life of the process; every holder
// registers a reset here so tests can start each case from a fresh process, in effect.

#include <functional>
#include <string>

namespace Host {

class World {
public:
    // Registers a reset run by Reset(); call once per holder (a static registrar is the usual place).
    static void RegisterReset(std::string name, std::function<void()> reset);
    // Destroys the scene and the templates, then runs every registered reset, newest first.
    static void Reset();
};

// Registers a reset at static-initialisation time: `static Host::WorldReset r{"Backstack", [] {...}};`
struct WorldReset {
    WorldReset(std::string name, std::function<void()> reset) {
        World::RegisterReset(std::move(name), std::move(reset));
    }
};

} // namespace Host
