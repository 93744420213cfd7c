/*
 * Switches flocks from the kernel to the CPU path by editing their emitters' settings in place,
 * and does nothing for any setting other than "cpu".
 */
#include "FlockPath.h"

#include "flocking/BoidEmitter.h"
#include "host/Log.h"
#include "host/Scene.h"
#include "host/SceneObject.h"

#include <algorithm>

namespace AtomRoom {

int PutFlocksOnPath(const std::string& kernel) {
    if (kernel != "cpu") return 0;
    int moved = 0;
    for (auto* emitter : Host::Scene::Active().FindObjectsOfType<Halcyra::AI::BoidEmitter>(true)) {
        // Emitters already on the CPU path are skipped, so their counts stay untouched and a
        // second call moves none.
        if (!emitter->PreferGPUProcessing) continue;
        emitter->PreferGPUProcessing = false;
        const int before = emitter->DesiredBoidCount;
        // A flock below the limit keeps its count.
        emitter->DesiredBoidCount = std::min(before, Halcyra::AI::BoidEmitter::MAX_CPU_BOIDS);
        Host::Log::Info("atomroom: the flock \"" + emitter->sceneObject()->name() +
                        "\" runs on the CPU path (" + std::to_string(emitter->DesiredBoidCount) + " of " +
                        std::to_string(before) + " boids)");
        ++moved;
    }
    return moved;
}

} // namespace AtomRoom
