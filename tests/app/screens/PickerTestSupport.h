#pragma once
// The element picker in a test scene: an application root, an atom manager with its pools and the AR
// camera, a recycling list on a 1100 x 700 overlay canvas, and atom templates of the first elements
// with their real names and shells. The manager fills the list before the first frame, as in the app.
// Terms in English ("Iron", "Atomic number: 26", "Fe") and German ("Eisen-de", "Ordnungszahl: 26").

#include "app/scene/AppManager.h"
#include "app/scene/AtomManager.h"
#include "app/scene/AtomSceneFixture.h"
#include "app/screens/RowItem.h"
#include "app/screens/RowView.h"
#include "framework/core/HalcyraLifecycle.h"
#include "host/render/Texture.h"
#include "host/ui/Graphic.h"
#include "services/java/plugins/PkConnectivityPlugin.h"
#include "services/localization/ElementTable.h"
#include "services/localization/LocalizationManager.h"
#include "ui/controls/list/VidaList.h"
#include "ui/core/UITestScene.h"

#include <memory>
#include <string>
#include <vector>

namespace PickerTest {

using Halcyra::UI::List::VidaList;
using Services::Localization::ElementTable;
using Services::Localization::LocalizationManager;

// The element terms of the first `count` elements in "en" and "de".
inline std::string Terms(int count) {
    std::string csv = "Key,en,de\n";
    for (const auto& e : ElementTable::Shared().records()) {
        if (e.atomicNumber > count) break;
        std::string z = std::to_string(e.atomicNumber);
        csv += "name_" + e.stem + "," + e.name + "," + e.name + "-de\n";
        csv += "num_" + e.stem + ",Atomic number: " + z + ",Ordnungszahl: " + z + "\n";
        csv += "url_" + e.stem + ",https://en.example/" + e.symbol + ",https://de.example/" + e.symbol + "\n";
        csv += "sym_" + e.stem + "," + e.symbol + "," + e.symbol + "\n";
    }
    return csv;
}

struct Picker {
    AppTest::ScratchPrefs prefs;
    UITestScene ui;
    AtomTest::AtomScene atoms;
    AppManager* root = nullptr;
    VidaList* list = nullptr;
    Host::SceneObject* container = nullptr;
    std::vector<AtomController*> templates;

    // `elements` templates (1 to elements) in a list `width` wide and 600 tall at the canvas's left.
    explicit Picker(int elements, float width = 1048) {
        Host::Screen::width = 1100;
        Host::Screen::height = 700;
        Services::Java::PkConnectivityPlugin::SetAvailabilityOverride(true);
        LocalizationManager::SetDeviceLanguageOverride("en");
        LocalizationManager::LoadTermTableText(Terms(elements), "terms.csv");
        LocalizationManager::SetCurrentLanguage("en");
        root = Host::SceneObject::Create("App")->AddComponent<AppManager>();
        Host::SceneObject::Create("Tick")->AddComponent<Halcyra::HalcyraUpdate>();
        atoms.manager->arTransform = atoms.camera->transform();
        list = ui.Panel("Picker", {0, 100, width, 600})->AddComponent<VidaList>();
        // The records are data the rows read; an inactive holder keeps them out of hit tests.
        container = Host::SceneObject::Create("Atoms", nullptr, true);
        container->SetActive(false);
        atoms.manager->atomList = list;
        atoms.manager->atomContainer = container->transform();
        for (const auto& e : ElementTable::Shared().records()) {
            if (e.atomicNumber > elements) break;
            AtomController* t = atoms.Template(e.atomicNumber, e.shells, e.name);
            t->icon = Host::Sprite::Create(Host::Texture2D::White());
            templates.push_back(t);
            atoms.manager->atomTemplates.emplace_back(t);
        }
        ui.Activate();
        Frames(3); // fill, first layout, row heights
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            UITestScene::Frame();
    }
    std::shared_ptr<RowItem> Row(int index) const {
        return std::dynamic_pointer_cast<RowItem>((*list)[index]);
    }
    RowView* ViewOf(int index) const { return dynamic_cast<RowView*>(list->LinkedView(Row(index).get())); }
    // Screen point of a spot inside a graphic's rect, at fractions (fx, fy) of it from its bottom-left.
    static Host::Vector2 PointIn(const Host::Graphic* graphic, float fx = 0.5f, float fy = 0.5f) {
        Host::Vector3 corners[4];
        graphic->rectTransform()->GetWorldCorners(corners);
        return {corners[0].x + (corners[2].x - corners[0].x) * fx,
                corners[0].y + (corners[2].y - corners[0].y) * fy};
    }
};

} // namespace PickerTest
