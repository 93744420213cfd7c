// The picker fill: the atom manager gives the element picker its rows before the first frame.
#include "app/scene/AtomController.h"
#include "app/scene/AtomManager.h"
#include "app/screens/AtomItem.h"
#include "app/screens/RowItem.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/Transform.h"
#include "ui/controls/list/VidaList.h"

#include <memory>
#include <string>

// Runs once before the first frame, so the scene editor's references must already be set by then.
void AtomManager::Start() {
    FillAtomList();
}

void AtomManager::FillAtomList() {
    // Both references are checked before anything is created, so a failure leaves no partly filled
    // list. When both are missing, the message names only the atom list.
    if (!atomList || !atomContainer) {
        Host::Log::Error(std::string("AtomManager: no ") + (atomList ? "atom container" : "atom list") +
                         "; the element picker stays empty");
        return;
    }
    int rowNumber = 1;
    auto row = std::make_shared<RowItem>("Row", PICKER_ROW_HEIGHT);
    // The row joins the list while still empty; items added later reach it through the same shared
    // pointer.
    atomList->AddItem(row);
    for (size_t i = 0; i < atomTemplates.size(); ++i) {
        AtomController* atomTemplate = atomTemplates[i].get();
        if (!atomTemplate) {
            Host::Log::Warning("AtomManager: atom template " + std::to_string(i) +
                               " is missing; the picker leaves it out");
            // A missing template takes no slot: with one gap among seven templates, the other six
            // share the first row.
            continue;
        }
        Host::SceneObject* record = Host::SceneObject::Create(atomTemplate->sceneObject()->name(),
                                                              atomContainer->sceneObject(), true);
        auto* atomItem = record->AddComponent<AtomItem>();
        atomItem->setAtom(atomTemplate);
        row->addAtomItem(atomItem);
        // Tested after adding, so a row holds six items: the sixth raises the count to 6 and opens
        // "Row2", where the seventh template lands.
        if (row->atomCount() > 5) {
            row = std::make_shared<RowItem>("Row" + std::to_string(++rowNumber), PICKER_ROW_HEIGHT);
            atomList->AddItem(row);
        }
    }
}
