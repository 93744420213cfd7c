/*
 * Keeps a process-wide list of reset callbacks and, once the scene and templates are cleared, runs
 * them newest first.
 */
#include "host/World.h"

#include <vector>

namespace Host {

namespace {
struct ResetEntry {
    std::string name;
    std::function<void()> reset;
};
std::vector<ResetEntry>& resets() {
    // Built on the first call, so registrars in other files can run before this file's own
    // statics.
    static std::vector<ResetEntry> list;
    return list;
}
} // namespace

void World::RegisterReset(std::string name, std::function<void()> reset) {
    resets().push_back({std::move(name), std::move(reset)});
}

void ResetSceneAndTemplates();

void World::Reset() {
    ResetSceneAndTemplates();
    auto& list = resets();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        it->reset();
}

} // namespace Host
