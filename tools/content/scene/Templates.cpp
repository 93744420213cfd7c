// The atom templates the scene refers to: the app loads their file beside the main scene, so the
// generator loads it too and leaves its trees out of the main scene's file.
#include "tools/content/scene/Parts.h"

#include "app/scene/AtomController.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"

#include <algorithm>
#include <stdexcept>

namespace AtomRoomContent {

std::set<std::string> LoadAtomTemplates() {
    std::set<std::string> before;
    for (const auto& root : Host::Templates::All())
        before.insert(root->name());
    auto path = Host::Resources::Find(kAtomTemplatesFile);
    if (!path) throw std::runtime_error(std::string("no ") + kAtomTemplatesFile);
    if (!Host::SceneFile::Load(path->string(), Host::SceneFile::Mode::Additive))
        throw std::runtime_error(std::string(kAtomTemplatesFile) + " does not load cleanly");
    std::set<std::string> loaded;
    for (const auto& root : Host::Templates::All())
        if (!before.count(root->name())) loaded.insert(root->name());
    return loaded;
}

std::vector<AtomController*> AtomTemplatesInOrder() {
    std::vector<AtomController*> atoms;
    for (const auto& root : Host::Templates::All())
        if (auto* atom = root->GetComponent<AtomController>()) atoms.push_back(atom);
    std::sort(atoms.begin(), atoms.end(), [](const AtomController* a, const AtomController* b) {
        return a->atomicNumber < b->atomicNumber;
    });
    return atoms;
}

} // namespace AtomRoomContent
