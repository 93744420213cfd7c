/*
 * Checks that Host::Instantiate copies a tree of scene objects with its components: stored fields
 * are copied, references into the tree are moved to the copy, and Awake runs after both. Holder
 * and Extra are registered for reflection, and their Awake writes to holderAwakes. The fixture
 * builds one live tree, and its tests clone all or part of it, under parents, from templates or
 * with an unregistered component. Component places, the index paths that find a component in a
 * tree, are checked by themselves.
 */
#include "host/Log.h"
#include "host/Reflect.h"
#include "host/Scene.h"
#include "host/Transform.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

namespace {

// Shared by the tests in this file, so it must be cleared before the step under test. An entry
// reads name:count:path of peer, such as "atom:7:atom/nucleus".
std::vector<std::string> holderAwakes;

// Records, at Awake, what its fields held: proof that fields were copied and re-pointed before.
struct Holder : Host::Component {
    int count = 0;
    std::string label;
    Host::Ref<Host::SceneObject> self;
    Host::Ref<Host::SceneObject> outside;
    Host::Ref<Holder> peer;
    std::vector<Host::Ref<Host::Transform>> list;
    int runtimeOnly = 0; // not stored: never copied
    void Awake() override {
        holderAwakes.push_back(sceneObject()->name() + ":" + std::to_string(count) + ":" +
                               (peer ? peer->sceneObject()->Path() : "none"));
    }
};

// Inherits Awake and so logs as well. GetComponents<Holder> finds it too, which matters where
// holders are counted.
struct Extra : Holder {
    float weight = 0;
};

// Has no HOST_REFLECT entry on purpose: Instantiate can't create it and has to report it.
struct Unlisted : Host::Component {};

} // namespace

// A clone receives the fields listed here. A new member of Holder needs its own line, or clones
// keep its default value. NotStored has the same effect by choice: runtimeOnly is 99 in the
// original and 0 in the clone.
HOST_REFLECT(Holder, "InstantiateTest.Holder", Host::Component) {
    c.Field("count", &Holder::count);
    c.Field("label", &Holder::label);
    c.Field("self", &Holder::self);
    c.Field("outside", &Holder::outside);
    c.Field("peer", &Holder::peer);
    c.Field("list", &Holder::list);
    c.Field("runtimeOnly", &Holder::runtimeOnly, Host::Reflect::NotStored);
}

// Naming Holder as the base brings in its fields, so weight is the one line needed.
HOST_REFLECT(Extra, "InstantiateTest.Extra", Holder) {
    c.Field("weight", &Extra::weight);
}

namespace {

using Host::SceneObject;
using Host::Vector3;

// atom { Holder(self, peer→nucleus, outside, list) ; nucleus { Extra ; core } }, inactive while built.
struct Fixture : ::testing::Test {
    SceneObject* outside = nullptr;
    SceneObject* atom = nullptr;
    SceneObject* nucleus = nullptr;
    Holder* holder = nullptr;
    Extra* extra = nullptr;

    void SetUp() override {
        holderAwakes.clear();
        outside = SceneObject::Create("outside");
        atom = SceneObject::Create("atom");
        // Inactive while it is built, so Awake waits until the fields are set. SetActive(true) at
        // the end runs it, and the clear after that drops the entries, leaving the log to the
        // clones.
        atom->SetActive(false);
        atom->setLayer(8);
        atom->tag = "Atom";
        nucleus = SceneObject::Create("nucleus", atom);
        SceneObject::Create("core", nucleus)->SetActive(false);
        holder = atom->AddComponent<Holder>();
        extra = nucleus->AddComponent<Extra>();
        holder->count = 7;
        holder->label = "H";
        holder->self = atom;
        holder->peer = extra;
        holder->outside = outside;
        // One reference into the tree, one out of it and one null: the first has to move to the
        // clone, the others stay as they are.
        holder->list = {nucleus->transform(), outside->transform(), nullptr};
        holder->runtimeOnly = 99;
        extra->weight = 2.5f;
        extra->count = 3;
        extra->peer = holder;
        extra->setEnabled(false);
        atom->SetActive(true);
        holderAwakes.clear();
    }
};

using Instantiate = Fixture;

TEST_F(Instantiate, DeepCloneRepointsInternalReferences) {
    SceneObject* clone = Host::Instantiate(atom);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->scene(), &Host::Scene::Active());
    EXPECT_EQ(clone->parent(), nullptr);
    EXPECT_EQ(Host::Scene::Active().roots().back().get(), clone);
    EXPECT_EQ(clone->name(), "atom");
    EXPECT_EQ(clone->layer(), 8);
    EXPECT_EQ(clone->tag, "Atom");
    SceneObject* cloneNucleus = clone->Find("nucleus");
    ASSERT_NE(cloneNucleus, nullptr);
    ASSERT_NE(clone->Find("nucleus/core"), nullptr);
    EXPECT_FALSE(clone->Find("nucleus/core")->activeSelf());

    auto* h = clone->GetComponent<Holder>();
    auto* e = cloneNucleus->GetComponent<Extra>();
    ASSERT_TRUE(h && e);
    EXPECT_NE(h, holder);
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->label, "H");
    EXPECT_EQ(h->runtimeOnly, 0);
    EXPECT_EQ(h->self.get(), clone);
    EXPECT_EQ(h->peer.get(), e);
    EXPECT_EQ(h->outside.get(), outside) << "references outside the original stay";
    ASSERT_EQ(h->list.size(), 3u);
    EXPECT_EQ(h->list[0].get(), cloneNucleus->transform());
    EXPECT_EQ(h->list[1].get(), outside->transform());
    EXPECT_EQ(h->list[2].get(), nullptr);
    EXPECT_EQ(e->weight, 2.5f) << "fields of the subclass";
    EXPECT_EQ(e->count, 3) << "fields of the base class";
    EXPECT_EQ(e->peer.get(), h);
    EXPECT_FALSE(e->enabled());

    EXPECT_EQ(holder->self.get(), atom) << "the original is untouched";
    EXPECT_EQ(holder->peer.get(), extra);
}

TEST_F(Instantiate, AwakeRunsAfterFieldsAreCopiedAndRepointed) {
    SceneObject* clone = Host::Instantiate(atom);
    // Parent first; the disabled Extra is awoken too. Each saw its copied, re-pointed fields.
    EXPECT_EQ(holderAwakes, (std::vector<std::string>{"atom:7:atom/nucleus", "nucleus:3:atom"}));
    EXPECT_TRUE(clone->GetComponent<Holder>()->awoken());

    // The clone takes over the inactive state, and with it Awake is held back.
    atom->SetActive(false);
    holderAwakes.clear();
    SceneObject* inactive = Host::Instantiate(atom);
    EXPECT_FALSE(inactive->activeSelf());
    EXPECT_TRUE(holderAwakes.empty()) << "an inactive clone is not awoken";
}

TEST_F(Instantiate, KeepLocalOrWorldPoseUnderAParent) {
    atom->transform()->setLocalPosition({1, 2, 3});
    atom->transform()->setLocalRotation(Host::Math::Euler({0, 30, 0}));
    auto* parent = SceneObject::Create("parent");
    parent->transform()->setLocalPosition({10, 0, 0});
    parent->transform()->setLocalRotation(Host::Math::Euler({0, 90, 0}));
    // With a scale of 2 and a turn on the parent, local and world pose can't agree by chance.
    // Keeping the world pose means undoing the scale, which the lossyScale check of 1 confirms.
    parent->transform()->setLocalScale({2, 2, 2});
    // A child that is already there, so that being last differs from being first.
    SceneObject::Create("first", parent);

    struct Row {
        const char* name;
        bool withParent, keepLocal;
    } rows[] = {{"keep local", true, true}, {"keep world", true, false}, {"no parent", false, true}};
    for (auto& row : rows) {
        SCOPED_TRACE(row.name);
        SceneObject* clone = Host::Instantiate(atom, row.withParent ? parent : nullptr, row.keepLocal);
        ASSERT_NE(clone, nullptr);
        auto* t = clone->transform();
        if (row.withParent) {
            EXPECT_EQ(clone->parent(), parent);
            EXPECT_EQ(parent->children().back().get(), clone) << "the clone is the last child";
        }
        if (row.withParent && row.keepLocal) {
            EXPECT_TRUE(glm::all(glm::epsilonEqual(t->localPosition(), Vector3(1, 2, 3), 1e-5f)));
            EXPECT_FALSE(glm::all(glm::epsilonEqual(t->position(), Vector3(1, 2, 3), 1e-3f)));
        } else {
            EXPECT_TRUE(glm::all(glm::epsilonEqual(t->position(), Vector3(1, 2, 3), 1e-4f)));
            EXPECT_TRUE(glm::all(glm::epsilonEqual(t->lossyScale(), Vector3(1, 1, 1), 1e-5f)));
            // A quaternion and its negative are the same rotation, so the absolute dot product is
            // compared with 1.
            EXPECT_NEAR(glm::abs(glm::dot(t->rotation(), atom->transform()->rotation())), 1.0f, 1e-5f);
        }
    }
}

TEST_F(Instantiate, ChildCloneWithoutParentTakesItsWorldPose) {
    atom->transform()->setLocalPosition({5, 0, 0});
    nucleus->transform()->setLocalPosition({0, 1, 0});
    // The atom sits at (5, 0, 0) and the nucleus at (0, 1, 0) within it. Without a parent the
    // clone lands at their sum, not at the local (0, 1, 0).
    SceneObject* clone = Host::Instantiate(nucleus);
    EXPECT_EQ(clone->parent(), nullptr);
    EXPECT_EQ(clone->transform()->position(), Vector3(5, 1, 0));
    // Its peer pointed at the atom's holder, outside the cloned part: kept.
    EXPECT_EQ(clone->GetComponent<Extra>()->peer.get(), holder);
}

TEST_F(Instantiate, TemplatesCloneTheSameWayAndStayAsleep) {
    SceneObject* templ = SceneObject::CreateDetached("Proton");
    auto* th = templ->AddComponent<Holder>();
    SceneObject* inner = SceneObject::Create("inner", templ);
    th->self = inner;
    th->count = 4;
    ASSERT_EQ(Host::Templates::Find("Proton"), templ);

    SceneObject* clone = Host::Instantiate(templ);
    EXPECT_EQ(clone->scene(), &Host::Scene::Active());
    EXPECT_EQ(clone->GetComponent<Holder>()->self.get(), clone->Find("inner"));
    EXPECT_TRUE(clone->GetComponent<Holder>()->awoken());
    EXPECT_FALSE(th->awoken());
    // Expects a store with no templates left from other tests.
    EXPECT_EQ(Host::Templates::All().size(), 1u) << "the clone left the template store";

    // A clone placed under a template stays scene-less and asleep.
    SceneObject* other = SceneObject::CreateDetached("Shelf");
    SceneObject* shelved = Host::Instantiate(templ, other);
    EXPECT_EQ(shelved->scene(), nullptr);
    EXPECT_EQ(shelved->parent(), other);
    EXPECT_FALSE(shelved->GetComponent<Holder>()->awoken());
    // Proton and Shelf. The shelved clone is a child, so it doesn't count as a template of its
    // own.
    EXPECT_EQ(Host::Templates::All().size(), 2u);
    // One entry, from the clone that went into the scene. Its peer was not set, hence "none".
    EXPECT_EQ(holderAwakes, std::vector<std::string>{"Proton:4:none"});
}

TEST_F(Instantiate, UnregisteredComponentIsReportedAndSkipped) {
    // Placed between Extra and the second Holder, so that skipping it shifts the components after
    // it.
    nucleus->AddComponent<Unlisted>();
    auto* after = nucleus->AddComponent<Holder>();
    after->count = 12;
    LogCapture log;
    SceneObject* clone = Host::Instantiate(atom);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Unlisted"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("'atom/nucleus'"), std::string::npos) << log.Errors()[0];
    SceneObject* n = clone->Find("nucleus");
    EXPECT_EQ(n->GetComponent<Unlisted>(), nullptr);
    auto holders = n->GetComponents<Holder>();
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[1]->count, 12);

    // The typed form finds the same component in the clone despite the skipped one.
    Holder* typed = Host::Instantiate<Holder>(after);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->count, 12);
    EXPECT_NE(typed, after);
    EXPECT_EQ(typed->sceneObject()->name(), "nucleus");
}

TEST_F(Instantiate, ComponentPlaces) {
    auto place = Host::ComponentPlace(atom, extra);
    // The path holds child indices from the root down, then the component index. {0, 1} is the
    // atom's first child and its second component, as the transform comes first. A component on
    // the root needs one number.
    EXPECT_EQ(place, (std::vector<int>{0, 1}));
    EXPECT_EQ(Host::ComponentAtPlace(atom, place), extra);
    EXPECT_EQ(Host::ComponentPlace(atom, atom->transform()), std::vector<int>{0});
    EXPECT_TRUE(Host::ComponentPlace(nucleus, holder).empty()) << "not inside the given root";
    // Looking up a place fails with null for a child index too high, a component index too high,
    // or an empty path.
    EXPECT_EQ(Host::ComponentAtPlace(atom, {5, 0}), nullptr);
    EXPECT_EQ(Host::ComponentAtPlace(atom, {0, 9}), nullptr);
    EXPECT_EQ(Host::ComponentAtPlace(atom, {}), nullptr);
}

TEST(InstantiateNull, IsReported) {
    LogCapture log;
    // The cast gives the null pointer a type, which picks the overload for scene objects. No tree
    // is needed, so this test does without the fixture.
    EXPECT_EQ(Host::Instantiate(static_cast<const SceneObject*>(nullptr)), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
