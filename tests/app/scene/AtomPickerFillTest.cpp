// The picker fill: before its first frame the atom manager gives the picker one row per six atom
// templates and each template a record under the atom container, from code or from a scene file.
#include "app/screens/PickerTestSupport.h"

#include "app/screens/AtomItem.h"
#include "host/SceneFile.h"

#include <gtest/gtest.h>

namespace {

using PickerTest::Picker;

// Returns the identifiers in list order, so one comparison checks the number of rows, their names
// and their sequence.
std::vector<std::string> Identifiers(const Halcyra::UI::List::VidaList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i)
        out.push_back(list[i]->identifier());
    return out;
}

// 118 templates make 19 full rows and one of four. The first row is plain "Row", and numbering
// starts with "Row2".
TEST(AtomManagerPickerFill, GivesTheElementsTwentyRowsOfSixAndOneOfFour) {
    Picker picker(118);
    std::vector<std::string> expected{"Row"};
    for (int n = 2; n <= 20; ++n)
        expected.push_back("Row" + std::to_string(n));
    ASSERT_EQ(Identifiers(*picker.list), expected);
    for (int row = 0; row < 20; ++row) {
        SCOPED_TRACE(row);
        std::shared_ptr<RowItem> item = picker.Row(row);
        ASSERT_EQ(item->atomCount(), row < 19 ? 6 : 4);
        for (int cell = 0; cell < item->atomCount(); ++cell) {
            AtomItem* record = item->AtomItems[cell].get();
            ASSERT_TRUE(record);
            // Cells are numbered through from 1: row 19, cell 3 gives 19 * 6 + 3 + 1 = 118.
            // Templates are indexed from 0, hence z - 1 below.
            int z = row * 6 + cell + 1;
            EXPECT_EQ(record->atomicNumberInt, z);
            EXPECT_EQ(record->atomTemplate.get(), picker.templates[z - 1]);
            EXPECT_EQ(record->sceneObject()->parent(), picker.container);
            EXPECT_EQ(record->sceneObject()->name(), picker.templates[z - 1]->sceneObject()->name());
        }
    }
    // One record per template and nothing else: a record made twice would show up here.
    EXPECT_EQ(picker.container->children().size(), 118u);
}

// A full row is followed by a new one even when no template is left for it, so the row count is 12
// / 6 + 1 = 3. The view of that empty row must show fully transparent borders.
TEST(AtomManagerPickerFill, TwelveTemplatesLeaveAThirdRowEmpty) {
    Picker picker(12);
    EXPECT_EQ(Identifiers(*picker.list), (std::vector<std::string>{"Row", "Row2", "Row3"}));
    EXPECT_EQ(picker.Row(2)->atomCount(), 0);
    RowView* empty = picker.ViewOf(2);
    ASSERT_TRUE(empty);
    for (int cell = 0; cell < RowView::CELL_COUNT; ++cell)
        EXPECT_EQ(empty->borders[cell]->color, (Host::Color{0, 0, 0, 0}));
}

TEST(AtomManagerPickerFill, WithoutAListOrContainerLogsAndAddsNothing) {
    AtomTest::AtomScene atoms;
    AppTest::LogCapture log;
    // Called directly, without waiting for a frame. The missing list ends the fill with a single
    // error, and the missing container is not reported on top of it.
    atoms.manager->FillAtomList();
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{"AtomManager: no atom list; the element picker stays empty"});
}

// The scene names the list, the container and the templates as a scene file would.
TEST(AtomManagerPickerFill, ReadsItsFieldsFromASceneFile) {
    UITestScene ui;
    ui.canvasObject->SetActive(true);
    // A reference with "@" names a template of the same file, while "Canvas/Picker#..." gives an
    // object's path and the component wanted on it. The order of atomTemplates becomes the order
    // of the cells.
    const char* scene = R"({"name": "Picker", "objects": [
        {"name": "Atoms", "active": false, "rect": true},
        {"name": "Manager", "components": [{"type": "AtomManager", "fields": {
            "atomList": "Canvas/Picker#Halcyra.UI.List.VidaList",
            "atomContainer": "Atoms",
            "atomTemplates": ["@1-Hydrogen", "@2-Helium", "@26-Iron"]}}]}],
      "templates": [
        {"name": "1-Hydrogen", "components": [{"type": "AtomController"}]},
        {"name": "2-Helium", "components": [{"type": "AtomController"}]},
        {"name": "26-Iron", "components": [{"type": "AtomController"}]}]})";
    // The panel is made before the file is loaded, because the manager's atomList refers to it by
    // path.
    ui.Panel("Picker", {0, 0, 800, 600})->AddComponent<Halcyra::UI::List::VidaList>();
    AppTest::LogCapture log;
    // Additive loading keeps the canvas built in code, which the list belongs to.
    ASSERT_TRUE(Host::SceneFile::LoadText(scene, "picker.json", Host::SceneFile::Mode::Additive));
    // The manager fills the picker before its first frame, so the rows are there once this one has
    // run.
    UITestScene::Frame();
    auto* list = ui.canvasObject->transform()->Find("Picker")->GetComponent<Halcyra::UI::List::VidaList>();
    ASSERT_EQ(list->count(), 1);
    auto row = std::dynamic_pointer_cast<RowItem>((*list)[0]);
    ASSERT_EQ(row->atomCount(), 3);
    // No field in the scene gives an atomic number, so the 26 comes from the number that starts
    // the template's name.
    EXPECT_EQ(row->AtomItems[2]->atomicNumberInt, 26);
    EXPECT_EQ(row->AtomItems[2]->atomTemplate->sceneObject()->name(), "26-Iron");
}

} // namespace
