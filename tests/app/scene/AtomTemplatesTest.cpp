// The atom templates of content/scenes/AtomTemplates.json: one per element of content/elements.csv,
// found by the name the picker reads, wired to the particle, ring, cloud and label templates.
#include "app/AppTestSupport.h"
#include "app/scene/AtomController.h"
#include "app/scene/LabelController.h"
#include "host/Resources.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "host/Transform.h"
#include "host/physics/Physics.h"
#include "host/render/MeshRenderer.h"
#include "host/render/Texture.h"
#include "services/localization/ElementTable.h"

#include <gtest/gtest.h>

#include <map>

#include <charconv>

namespace {

class AtomControllerTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        auto path = Host::Resources::Find("scenes/AtomTemplates.json");
        ASSERT_TRUE(path);
        AppTest::LogCapture log;
        auto result = Host::SceneFile::Load(path->string(), Host::SceneFile::Mode::Additive);
        ASSERT_TRUE(result) << result.errors << " errors";
        EXPECT_EQ(result.warnings, 0);
        EXPECT_TRUE(log.Warnings().empty()) << log.Warnings().front();
    }
    static Host::SceneObject* Find(const char* name) { return Host::Templates::Find(name); }
};

// The element a template name stands for, as the picker reads it: the digits before the first '-'.
int ElementOfName(const std::string& name) {
    std::string first = name.substr(0, name.find('-'));
    int z = 0;
    auto [end, error] = std::from_chars(first.data(), first.data() + first.size(), z);
    return error == std::errc() && end == first.data() + first.size() ? z : 0;
}

TEST_F(AtomControllerTemplates, EveryElementHasATemplateWithItsShellOccupancy) {
    const auto& table = Services::Localization::ElementTable::Shared();
    ASSERT_EQ(table.size(), 118u);
    int atoms = 0;
    for (const auto& t : Host::Templates::All()) {
        auto* atom = t->GetComponent<AtomController>();
        if (!atom) continue;
        ++atoms;
        SCOPED_TRACE(t->name());
        const int z = ElementOfName(t->name());
        const auto* element = table.ByAtomicNumber(z);
        ASSERT_TRUE(element) << "the name does not give the element";
        EXPECT_EQ(t->name(), std::to_string(z) + "-" + element->name);
        EXPECT_EQ(atom->atomicNumber, z);
        EXPECT_EQ(atom->orbitals, element->shells);
        EXPECT_EQ(atom->ElectronCount(), z);
        EXPECT_LE(atom->ShellCount(), 7);
        EXPECT_NEAR(atom->nucleusSize, AtomShellData::NucleusRadius(z), 1e-5f);
        EXPECT_EQ(atom->orbitalTemplate, Find("Orbital"));
        EXPECT_EQ(atom->electronCloudTemplate, Find("Electron Cloud"));
        EXPECT_EQ(atom->labelTemplate, Find("Atom Label"));
        EXPECT_EQ(t->layer(), Host::LayerMask::NameToLayer("Atom"));
        auto* tap = t->GetComponent<Host::SphereCollider>();
        ASSERT_TRUE(tap);
        EXPECT_GT(tap->radius, atom->nucleusSize);
        EXPECT_TRUE(t->GetComponent<Host::PhysicsIsland>()) << "the nucleus simulates in the atom's space";
    }
    EXPECT_EQ(atoms, 118);
    EXPECT_EQ(Find("118-Oganesson")->GetComponent<AtomController>()->orbitals,
              (std::vector<int>{2, 8, 18, 32, 32, 18, 8}));
}

// Every element has its bare tile, coloured by its family: the picker cell writes number and symbol
// on it.
TEST_F(AtomControllerTemplates, EveryElementHasItsPickerTile) {
    std::map<int, const Host::Texture2D*> tiles;
    for (const auto& t : Host::Templates::All()) {
        auto* atom = t->GetComponent<AtomController>();
        if (!atom) continue;
        SCOPED_TRACE(t->name());
        ASSERT_TRUE(atom->icon);
        auto texture = std::dynamic_pointer_cast<Host::Texture2D>(atom->icon->texture);
        ASSERT_TRUE(texture);
        EXPECT_FALSE(texture->isFallback())
            << "no picture at content/textures/elements/tiles/" << t->name() << ".png";
        EXPECT_EQ(texture->width(), 128);
        EXPECT_EQ(texture->height(), 128);
        tiles[atom->atomicNumber] = texture.get();
    }
    ASSERT_EQ(tiles.size(), 118u);
    // Hydrogen and carbon are both nonmetals; helium a noble gas, lithium an alkali metal.
    EXPECT_EQ(tiles[1]->pixels().pixels, tiles[6]->pixels().pixels);
    EXPECT_NE(tiles[1]->pixels().pixels, tiles[2]->pixels().pixels);
    EXPECT_NE(tiles[2]->pixels().pixels, tiles[3]->pixels().pixels);
}

TEST_F(AtomControllerTemplates, PartsAreAFlatRingACloudAndALabel) {
    Host::SceneObject* ring = Find("Orbital");
    ASSERT_TRUE(ring);
    auto* renderer = ring->GetComponent<Host::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->sharedMaterial());
    EXPECT_TRUE(renderer->sharedMaterial()->HasProperty("_Scale"));
    // The ring primitive turns about y; turned, its axis is z, so it lies in the x-y plane.
    Host::Vector3 axis = ring->transform()->localRotation() * Host::Vector3(0, 1, 0);
    EXPECT_NEAR(std::abs(axis.z), 1.0f, 1e-5f);
    EXPECT_TRUE(Find("Electron Cloud")->GetComponent<Host::MeshRenderer>());
    auto* label = Find("Atom Label")->GetComponentInChildren<Kivenar::LabelController>(true);
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->worldCanvas);
}

} // namespace
