/*
 * Checks how Vida gives elements unique integer ids. Vida finds or creates a VidaSerializer in the
 * scene, and GetID takes ids from its recycled queue, filled with the gaps found when the
 * component is enabled, or from the counter indexer. Order matters: a test that needs used ids
 * sets up its elements or items before the serializer is created or enabled.
 */
#include "ui/core/VidaSerializer.h"
#include "host/LogCapture.h"
#include "host/Scene.h"
#include "host/SceneFile.h"
#include "ui/controls/list/ValueItem.h"
#include "ui/core/UIElement.h"
#include "ui/core/Vida.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Halcyra::UI::UIElement;
using Halcyra::UI::Vida;
using Halcyra::UI::VidaSerializer;

// Writes and reads m_id directly, so a test can start an element with a chosen id and see what is
// stored. An id of 0 means the element has none yet.
struct StoredIdElement : UIElement {
    explicit StoredIdElement(int32_t id = 0) { m_id = id; }
    int32_t storedId() const { return m_id; }
};

// An element on a scene-less object: it exists but gets no lifecycle calls.
StoredIdElement* DetachedElement(const std::string& name, int32_t id = 0) {
    return Host::SceneObject::CreateDetached(name, true)->AddComponent<StoredIdElement>(id);
}

TEST(VidaSerializerIds, NewSceneHandsOutOneTwoThree) {
    LogCapture log;
    EXPECT_EQ(Vida::GetID(), 1);
    EXPECT_EQ(Vida::GetID(), 2);
    EXPECT_EQ(Vida::GetID(), 3);
    // Three GetID calls but one message: the first call creates the serializer and the later ones
    // reuse it.
    EXPECT_EQ(log.Texts(Host::LogType::Log), std::vector<std::string>{"creating new vida serializer"});
    auto* object = Host::Scene::Active().Find(Vida::HIDDEN_OBJECT_VIDA_SERIALIZER);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetComponent<VidaSerializer>(), Vida::serializer());
}

TEST(VidaSerializerIds, EnablingCollectsTheGapsBelowTheCounter) {
    DetachedElement("one", 1);
    DetachedElement("two", 2);
    DetachedElement("five", 5);
    auto* object = Host::SceneObject::Create("Ids");
    // The object is inactive while the component is added, so collecting waits until indexer is
    // set. With the counter at 6 and 1, 2 and 5 held, the gaps are 3 and 4.
    object->SetActive(false);
    auto* serializer = object->AddComponent<VidaSerializer>();
    serializer->indexer = 6;
    object->SetActive(true);
    EXPECT_EQ(serializer->recycledIDs(), (std::deque<int32_t>{3, 4}));
    EXPECT_EQ(Vida::GetID(), 3) << "the serializer in the scene is found";
    EXPECT_EQ(Vida::GetID(), 4);
    // Once the recycled ids are used up, the counter's own value comes next. 5 is held and is
    // never offered.
    EXPECT_EQ(Vida::GetID(), 6);
}

TEST(VidaSerializerIds, CollectingGivesIdsToElementsThatHadNone) {
    auto* held = DetachedElement("held", 2);
    auto* fresh = DetachedElement("fresh");
    auto* serializer = Vida::serializer(); // created now: enabling collects
    EXPECT_EQ(fresh->storedId(), 1) << "the smallest free id";
    EXPECT_EQ(held->storedId(), 2);
    EXPECT_EQ(serializer->indexer, 2) << "1 came from the counter; nothing was left to recycle";
    EXPECT_TRUE(serializer->recycledIDs().empty());
}

TEST(VidaSerializerIds, FindVidaSearchesEveryElementAndGivesMissingIds) {
    auto* templateElement = DetachedElement("template", 7);
    auto* inactiveObject = Host::SceneObject::Create("inactive", nullptr, true);
    inactiveObject->SetActive(false);
    auto* inactive = inactiveObject->AddComponent<StoredIdElement>();
    Vida::serializer();
    EXPECT_EQ(Vida::FindVida(7), templateElement);
    EXPECT_EQ(Vida::FindVida(99), nullptr);
    // Which number it gets is left open; it must just not be 0, and the next lookup must lead back
    // to the same element.
    EXPECT_NE(inactive->storedId(), 0) << "given an id on the way";
    EXPECT_EQ(Vida::FindVida(inactive->storedId()), inactive);
}

TEST(VidaSerializerIds, CounterAtItsLimitReusesFreeIds) {
    DetachedElement("one", 1);
    auto* serializer = Vida::serializer();
    // The counter cannot rise past this value without overflowing, so GetID has to look for ids
    // that no element holds. 1 is taken, which leaves 2 and then 3.
    serializer->indexer = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(serializer->GetID(), 2) << "the smallest id no element holds";
    EXPECT_EQ(serializer->GetID(), 3);
    // Nearly 2^31 ids are free below this counter. Listing them all would take about 8 GB, so at
    // most 65536 are kept at a time.
    EXPECT_LE(serializer->recycledIDs().size(), size_t{1} << 16) << "the free list stays bounded";
}

TEST(VidaSerializerIds, DecrementTakesBackTheNewestIdButNeverGoesBelowOne) {
    auto* serializer = Vida::serializer();
    EXPECT_EQ(serializer->GetID(), 1);
    // GetID moved the counter from 1 to 2 and this moves it back to 1. The second call changes
    // nothing, which keeps 0 from being handed out as an id.
    serializer->DecrementIDIndexer();
    EXPECT_EQ(serializer->indexer, 1);
    serializer->DecrementIDIndexer();
    EXPECT_EQ(serializer->indexer, 1);
    EXPECT_EQ(serializer->GetID(), 1);
}

TEST(VidaSerializerIds, DestroyedSerializerIsReplaced) {
    auto* first = Vida::serializer();
    Host::DestroyImmediate(first->sceneObject());
    // Capturing starts after the first serializer was made, so the single message counted below
    // belongs to its replacement.
    LogCapture log;
    auto* second = Vida::serializer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(log.Texts(Host::LogType::Log).size(), 1u);
    EXPECT_EQ(Vida::GetID(), 1) << "a new serializer starts a new counter";
}

} // namespace

namespace {

TEST(VidaSerializerIds, TheSerializerObjectIsHiddenButSaved) {
    auto* object = Vida::serializer()->sceneObject();
    EXPECT_EQ(uint32_t(object->hideFlags), 3u);
    // Finding the object's name in the saved text shows that its hide flags do not keep it out of
    // the scene file.
    EXPECT_NE(Host::SceneFile::SaveText().find(Vida::HIDDEN_OBJECT_VIDA_SERIALIZER), std::string::npos);
}

TEST(VidaSerializerIds, EnablingKeepsTheIdsOfAuthoredItems) {
    auto item = std::make_shared<Halcyra::UI::List::ValueItem<std::string>>("a");
    auto summary = std::make_shared<Halcyra::UI::List::ValueItem<std::string>>("b");
    auto* object = Host::SceneObject::Create("Ids");
    object->SetActive(false);
    auto* serializer = object->AddComponent<VidaSerializer>();
    serializer->indexer = 5;
    Host::Reflect::Registry::Of(typeid(Halcyra::UI::List::ItemBase))->FindField("id")->set(item.get(), 1);
    Host::Reflect::Registry::Of(typeid(Halcyra::UI::List::ItemBase))->FindField("id")->set(summary.get(), 3);
    serializer->listItems[7].push_back(item);
    serializer->abstractItems[9] = summary;
    object->SetActive(true);
    // The counter at 5 leaves 1 to 4 to check. The item in listItems holds 1 and the one in
    // abstractItems holds 3, so both containers count as users and 2 and 4 are free.
    EXPECT_EQ(serializer->recycledIDs(), (std::deque<int32_t>{2, 4}));
}

} // namespace
